/*
 * Turns a reward number into its effect once a video has been watched. Bananas need no screen,
 * while the other three set the time scale first, then look up their screen through its Instance
 * pointer and log an error if it is gone.
 */
#include "services/Rewards.h"

#include <string>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "progression/Spin.h"
#include "ui/PageMenu.h"

namespace {
void Bananas() {
    Modules::totalCoin += Modules::coinRewardVideo;
    SaveLoad::SaveTotalCoin();
}

void Reborn() {
    // Comes before the page check, so time runs again even when there is nobody to revive.
    Time::timeScale = 1;
    PagePlay* page = PagePlay::Instance;
    if (!page) {
        Log::Error("Rewards: a revive video ended with no play screen; no revive");
        return;
    }
    if (page->boxSaveMe) page->boxSaveMe->SetActive(false);
    page->RebornPlayer();
}

// The wheel the video was watched for gets its free-spin button back.
void WheelSpinBack(GameObject* wheel, const char* which) {
    // A missing wheel and an object without a Spin component both end in the error below.
    Spin* spin = wheel ? wheel->GetComponent<Spin>() : nullptr;
    if (spin) spin->SetButtonAdsReward();
    else Log::Error(std::string("Rewards: a wheel video ended with no ") + which + " wheel; no spin");
}

void PlayWheel() {
    // Keeps the run behind the wheel almost still, the same value as SpinDefaults::kSpinTimeScale:
    // 10 real seconds advance scaled time by 0.001 s.
    Time::timeScale = 0.0001f;
    WheelSpinBack(PagePlay::Instance ? PagePlay::Instance->PopupSpin.Get() : nullptr, "play");
}

void MenuWheel() {
    Time::timeScale = 1;
    WheelSpinBack(PageMenu::Instance ? PageMenu::Instance->Popup_LuckySpin.Get() : nullptr, "menu");
}
}  // namespace

namespace Rewards {
void Grant(int adNum) {
    switch (adNum) {
    case kBananas: Bananas(); break;
    case kReborn: Reborn(); break;
    case kPlayWheel: PlayWheel(); break;
    case kMenuWheel: MenuWheel(); break;
    default: Log::Error("Rewards: no reward " + std::to_string(adNum) + " for a watched video"); break;
    }
}
}  // namespace Rewards
