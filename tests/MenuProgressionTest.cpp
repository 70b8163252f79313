// The progression popups inside the real "Menu" scene: opened by the menu's buttons, and
// the menu's badges and wheel countdown following what they do.
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"
#include "progression/DailyReward.h"
#include "progression/PageAchievement.h"
#include "progression/Spin.h"
#include "tests/FreshGame.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"

namespace {
// The engine is reset before FreshGame's own work at both ends, so no scene left by another test
// is running while the game state is prepared or taken down.
struct MenuProgressionTest : FreshGame {
    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
    }
    void TearDown() override {
        Engine::Reset();
        FreshGame::TearDown();
    }
    // Runs one frame after the load so that the menu has had an update before a test looks at it.
    // The result is null if the scene built no menu, which the test asserts first.
    static PageMenu* Open() {
        SceneManager::LoadSceneNow("Menu");
        Engine::Frame(1.0f / 60);
        return PageMenu::Instance;
    }
    // Goes through the button's own event rather than a PageMenu method, so the wiring from button
    // to popup is under test too.
    static void Press(const Handle<UIButton>& b) { b->ClickEvent.Invoke(); }
};
}  // namespace

TEST_F(MenuProgressionTest, TheMenusButtonsOpenThePopupsAndItsBadgesFollowTheClaims) {
    // One magnet is enough, since a fresh game's magnet goal is 1: the task is finished and its
    // reward waits when the menu opens.
    Achievements::CheckTaskCollectMagnet(1);
    PageMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    GameObject* dailyBadge = menu->btnDailyreward->gameObject()->GetChild(0);
    EXPECT_TRUE(dailyBadge->activeSelf());
    EXPECT_TRUE(menu->notifAchivement->gameObject()->activeSelf());

    Press(menu->btnDailyreward);
    GameObject* daily = menu->Popup_Dailyreward.Get();
    ASSERT_TRUE(daily->activeSelf());
    daily->GetComponent<DailyrewardController>()->Button(0)->gameObject()->GetComponent<UIPointerTarget>()->onClick.Invoke(
        PointerEventData{});
    EXPECT_EQ(Modules::totalCoin, 200);
    EXPECT_FALSE(dailyBadge->activeSelf());

    Press(menu->btnAchivement);
    auto* page = menu->Popup_Achivement->GetComponent<PageAchievement>();
    ASSERT_TRUE(page->gameObject()->activeSelf());
    page->List()->Row(2)->GetComponent<TaskControll>()->ButRewardClick();  // the magnet task
    // 200 from the daily reward plus 50 from the task.
    EXPECT_EQ(Modules::totalCoin, 250);
    EXPECT_FALSE(menu->notifAchivement->gameObject()->activeSelf());

    Press(menu->btnLuckySpin);
    auto* wheel = menu->Popup_LuckySpin->GetComponent<Spin>();
    ASSERT_TRUE(wheel->gameObject()->activeSelf());
    wheel->SpinFree();
    EXPECT_EQ(menu->txtTimeCountdownSpin->text, "59m59s");
    Modules::totalCoin = 50;
    // Ends the free spin's turn by hand, so the paid spin is not asked for while the wheel still
    // counts as turning.
    wheel->bSpining = false;
    wheel->SpinOnMenu();  // short of bananas: the menu's coin box
    EXPECT_TRUE(menu->Popup_buyCoins->activeSelf());
}
