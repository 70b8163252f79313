/*
 * Passes calls from the progression popups on to PageMenu::Instance after a null check.
 */
#include "progression/MenuCalls.h"

#include "platform/engine/Log.h"
#include "platform/ui/UIText.h"
#include "ui/PageMenu.h"

namespace MenuCalls {
namespace {
PageMenu* Menu(const char* what) {
    if (!PageMenu::Instance) Log::Info(std::string("no main menu: ") + what);
    return PageMenu::Instance;
}
}  // namespace

void CheckDailyReward() {
    if (PageMenu* m = Menu("its daily badge is not redrawn")) m->CheckDailyReward();
}
void CheckAchivement() {
    if (PageMenu* m = Menu("its task badge is not redrawn")) m->CheckAchivement();
}
void ShowPopup_buyCoin() {
    if (PageMenu* m = Menu("its coin box cannot open")) m->ShowPopup_buyCoin();
}
// Returns null without a log line when no menu exists: the wheel asks for this label on each step
// of its countdown, so a message here would repeat.
UIText* TimeCountdownLabel() { return PageMenu::Instance ? PageMenu::Instance->txtTimeCountdownSpin.Get() : nullptr; }
}  // namespace MenuCalls
