/*
 * Drives the first-purchase gift popup through its button. Without a purchase a press leads to the
 * shop; after one it grants ten of each of three boosters and stores that it did so. Press()
 * invokes the button's event directly, and Stock() sums the boosters, so one number shows whether
 * anything was granted.
 */
#include <gtest/gtest.h>

#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "progression/FirstRechages.h"
#include "tests/MenuPopupFixture.h"
#include "ui/UIButton.h"

namespace {
struct FirstRechagesTest : MenuPopupFixture {
    FirstRechagesTest() : MenuPopupFixture("UI/box_firstgift.json") {}
    void TearDown() override {
        Modules::firstRecharge = Modules::getFirstRecharge = false;
        MenuPopupFixture::TearDown();
    }
    void Press() { Find<UIButton>("Panel/btnFirstRechage")->ClickEvent.Invoke(); }
    static int Stock() { return Modules::totalMagnet + Modules::total2XBanana + Modules::totalProtect; }
};
}  // namespace

TEST_F(FirstRechagesTest, BeforeAnyPurchaseTheButtonLeadsToTheShopsPackPage) {
    Open();
    // Starts from another page, so Pack can only come from the press.
    DataManager::Instance->pageShopStart = PAGE_SHOP::Item;
    Press();
    EXPECT_EQ(Stock(), 0);
    EXPECT_EQ(DataManager::Instance->pageShopStart, PAGE_SHOP::Pack);
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Shop");
}

TEST_F(FirstRechagesTest, AfterAPurchaseTheGiftIsGrantedOnceAndStored) {
    Modules::firstRecharge = true;
    Open();
    Press();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(Modules::totalMagnet, 10);
    EXPECT_EQ(Modules::total2XBanana, 10);
    EXPECT_EQ(Modules::totalProtect, 10);
    EXPECT_EQ(SaveLoad::LoadTotalProtect(), 10);
    EXPECT_TRUE(SaveLoad::LoadGetFirstRecharge());
    // Opened again, in this run or the next, it grants nothing more.
    Open();
    Press();
    Restart();
    Open();
    Press();
    // Still 3 x 10 after three presses and a restart; a second grant would show as 60.
    EXPECT_EQ(Stock(), 30);
}
