#pragma once
// The line numbers the screens read from the current language's line table, by name.
// Every line table must hold all of them; the other lines are free.
#include "core/Enums.h"

namespace Lines {
constexpr int ButtonPlay = 0;      // menu: the level-play button
constexpr int ButtonEndless = 1;   // menu: the endless button
constexpr int LevelCaption = 15;   // "[?]" = a level number (level select, achievement page)
constexpr int LevelLocked = 16;    // "[?]" = the level to finish first
constexpr int AudioOn = 20;        // pause box: sound or music switched on
constexpr int AudioOff = 21;       // pause box: switched off
constexpr int PlayTime = 32;       // result screens: "[?]" = seconds, two decimals
constexpr int EndlessScore = 36;   // endless result: "[?]" = the metres run
constexpr int TaskReward = 44;     // achievement page: a task's reward button
constexpr int DailyTitle = 45;     // daily reward calendar
constexpr int DailyDay = 46;       // "[?]" = the day of the week, 1 to 7
constexpr int AchievementTitle = 47;
constexpr int LevelGift = 48;      // achievement page: the gift button and popup
constexpr int FreeSpin = 49;       // lucky wheel: the free-spin button
constexpr int NextFreeSpin = 50;   // menu wheel: above its countdown
constexpr int YouWon = 51;         // lucky wheel: the prize popup
constexpr int NoPrize = 52;        // lucky wheel: an empty slice
constexpr int TaskFirst = 53;      // two lines per task kind, 53 to 80
constexpr int FirstGiftTitle = 81;  // first-purchase gift
constexpr int FirstGiftBefore = 82; // before any purchase
constexpr int FirstGiftAfter = 83;  // after one
constexpr int Get = 84;             // its button after a purchase
constexpr int GoToShop = 85;        // its button before
constexpr int Experience = 86;      // achievement page: above the bar
constexpr int Taken = 87;           // a task list or calendar day already taken
constexpr int GoalOther = 93;      // level goal of CollectBanana, or of a kind outside the list
constexpr int GoalLast = 103;

// The words of the play screen and the popups of a run (their labels carry a LabelLine).
constexpr int PauseTitle = 104;       // pause box
constexpr int Resume = 105;
constexpr int SaveMeTitle = 106;      // revive box
constexpr int Free = 107;             // its video button
constexpr int CompleteTitle = 108;    // level complete
constexpr int FailedTitle = 109;      // level failed
constexpr int EndlessTitle = 110;     // endless result
constexpr int Collected = 111;        // result rows
constexpr int StarBonus = 112;
constexpr int Total = 113;
constexpr int NewBest = 114;          // endless result's badge
constexpr int HighScore = 115;        // "[?]" = the high score before the run
constexpr int SpinTitle = 116;        // lucky wheel
constexpr int BuyCoinTitle = 117;     // banana-shortage box
constexpr int BuyCoinText = 118;
constexpr int Shop = 119;
constexpr int Goals = 120;            // level information panel
constexpr int Play = 121;             // its start button
constexpr int TutorialTitle = 122;    // tutorial pages
constexpr int Next = 123;
constexpr int Level72Title = 124;     // after the last level
constexpr int Level72Text = 125;
constexpr int Menu = 126;
constexpr int SurfHint = 127;         // the HUD's first-level hint
// The menus around the run.
constexpr int Loading = 128;          // loading screen
constexpr int ChapterTitle = 129;     // chapter screen: "[?]" = the page shown
constexpr int MenuTasks = 130;        // menu button captions
constexpr int MenuDaily = 131;
constexpr int MenuSpin = 132;
constexpr int MenuOffer = 133;
constexpr int MenuGift = 134;
constexpr int MenuRate = 135;
constexpr int MenuUpgrade = 136;
constexpr int RateTitle = 137;        // the chapter screen's rating popup
constexpr int RateText = 138;
constexpr int ComingSoon = 139;       // a popup still to come
constexpr int TutorialFirst = 140;    // what each tutorial page shows, one line a page
constexpr int TutorialPage = 144;     // "[?]" = "2 / 4"
constexpr int SettingTitle = 145;  // the settings popup and its boxes
constexpr int SettingSound = 146;
constexpr int SettingMusic = 147;
constexpr int SettingLanguage = 148;
constexpr int SettingCredits = 149;
constexpr int SettingMoreGames = 150;
constexpr int SettingSignIn = 151;
constexpr int CreditsTitle = 152;
constexpr int CreditsCode = 153;
constexpr int CreditsArt = 154;
constexpr int CreditsSound = 155;
constexpr int CreditsThanks = 156;
constexpr int MoreGamesTitle = 157;
constexpr int MoreGamesWait = 158;
constexpr int RateUsTitle = 159;
constexpr int RateUsText = 160;
constexpr int StoreName = 161;     // the desktop test store's buy / cancel dialog
constexpr int StoreNote = 162;
constexpr int StoreCancel = 163;
constexpr int StoreBuy = 164;
constexpr int PlayerLevelNone = 165;  // achievement page: the player level before level 1
constexpr int MenuMedals = 166;       // menu: the games service's achievements button
constexpr int HouseAdFirst = 167;     // the house interstitial's and video panel's words, 167 to 180
constexpr int HouseAdLast = 180;
constexpr int ScreenFirst = PauseTitle;
constexpr int ScreenLast = HouseAdLast;

// Task title, "[?]" = the task's step in its chain.
constexpr int TaskTitle(TypeTask kind) { return TaskFirst + 2 * static_cast<int>(kind); }
// Task note, "[?]" = the task's target.
constexpr int TaskNote(TypeTask kind) { return TaskTitle(kind) + 1; }
// Level goal text, "[?]" = the amount to reach. Kinds 1 to 9 read 95 to 103; line 94 is unused.
constexpr int Goal(TypeTaskLevel kind) {
    const int k = static_cast<int>(kind);
    return k >= 1 && k <= 9 ? 94 + k : GoalOther;
}
}  // namespace Lines
