#include <gtest/gtest.h>

#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "core/PagePlay.h"
#include "platform/Time.h"

namespace {
TEST(PagePlayTest, ProgressLabels) {
    struct Case { float percent; const char* whole; const char* decimals; };
    for (const Case& c : {Case{45.5f, "45", ".50"}, {45.678f, "45", ".67"}, {100, "100", ".00"},
                          {130, "100", ".00"}, {0, "0", ".00"}, {7.05f, "7", ".05"}, {3.0001f, "3", ".00"}}) {
        SCOPED_TRACE(c.percent);
        PagePlay page;
        page.UpdateProcess(c.percent);
        EXPECT_EQ(page.textProcess, c.whole);
        EXPECT_EQ(page.textProcessDecimal, c.decimals);
        EXPECT_LE(page.numProcess, 100);
    }
}

TEST(PagePlayTest, CountsAndDistances) {
    PagePlay page;
    page.UpdateCoin(0);
    EXPECT_EQ(page.textCoin, "x0");
    page.UpdateCoin(4);
    page.UpdateCoin(3);
    EXPECT_EQ(page.textCoin, "x7");
    page.UpdateMetter(1234567);
    EXPECT_EQ(page.textMetter, "1,234,567m");
    page.UpdateMetter(999);  // a total, not an increment
    EXPECT_EQ(page.textMetter, "999m");
    EXPECT_EQ(FormatThousands(1000), "1,000");
    EXPECT_EQ(FormatThousands(0), "0");
}

TEST(PagePlayTest, GoalCountersCountOnlyInCampaignLevels) {
    PagePlay page;
    Modules::runEndless = false;
    page.CheckCollectBanana(3);
    page.CheckTeeter(1);
    page.CheckSurfing(1);
    Modules::runEndless = true;
    page.CheckCollectBanana(5);
    Modules::runEndless = false;
    EXPECT_EQ(page.numCollectBanana, 3);
    EXPECT_EQ(page.numTeeter, 1);
    EXPECT_EQ(page.numSurfing, 1);
}

TEST(PagePlayTest, TheTimerKeepsTheLastMountIconWhenHidden) {
    PagePlay page;
    page.UpdateTimer(12, ItemType::Rhino);
    EXPECT_FLOAT_EQ(page.timerTotal, 12);
    EXPECT_EQ(page.timerItem, ItemType::Rhino);
    page.UpdateTimer(0, ItemType::None);
    EXPECT_FLOAT_EQ(page.timerTotal, 0);
    EXPECT_EQ(page.timerItem, ItemType::Rhino);
}

TEST(PagePlayTest, PopupsAreRecordedWithTheTimeScaleTheySet) {
    struct Case { void (PagePlay::*show)(); PlayPopup popup; float timeScale; };
    for (const Case& c : {Case{&PagePlay::ShowSaveLevel, PlayPopup::SaveMe, 0},
                          {&PagePlay::ShowCompleteLevel, PlayPopup::CompleteLevel, 0},
                          {&PagePlay::ShowFailedLevel, PlayPopup::FailedLevel, 0},
                          {&PagePlay::ShowCompleteEndless, PlayPopup::CompleteEndless, 0},
                          {&PagePlay::ShowPopupLuckySpin, PlayPopup::LuckySpin, 0.00001f},
                          {&PagePlay::ShowCongrateLevel72, PlayPopup::CongrateLevel72, 1}}) {
        Time::timeScale = 1;
        PagePlay page;
        (page.*c.show)();
        EXPECT_TRUE(page.WasOpened(c.popup));
        EXPECT_EQ(page.opened.size(), 1u);
        EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale);
    }
    Time::timeScale = 1;
}
}  // namespace
