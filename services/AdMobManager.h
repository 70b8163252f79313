#pragma once
// A further way in to interstitials; only Modules::CheckShowInterAd reaches it. Its ad
// unit identifiers are scene settings the game does not use.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class AdMobManager : public ComponentT<AdMobManager> {
public:
    static inline AdMobManager* Instance = nullptr;

    std::string interstitialUnitId, rewardedUnitId, bannerUnitId;

    AdMobManager() = default;
    AdMobManager(const AdMobManager&) = default;
    ~AdMobManager() override;

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;

    // Unless remove-ads is owned, AdsManager::display.
    static void showInterstitial();
};
