#include "services/AdsManager.h"

#include "core/Modules.h"
#include "core/Persistent.h"
#include "platform/Log.h"
#include "platform/Scene.h"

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
