#pragma once
// The main menu as the progression popups reach it: its badges to redraw after a
// claim, its coin box for a wheel short of bananas, its label of the wheel's
// countdown. Without a menu in the scene (a popup previewed alone) each call only
// says so in the log.
#include <string>

class UIText;

namespace MenuCalls {
void CheckDailyReward();
void CheckAchivement();
void ShowPopup_buyCoin();
UIText* TimeCountdownLabel();  // null when the menu has none
}  // namespace MenuCalls
