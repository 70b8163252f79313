#pragma once
// The advertising manager: one per run, on the persistent managers object, reached
// through `_instance`. A later copy removes itself and leaves the first in charge.
//
// Interstitials go through the host activity's "s", at most one per "AdCountTime"
// (remote setting, 40 s by default) and none while remove-ads is owned or the store has
// the key "removeads". Rewarded videos come from the rewarded-video service; a video
// watched to the end grants the reward of `adNum` on its callback, whatever screen is up
// by then. Events go to the host activity's "l" (LogEvent).
#include <string>

#include "persistence/Clock.h"
#include "platform/engine/Object.h"

enum class VideoResult;

class AdsManager : public ComponentT<AdsManager> {
public:
    static inline AdsManager* _instance = nullptr;
    // When the last interstitial was shown; the manager's start counts as one.
    static inline Clock::TimePoint lastAdsTime{};

    int adNum = 0;  // the reward of the video asked for: 0 bananas, 1 revive, 2 play wheel, 3 menu wheel

    AdsManager() = default;
    AdsManager(const AdsManager&) = default;
    ~AdsManager() override;

    void Awake() override;
    void Start() override;

    // Shows an interstitial if allowed.
    void display();
    // More than "AdCountTime" seconds since lastAdsTime, and no "removeads" key.
    static bool IsInterReady();

    // A rewarded video for reward `num`, if the video service has one ready; otherwise
    // nothing happens and the caller's button has no effect.
    void ShowRewarded(int num);
    bool RewardIsReady() const;
    void RewardClick200Banana();  // ShowRewarded(0), then the event "RewardClick200Banana"
    void RewardClickReborn();     // ShowRewarded(1), then the event "RewardClickReborn"

    // The analytics event `customEvent`, blanks made "_", to the host activity; dropped
    // when there is none.
    static void LogEvent(const std::string& customEvent);

    static constexpr const char* kRemoveAdsKey = "removeads";
    static constexpr const char* kAdCountTime = "AdCountTime";
    static constexpr int kAdCountTimeDefault = 40;

private:
    void HandleShowResult(VideoResult result);
};
