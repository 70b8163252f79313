/*
 * Plays the daily reward calendar as a player would: the popup is opened, a day is pressed, and
 * the wallet, the badges and the saved values are compared. Time moves only through the clock and
 * a restart over the same store, so progress has to survive in the save. The tests cover the
 * seven-day cycle, skipped days, repeated presses, damaged saved values and the number of flushes
 * per claim.
 */
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/ui/UIPointer.h"
#include "progression/DailyReward.h"
#include "tests/MenuPopupFixture.h"

namespace {
struct DailyRewardTest : MenuPopupFixture {
    DailyRewardTest() : MenuPopupFixture("UI/box_daily.json") {}

    // Days are numbered from 1 here and buttons from 0, so day 1 is Button(0).
    DailyButton* Day(int day) const { return popup->GetComponent<DailyrewardController>()->Button(day - 1); }
    // Reads what the popup shows, not the saved flag, so it reflects the state as last drawn.
    bool Taken(int day) const { return Day(day)->gameObject()->FindChild("Rewarded")->activeSelf(); }
    bool Badge(int day) const { return Day(day)->gameObject()->FindChild("Notif")->activeSelf(); }
    // A finger on the day, through the button's press listeners.
    void Press(int day) { Day(day)->gameObject()->GetComponent<UIPointerTarget>()->onClick.Invoke(PointerEventData{}); }
    // Bananas plus every item, so one number shows whether anything was granted.
    static int Wealth() {
        return Modules::totalCoin + Modules::totalMagnet + Modules::totalProtect + Modules::total2XBanana +
               Modules::totalReborn;
    }
    // The next calendar day at noon, as a new start of the game.
    void NextDay() {
        // The clock moves before the restart so that the new start already sees the next date.
        Clock::Advance(std::chrono::hours(24));
        Restart();
        Open();
    }
};
}  // namespace

TEST_F(DailyRewardTest, SevenDaysOverSevenDaysThenTheWeekStartsAgain) {
    // Running totals after each claim, not single rewards: day 5 adds 600 bananas to the 200 of
    // day 1, and day 7 adds 2000 to reach 2800.
    const struct { int bananas, magnets, shields, doubles, revivals; } after[] = {
        {200, 0, 0, 0, 0}, {200, 2, 0, 0, 0}, {200, 2, 2, 0, 0}, {200, 2, 2, 2, 0},
        {800, 2, 2, 2, 0}, {800, 2, 2, 2, 2}, {2800, 2, 2, 2, 2},
    };
    Open();
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_TRUE(Badge(day));
        for (int other = 1; other <= 7; ++other)
            if (other != day) {
                EXPECT_FALSE(Badge(other)) << other;
                EXPECT_EQ(Taken(other), other < day) << other;
            }
        Press(day);
        EXPECT_EQ(Modules::totalCoin, after[day - 1].bananas);
        EXPECT_EQ(Modules::totalMagnet, after[day - 1].magnets);
        EXPECT_EQ(Modules::totalProtect, after[day - 1].shields);
        EXPECT_EQ(Modules::total2XBanana, after[day - 1].doubles);
        EXPECT_EQ(Modules::totalReborn, after[day - 1].revivals);
        EXPECT_EQ(Text(SaveID::Reward), "false");
        EXPECT_FALSE(Badge(day));
        // The saved number is also the index of the next due day: 3 after day 3, and back to 0
        // after day 7.
        EXPECT_EQ(Int(SaveID::NumberReward), day % 7);
        if (day < 7) EXPECT_TRUE(Taken(day));
        NextDay();
    }
    // The week wrapped: nothing shows taken and day 1 is due again.
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(Taken(day)) << day;
    EXPECT_TRUE(Badge(1));
    Press(1);
    EXPECT_EQ(Modules::totalCoin, 3000);
}

TEST_F(DailyRewardTest, SkippedDaysResumeWhereThePlayerLeftOff) {
    Open();
    Press(1);
    NextDay();
    Press(2);
    Clock::Advance(std::chrono::hours(24 * 4));
    Restart();
    Open();
    EXPECT_TRUE(Badge(3));
    EXPECT_FALSE(Badge(6));
    // By the date this would be day 6, but the calendar counts claims, so pressing it grants
    // nothing and day 3 is still due.
    Press(6);
    EXPECT_EQ(Modules::totalReborn, 0);
    Press(3);
    EXPECT_EQ(Modules::totalProtect, 2);
}

TEST_F(DailyRewardTest, OneClaimADayHoweverOftenPressedOrReopened) {
    Open();
    Reopen();
    Reopen();
    Press(1);
    Press(1);
    Press(2);
    Reopen();
    Press(1);
    Press(2);
    EXPECT_EQ(Modules::totalCoin, 200);
    // The sum equals the bananas alone, which proves that no item was granted on the side.
    EXPECT_EQ(Wealth(), 200);
    // A later start on the same day offers nothing either.
    Clock::Advance(std::chrono::hours(5));
    Restart();
    Open();
    for (int day = 1; day <= 7; ++day) {
        Press(day);
        EXPECT_FALSE(Badge(day)) << day;
    }
    EXPECT_EQ(Wealth(), 200);
}

TEST_F(DailyRewardTest, ABadStoredCalendarReadsAsNotTakenAndDayOne) {
    // Only the exact text "true" counts as taken. The marks and the due day are read separately:
    // day 3 shows taken while the number 9, outside 0 to 6, falls back to day 1.
    store->SetString(SaveID::Day_1, "yes");
    store->SetString(SaveID::Day_2, "TRUE");
    store->SetString(SaveID::Day_3, "true");
    store->SetInt(SaveID::NumberReward, 9);
    LogCapture log;
    Open();
    EXPECT_FALSE(Taken(1));
    EXPECT_FALSE(Taken(2));
    EXPECT_TRUE(Taken(3));
    EXPECT_TRUE(Badge(1));
    EXPECT_TRUE(log.Contains("'NumberReward': 9 is not a number from 0 to 6"));
    store->SetString(SaveID::NumberReward, "two");
    Reopen();
    EXPECT_TRUE(Badge(1));
    EXPECT_TRUE(log.Contains("'NumberReward': 'two'"));
}

TEST_F(DailyRewardTest, AClaimReachesTheDiskInOneSave) {
    Open();
    const int flushes = store->FlushCount();
    Press(1);
    // With a single flush the reward and the taken mark reach the disk together, so a kill cannot
    // leave one without the other.
    EXPECT_EQ(store->FlushCount(), flushes + 1);
}
