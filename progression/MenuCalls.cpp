#include "progression/MenuCalls.h"

#include "platform/engine/Log.h"

namespace MenuCalls {
void CheckDailyReward() { Log::Info("no main menu: its daily badge is not redrawn"); }
void CheckAchivement() { Log::Info("no main menu: its task badge is not redrawn"); }
void ShowPopup_buyCoin() { Log::Info("no main menu: its coin box cannot open"); }
UIText* TimeCountdownLabel() { return nullptr; }
}  // namespace MenuCalls
