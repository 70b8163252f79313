#pragma once
// The advertising manager: one per run, on the persistent managers object, reached
// through `_instance`. A later copy removes itself and leaves the first in charge.
//
// For now an interstitial is only a log line ("ShowInterstitial"); the host activity
// and the rewarded-video service join later. Nothing is shown while remove-ads is owned.
#include "platform/Object.h"

class AdsManager : public ComponentT<AdsManager> {
public:
    static inline AdsManager* _instance = nullptr;

    AdsManager() = default;
    AdsManager(const AdsManager&) = default;
    ~AdsManager() override;

    void Awake() override;

    // Shows an interstitial if allowed.
    void display();
};
