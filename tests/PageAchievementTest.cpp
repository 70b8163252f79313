#include <gtest/gtest.h>

#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"
#include "progression/PageAchievement.h"
#include "tests/MenuPopupFixture.h"
#include "tests/UITestSupport.h"

namespace {
struct PageAchievementTest : MenuPopupFixture {
    PageAchievementTest() : MenuPopupFixture("UI/box_achievement.json") {}

    PageAchievement* Page() const { return popup->GetComponent<PageAchievement>(); }
    TaskListControll* List() const { return Page()->List(); }
    // The task indices of the listed rows, in order.
    std::vector<int> Listed() const {
        std::vector<int> ids;
        for (int i = 0; i < List()->RowCount(); ++i) ids.push_back(List()->Row(i)->GetComponent<TaskControll>()->idTask);
        return ids;
    }
    TaskControll* RowOf(int task) const {
        for (int i = 0; i < List()->RowCount(); ++i)
            if (auto* c = List()->Row(i)->GetComponent<TaskControll>(); c->idTask == task) return c;
        return nullptr;
    }
    void Claim(int task) {
        TaskControll* row = RowOf(task);
        ASSERT_NE(row, nullptr) << task;
        row->ButRewardClick();
    }
    bool GiftOffered() const { return popup->FindChild(Page()->btnGift)->activeSelf(); }
    GameObject* Gift() const { return popup->FindChild(Page()->Popup_Gift); }
    std::string ExpText() const { return Find<UIText>(Page()->textExp)->text; }
};
}  // namespace

TEST_F(PageAchievementTest, ClaimingGrantsOnceMovesTheChainOnAndRedrawsTheList) {
    Open();
    EXPECT_EQ(Listed(), (std::vector<int>{0, 9, 17, 38}));
    Achievements::CheckTaskCollectMagnet(1);
    Reopen();
    // A row still counting shows the disabled button and takes nothing.
    EXPECT_EQ(Find<UIImage>("Panel/Tasks/List/Task0/btnReward")->sprite, RowOf(0)->imageDisable);
    EXPECT_EQ(Find<UIImage>("Panel/Tasks/List/Task17/btnReward")->sprite, RowOf(17)->imageEnable);
    Claim(0);
    EXPECT_EQ(Modules::totalCoin, 0);
    const int flushes = store->FlushCount();
    Claim(17);
    EXPECT_EQ(store->FlushCount(), flushes + 1);  // the grant and the new state in one save
    EXPECT_EQ(Modules::totalCoin, 50);
    EXPECT_EQ(Modules::expPlayer, 50);
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 50);
    EXPECT_EQ(SaveLoad::LoadExpPlayer(), 50);
    EXPECT_EQ(Achievements::listTask[17].stateTask, TaskDetail::kRewarded);
    EXPECT_EQ(Achievements::listTask[18].stateTask, TaskDetail::kActive);
    Frames(2);  // the old rows go at the end of the frame
    EXPECT_EQ(Listed(), (std::vector<int>{0, 9, 18, 38}));
    EXPECT_EQ(ExpText(), "50/100");
    // The next magnet task is still counting: nothing to take.
    Claim(18);
    EXPECT_EQ(Modules::totalCoin, 50);
}

TEST_F(PageAchievementTest, ReachingALevelOffersItsGiftWhichTheUnlockGrants) {
    Modules::expPlayer = 60;
    SaveLoad::SaveExpPlayer();
    Achievements::CheckTaskCollectStar(10);
    Open();
    EXPECT_FALSE(GiftOffered());
    EXPECT_EQ(Find<UIText>(Page()->textLevel)->text, "Beginner") << "no level yet, not \"Level 0\"";
    Claim(0);
    EXPECT_EQ(Modules::expPlayer, 110);
    EXPECT_EQ(Find<UIText>(Page()->textLevel)->text, "Level 1");
    EXPECT_TRUE(GiftOffered());
    EXPECT_TRUE(DataManager::Instance->BonusAchivement);
    EXPECT_EQ(Find<UIText>(Page()->Popup_Gift + "/Panel/ItemReward/Text")->text, "x5");
    EXPECT_EQ(Find<UIImage>(Page()->Popup_Gift + "/Panel/ItemReward")->sprite, "Sprites/UI/icon_magnet.svg");
    // Closing and reopening the page keeps the gift waiting.
    Reopen();
    EXPECT_TRUE(GiftOffered());
    Gift()->SetActive(true);
    EXPECT_FALSE(GiftOffered());
    EXPECT_EQ(Modules::totalMagnet, 0);  // not before the unlock has played
    PressBack();  // the opening plays out: the key closes neither it nor the page
    EXPECT_TRUE(Gift()->activeSelf());
    EXPECT_TRUE(popup->activeSelf());
    Frames(60 * 4);
    EXPECT_FALSE(Gift()->activeSelf());
    EXPECT_EQ(Modules::totalMagnet, 5);
    EXPECT_EQ(SaveLoad::LoadTotalMagnet(), 5);
    EXPECT_FALSE(DataManager::Instance->BonusAchivement);
}

