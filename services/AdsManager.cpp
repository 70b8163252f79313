#include "services/AdsManager.h"

#include <string>

#include "core/Modules.h"
#include "core/Persistent.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(AdsManager);

AdsManager::~AdsManager() {
    if (_instance == this) _instance = nullptr;
}

void AdsManager::Awake() {
    if (_instance && _instance != this) {
        GameObject::Destroy(this);
        return;
    }
    _instance = this;
    KeepAcrossScenes(gameObject());
}

void AdsManager::display() {
    if (Modules::removeAds) return;
    Log::Info("ShowInterstitial");
}

// No rewarded-video service is linked into this build (and none exists headless).
bool AdsManager::RewardIsReady() const { return false; }

void AdsManager::ShowRewarded(int num) {
    adNum = num;
    // A service would play the video here and grant adNum's reward on "finished" only.
    Log::Info("ShowRewarded " + std::to_string(num) + ": no video available");
}

void AdsManager::RewardClick200Banana() {
    ShowRewarded(0);
    Log::Info("RewardClick200Banana");
}

void AdsManager::RewardClickReborn() {
    ShowRewarded(1);
    Log::Info("RewardClickReborn");
}
