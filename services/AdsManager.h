#pragma once
// The advertising manager: one per run, on the persistent managers object, reached
// through `_instance`. A later copy removes itself and leaves the first in charge.
//
// For now an interstitial is only a log line ("ShowInterstitial"), and there is no
// rewarded-video service: a video request says "no video available" and grants
// nothing, the same as a device with no video ready. Nothing interstitial is shown
// while remove-ads is owned.
#include <string>

#include "platform/engine/Object.h"

class AdsManager : public ComponentT<AdsManager> {
public:
    static inline AdsManager* _instance = nullptr;

    int adNum = 0;  // the reward of the video asked for: 0 bananas, 1 revive, 2 play wheel, 3 menu wheel

    AdsManager() = default;
    AdsManager(const AdsManager&) = default;
    ~AdsManager() override;

    void Awake() override;

    // Shows an interstitial if allowed.
    void display();

    // A rewarded video for reward `num`, if the video service has one ready; otherwise
    // nothing happens and the caller's button has no effect.
    void ShowRewarded(int num);
    bool RewardIsReady() const;
    void RewardClick200Banana();  // ShowRewarded(0), then the event "RewardClick200Banana"
    void RewardClickReborn();     // ShowRewarded(1), then the event "RewardClickReborn"

    // An analytics event by name (services/AdsLogEvent.cpp).
    static void LogEvent(const std::string& name);
};
