// The shop reached from a run: an empty item button opens the in-play item shop, and the
// revive box's coin box opens the "Shop" scene over the run with the countdown held.
#include <gtest/gtest.h>

#include "PurchaseSupport.h"
#include "core/BoxSaveMe.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PlayScreen.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIText.h"
#include "player/HeroPrefab.h"
#include "shop/BoxBuyCoin.h"
#include "shop/ButtonUseItem.h"
#include "shop/MiniShopItem.h"
#include "shop/PageShop.h"
#include "ui/UIButton.h"

namespace {
// The play screen and hero are loaded additively, so whatever scene is already loaded stays, and
// the "Shop" scene can later open beside this one.
struct InPlayShopTest : PurchaseGame {
    void SetUp() override {
        PurchaseGame::SetUp();
        StartPurchases();
        EventSystem::Reset();
        Screen::Set(1920, 1080);
        SceneManager::Register("InPlayShopTest", [](Scene&) {
            BuildPlayScreen();
            BuildHero(nullptr);
        });
        SceneManager::LoadSceneNow("InPlayShopTest", LoadSceneMode::Additive);
        Frames(1);
    }
    void TearDown() override {
        // The time scale and these flags are statics that outlive the scene. The mini shop sets
        // the scale to 0, and a test that stops at a failed assertion would leave the next one
        // with a frozen clock.
        Time::timeScale = 1;
        Modules::pauseTimeSave = Modules::additiveIAP = false;
        EventSystem::Reset();
        PurchaseGame::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0f / 60);
    }
    // Walks the play page's buttons, passing over empty handles and buttons that carry no
    // ButtonUseItem. Null means no button has that type, so the caller asserts before it clicks.
    static ButtonUseItem* ItemButton(TypeItemBuy type) {
        for (const Handle<UIButton>& b : PagePlay::Instance->useItems)
            if (auto* item = b ? b->GetComponent<ButtonUseItem>() : nullptr; item && item->itemType == type) return item;
        return nullptr;
    }
};

TEST_F(InPlayShopTest, AnEmptyItemButtonOpensTheInPlayShopAndItsPurchaseShowsAtOnce) {
    Modules::totalCoin = 1000;
    ButtonUseItem* magnet = ItemButton(TypeItemBuy::Magnet);
    ASSERT_TRUE(magnet);
    magnet->OnClick();
    GameObject* shop = PagePlay::Instance->Minishop.Get();
    ASSERT_TRUE(shop && shop->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    auto* mini = shop->GetComponent<MiniShopItem>();
    EXPECT_EQ(mini->type, TypeItemBuy::Magnet);
    Frames(1);
    mini->Up();
    mini->Up();
    mini->Buy();
    EXPECT_EQ(Time::timeScale, 1);
    // No frame runs between the purchase and these checks, so buying itself has to refresh the
    // button. Two magnets take the total from 1000 to 600, which is 200 each.
    EXPECT_EQ(magnet->label->text, "x2");
    EXPECT_FALSE(magnet->btnAdd->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 600);
}

TEST_F(InPlayShopTest, TheCoinBoxOpensTheShopOverTheRunWithTheReviveCountdownHeld) {
    Modules::totalCoin = 0;
    PagePlay::Instance->ShowSaveLevel();
    auto* saveMe = PagePlay::Instance->boxSaveMe->GetComponent<BoxSaveMe>();
    Frames(30);
    saveMe->ButSaveCoin();  // too few bananas: the coin box, the count held
    ASSERT_TRUE(PagePlay::Instance->boxBuyCoin->activeSelf());
    PagePlay::Instance->boxBuyCoin->GetComponent<BoxBuyCoin>()->ButYesClick();
    Frames(2);
    ASSERT_TRUE(SceneManager::GetSceneByName("Shop"));
    ASSERT_TRUE(PageShop::Instance);
    EXPECT_EQ(PageShop::Instance->shown, PAGE_SHOP::Pack);
    EXPECT_TRUE(SceneManager::GetSceneByName("InPlayShopTest")) << "the run stays loaded under the shop";
    // Read once the shop is up and compared exactly after 120 frames, two seconds of play: a
    // single step of the countdown would show.
    const float held = saveMe->countTime;
    Frames(120);
    EXPECT_EQ(saveMe->countTime, held);

    PageShop::Instance->ButHomeClick();
    Frames(2);
    EXPECT_FALSE(SceneManager::GetSceneByName("Shop"));
    EXPECT_FALSE(Modules::pauseTimeSave);
    // countTime grows as the revive runs out, so one more second must carry it past the held
    // value.
    Frames(60);
    EXPECT_GT(saveMe->countTime, held) << "the countdown goes on once the shop is closed";
}

TEST_F(InPlayShopTest, TheBackKeyOverTheRunsShopClosesTheShopAndLeavesTheReviveBox) {
    Modules::totalCoin = 0;
    PagePlay::Instance->ShowSaveLevel();
    auto* saveMe = PagePlay::Instance->boxSaveMe->GetComponent<BoxSaveMe>();
    Frames(30);
    saveMe->ButSaveCoin();
    PagePlay::Instance->boxBuyCoin->GetComponent<BoxBuyCoin>()->ButYesClick();
    Frames(2);
    ASSERT_TRUE(SceneManager::GetSceneByName("Shop"));
    // The key goes in through Input and not straight to the shop, so the test also covers who
    // receives it: one press closes the shop and neither dismisses the revive box nor opens the
    // pause box.
    KeyEvent back;
    back.name = "Escape";
    back.isBack = true;
    Input::SendKey(back);
    Frames(2);
    EXPECT_FALSE(SceneManager::GetSceneByName("Shop"));
    EXPECT_TRUE(PagePlay::Instance->boxSaveMe->activeSelf()) << "the revive is still offered";
    EXPECT_FALSE(PagePlay::Instance->boxPause->activeSelf());
}
}  // namespace
