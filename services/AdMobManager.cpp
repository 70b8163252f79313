/*
 * Forwards interstitial requests to AdsManager::display, which applies the waiting time and does
 * the showing; Instance marks the first component to wake and plays no part in a request.
 */
#include "services/AdMobManager.h"

#include "core/Modules.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "services/AdsManager.h"

REGISTER_COMPONENT(AdMobManager);

AdMobManager::~AdMobManager() {
    // Only the registered component clears the pointer.
    if (Instance == this) Instance = nullptr;
}

void AdMobManager::Awake() {
    if (!Instance) Instance = this;
}

void AdMobManager::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "interstitialUnitId", interstitialUnitId);
    Fields::Read(fields, "rewardedUnitId", rewardedUnitId);
    Fields::Read(fields, "bannerUnitId", bannerUnitId);
}

void AdMobManager::showInterstitial() {
    if (Modules::removeAds) return;
    if (AdsManager::_instance) AdsManager::_instance->display();
}
