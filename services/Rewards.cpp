#include "services/Rewards.h"

#include <string>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace {
void Bananas() {
    Modules::totalCoin += Modules::coinRewardVideo;
    SaveLoad::SaveTotalCoin();
}

void Reborn() {
    Time::timeScale = 1;
    PagePlay* page = PagePlay::Instance;
    if (!page) {
        Log::Error("Rewards: a revive video ended with no play screen; no revive");
        return;
    }
    if (page->boxSaveMe) page->boxSaveMe->SetActive(false);
    page->RebornPlayer();
}

void PlayWheel() { Time::timeScale = 0.0001f; }

void MenuWheel() { Time::timeScale = 1; }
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