TEST_F(PageAchievementTest, OneRewardOverTwoLevelsGivesOnlyTheGiftOfTheLevelReached) {
    Modules::expPlayer = 250;  // level 1; 50 more passes 300 (level 2)
    Achievements::CheckTaskCollectStar(10);
    Open();
    Claim(0);
    EXPECT_EQ(Achievements::GetLevelNow(), 2);
    Gift()->SetActive(true);
    Frames(60 * 4);
    EXPECT_EQ(Modules::totalProtect, 5);
    EXPECT_EQ(Modules::totalMagnet, 0);
}

TEST_F(PageAchievementTest, TheExperienceBarFillsToItsShareAndPastTheTopLevelFillsTwice) {
    const struct { int exp; const char* text; float fill; } cases[] = {
        {0, "0/100", 0}, {150, "50/300", 50.0f / 300}, {21100, "0/21100", 0}, {21100 + 25000, "25000/21100", 25000.0f / 21100 - 1},
    };
    for (const auto& c : cases) {
        Modules::expPlayer = c.exp;
        Reopen();
        Frames(60 * 5);
        EXPECT_EQ(ExpText(), c.text) << c.exp;
        EXPECT_NEAR(Find<UIImage>(Page()->lineLevel)->fillAmount, c.fill, 1e-3) << c.exp;
    }
}

TEST_F(PageAchievementTest, AllEightyEightTasksScrollARowAtATime) {
    for (TaskDetail& t : Achievements::listTask) t.stateTask = TaskDetail::kActive;
    Open();
    TaskListControll* list = List();
    ASSERT_EQ(list->RowCount(), 88);
    auto shown = [&] {
        std::vector<int> on;
        for (int i = 0; i < list->RowCount(); ++i)
            if (list->Row(i)->activeSelf()) on.push_back(i);
        return on;
    };
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(popup->FindChild("Panel/Tasks/btnUp")->activeSelf());
    PointerEventData drag;
    drag.delta = {0, 1000};  // far enough for several rows whatever the screen's scale
    list->gameObject()->GetComponent<UIPointerTarget>()->onDrag.Invoke(drag);
    EXPECT_GT(list->First(), 0);
    list->ScrollTo(1000);
    EXPECT_EQ(shown(), (std::vector<int>{84, 85, 86, 87}));
    EXPECT_FALSE(popup->FindChild("Panel/Tasks/btnDown")->activeSelf());
    EXPECT_TRUE(popup->FindChild("Panel/Tasks/btnUp")->activeSelf());
    // Beside the arrows' column the rows sit left of the panel's middle.
    Frames(60);
    UI::LayoutFor(1920, 1080);
    const Rect panel = ScreenRectOf(popup->FindChild("Panel")), row = ScreenRectOf(list->Row(84));
    EXPECT_LT(row.x + row.width / 2, panel.x + panel.width / 2 - 40);
}

// A task row reads left to right with room between its parts: the reward counts ran into
// the claim button, and the button filled the row from frame to frame. The rows stood left of
// the panel's middle beside an empty column for scroll arrows.
TEST_F(PageAchievementTest, ARowsRewardAndClaimButtonStandApartInsideTheRow) {
    constexpr float kGap = 24, kRowFrame = 12, kRowMargin = 10;
    Open();
    Frames(60);  // the opening animation grows the panel from nothing
    UI::LayoutFor(1920, 1080);
    ASSERT_GT(List()->RowCount(), 0);
    for (int i = 0; i < List()->RowCount(); ++i) {
        GameObject* row = List()->Row(i);
        SCOPED_TRACE(row->name);
        const Rect box = ScreenRectOf(row), button = ScreenRectOf(row->FindChild("btnReward"));
        for (const char* part : {"Title", "Note", "Progress", "Coin/Text", "Exp/Text"}) {
            const Rect r = ScreenRectOf(row->FindChild(part));
            EXPECT_LE(r.x + r.width + kGap, button.x) << part;
        }
        EXPECT_GE(button.y, box.y + kRowFrame + kRowMargin);
        EXPECT_LE(button.y + button.height, box.y + box.height - kRowFrame - kRowMargin);
        EXPECT_LE(button.x + button.width, box.x + box.width - kRowFrame - kRowMargin);
        // With nothing to scroll there is no arrows' column beside the rows: they stand in the middle.
        const Rect panel = ScreenRectOf(popup->FindChild("Panel"));
        EXPECT_NEAR(box.x + box.width / 2, panel.x + panel.width / 2, 1.0f);
    }
}
