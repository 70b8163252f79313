/*
 * Decides when an interstitial may show and carries a rewarded video from request to reward.
 * display() passes the readiness test, then the host, and restarts the wait only after a
 * successful show. ShowRewarded stores the reward number in adNum, and the video's callback brings
 * the result to HandleShowResult, which hands that number to Rewards::Grant.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <chrono>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/Persistent.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/store/KeyValueStore.h"
#include "services/Rewards.h"

REGISTER_COMPONENT(AdsManager);

AdsManager::~AdsManager() {
    if (_instance == this) _instance = nullptr;
}

void AdsManager::Awake() {
    if (_instance && _instance != this) {
        GameObject::Destroy(this);
        // Returning here keeps a copy from taking over _instance or carrying its object into later
        // scenes.
        return;
    }
    _instance = this;
    KeepAcrossScenes(gameObject());
}

void AdsManager::Start() {
    // A rejected copy must not restart the interstitial wait.
    if (_instance != this) return;
    RewardedVideo& video = Services::Video();
    if (video.IsSupported() && !video.IsInitialized()) video.Initialize("");
    Log::Info(video.IsInitialized() ? "rewarded video: initialized" : "rewarded video: not initialized");
    lastAdsTime = Clock::Now();
}

bool AdsManager::IsInterReady() {
    const int wait = Services::Remote().GetInt(kAdCountTime, kAdCountTimeDefault);
    // Strictly more than the wait: with 40 s, an interstitial at 100 s blocks the next one up to
    // and including 140 s.
    return Clock::Now() - lastAdsTime > std::chrono::seconds(wait) && !Store::Get().HasKey(kRemoveAdsKey);
}

void AdsManager::display() {
    if (Modules::removeAds || !IsInterReady()) return;
    LogEvent("show_inters");
    HostActivity* host = Services::Host();
    // On failure lastAdsTime stays as it was, so the next call may try again at once.
    if (!host || !host->s()) return;
    lastAdsTime = Clock::Now();
}

bool AdsManager::RewardIsReady() const { return Services::Video().IsReady(); }

void AdsManager::ShowRewarded(int num) {
    adNum = num;
    RewardedVideo& video = Services::Video();
    if (!video.IsReady()) return;
    // The revive box counts on real time; a player watching the video is not counted out.
    if (num == Rewards::kReborn) Modules::pauseTimeSave = true;
    // The callback can outlive this component, so it holds a handle and looks the manager up again
    // when the video ends.
    const Handle<AdsManager> self(this);
    video.Show([self](VideoResult result) {
        if (AdsManager* manager = self.Get()) manager->HandleShowResult(result);
        else Log::Error("AdsManager: a video ended after the manager was gone; no reward");
    });
}

void AdsManager::HandleShowResult(VideoResult result) {
    // Lifted before the result is checked, so the revive countdown also resumes after an
    // unfinished video.
    if (adNum == Rewards::kReborn) Modules::pauseTimeSave = false;
    if (result != VideoResult::Finished) return;
    Rewards::Grant(adNum);
}

void AdsManager::RewardClick200Banana() {
    ShowRewarded(Rewards::kBananas);
    LogEvent("RewardClick200Banana");
}

void AdsManager::RewardClickReborn() {
    ShowRewarded(Rewards::kReborn);
    LogEvent("RewardClickReborn");
}

void AdsManager::LogEvent(const std::string& customEvent) {
    std::string name = customEvent;
    std::replace(name.begin(), name.end(), ' ', '_');
    if (HostActivity* host = Services::Host()) host->l(name);
}
