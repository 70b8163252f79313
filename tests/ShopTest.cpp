// The shop on the real "Shop" scene over a fresh game with the test store: pages and
// their start page, buying items and upgrades with bananas, store prices, owned offers,
// the coin box, and the special-sale popup.
#include <gtest/gtest.h>

#include "PurchaseSupport.h"
#include "UITestSupport.h"
#include "core/Modules.h"
#include "localization/LabelLanguages.h"
#include "localization/Language.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/BoxUpgrade.h"
#include "shop/BoxBuyCoin.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"
#include "shop/MiniShopItem.h"
#include "shop/PageShop.h"
#include "shop/SaleSpecial.h"
#include "shop/ShopBoxes.h"
#include "shop/ShopModel.h"

namespace {
// Starts the test store for every shop test and offers helpers that open the scene, step frames
// and read labels. Checks go through the live scene, so a box must be looked up after Open has
// loaded it.
struct ShopTest : PurchaseGame {
    void SetUp() override {
        PurchaseGame::SetUp();
        StartPurchases();
    }
    // These values are static and outlive a test: a perk bought in one would halve prices or hide
    // boxes in the next, and a time scale left at 0 would stop its clock.
    void TearDown() override {
        Modules::megaSale = false;
        Modules::removeAds = false;
        Time::timeScale = 1;
        PurchaseGame::TearDown();
    }
    // Time is simulated: Frames(60) passes one second of game time without waiting for it.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0f / 60);
    }
    // The start page is set before the load because the shop picks its page while it comes up; the
    // one frame lets the new scene start before anything is read.
    static PageShop* Open(PAGE_SHOP start = PAGE_SHOP::Item) {
        DataManager::Instance->pageShopStart = start;
        SceneManager::LoadSceneNow("Shop");
        Frames(1);
        return PageShop::Instance;
    }
    static GameObject* Box(const std::string& path) { return PageShop::Instance->gameObject()->FindChild("Pages/" + path); }
    static std::string Text(GameObject* root, const std::string& path) {
        GameObject* g = root->FindChild(path);
        UIText* t = g ? g->GetComponent<UIText>() : nullptr;
        return t ? t->text : "<none>";
    }
    static bool CoinBoxShown() { return PageShop::Instance->popup_BuyCoins->activeSelf(); }
};

TEST_F(ShopTest, ThePackShortcutOpensThePackPageOnceAndTheUpgradeShortcutEveryTime) {
    // The first page is the one asked for, thenPlain is where the next plain opening lands. A Pack
    // request is used up and falls back to Item; an Upgrade request stays.
    const struct {
        PAGE_SHOP first, thenPlain;
    } cases[] = {{PAGE_SHOP::Pack, PAGE_SHOP::Item}, {PAGE_SHOP::Upgrade, PAGE_SHOP::Upgrade}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Name(c.first)));
        // Open writes the request into pageShopStart; the second Open below passes on whatever the
        // shop has left there, which is how the test sees if the request was used up.
        EXPECT_EQ(Open(c.first)->shown, c.first);
        EXPECT_EQ(PageShop::Instance->txttitleShop->KEY, PageShop::TitleKey(c.first));
        EXPECT_TRUE(PageShop::Instance->popup_Pack->activeSelf() == (c.first == PAGE_SHOP::Pack));
        // Leaving and coming back through the plain shop button, which asks for nothing.
        EXPECT_EQ(Open(DataManager::Instance->pageShopStart)->shown, c.thenPlain);
    }
}

// The upgrade page's labels are made when it is first shown; they used to load the English
// table again, and every keyed text after them read English.
TEST_F(ShopTest, AVietnameseShopStaysVietnameseOnEveryPage) {
    // Set before the scene loads, so that the labels are filled in Vietnamese from the start.
    Modules::codeLanguage = "VN";
    Open(PAGE_SHOP::Item)->ShowPageShop(PAGE_SHOP::Upgrade);
    Frames(2);
    GameObject* shop = PageShop::Instance->gameObject();
    // The tab texts are read after the upgrade page has been shown, so a language table replaced
    // by that page would show up here. Items is read from its Off label and Upgrades from its On
    // label, as Upgrades is the open tab.
    EXPECT_EQ(Text(shop, "Tabs/btnItems/Off"), "VẬT PHẨM");
    EXPECT_EQ(Text(shop, "Tabs/btnUpgrades/On"), "NÂNG CẤP");
    EXPECT_EQ(Text(shop, "Pages/Upgrades/BoxMagnet/Title"), "Nam châm");
    // Both the code and the loaded language table outlive the test, so both go back to English.
    Modules::codeLanguage = "EN";
    Language::ChangeLanguage(Languages::en);
}

// Each card's words sit inside its cream face with a margin, in every language: long
// Vietnamese titles and lines ran over the card's frame. Price captions live in their
// buttons and are checked there (ShopPricesTest).
TEST_F(ShopTest, EveryCardsTextFitsInsideItsCardInEveryLanguage) {
    // The panel art's frame, then a clear strip: less up and down, where the lines' block
    // already carries the font's own leading.
    constexpr float kFrame = 36, kMargin = 10, kMarginUpDown = 6;
    UIShot shot(1920, 1080);
    ASSERT_TRUE(shot.ok());
    for (const char* code : {"EN", "VN"}) {
        Modules::codeLanguage = code;
        Open(PAGE_SHOP::Item);
        for (PAGE_SHOP page : {PAGE_SHOP::Item, PAGE_SHOP::Upgrade, PAGE_SHOP::Pack, PAGE_SHOP::Special}) {
            PageShop::Instance->ShowPageShop(page);
            // The height of the drawn lines is known after a draw, so the page is run and drawn
            // before it is measured.
            for (int i = 0; i < 2; ++i) {
                Frames(1);
                shot.Draw();
            }
            GameObject* pages = PageShop::Instance->gameObject()->FindChild("Pages");
            for (size_t p = 0; p < pages->childCount(); ++p) {
                GameObject* shown = pages->GetChild(p);
                // Only the open page is measured; the outer loop opens the four pages one after
                // another.
                if (!shown->activeInHierarchy()) continue;
                for (size_t c = 0; c < shown->childCount(); ++c) {
                    GameObject* card = shown->GetChild(c);
                    const Rect box = ScreenRectOf(card);
                    // With the frame this asks for 36 + 10 = 46 pixels at the sides and 36 + 6 =
                    // 42 at top and bottom.
                    const float in = kFrame + kMargin, inUpDown = kFrame + kMarginUpDown;
                    for (UIText* text : card->GetComponentsInChildren<UIText>()) {
                        // A text with a button above it in the tree belongs to that button's face,
                        // not to the card's.
                        if (text->gameObject()->GetComponentInParent<UIButton>()) continue;
                        SCOPED_TRACE(std::string(code) + " " + card->name + "/" + text->gameObject()->name + ": " +
                                     text->text);
                        const Rect r = ScreenRectOf(text->gameObject());
                        EXPECT_GE(r.x, box.x + in);
                        EXPECT_LE(r.x + r.width, box.x + box.width - in);
                        // Across: the whole rectangle, so a longer line still fits; up and down: the
                        // lines as drawn, centred in it.
                        const float mid = r.y + r.height / 2, half = text->ShownBlock().y / 2;
                        // For a rectangle from y 100 with height 40 and a drawn block of 30, mid
                        // is 120 and half is 15, so the lines take up 105 to 135 and those are the
                        // edges compared.
                        EXPECT_GE(mid - half, box.y + inUpDown);
                        EXPECT_LE(mid + half, box.y + box.height - inUpDown);
                        // These bytes are the ellipsis put in when a text is shortened; without
                        // this check a cut title would pass as one that fits.
                        EXPECT_EQ(text->ShownText().find("\xE2\x80\xA6"), std::string::npos) << "cut short";
                    }
                }
            }
        }
    }
    Modules::codeLanguage = "EN";
    Language::ChangeLanguage(Languages::en);
}

// A pack's bonus row stands in the middle of its card however many items it lists: a
// one-item row sat at the card's left.
TEST_F(ShopTest, APacksBonusRowIsCentredOnItsCard) {
    Open(PAGE_SHOP::Pack);
    Frames(2);
    // Places every rectangle for this screen size, which lets the test measure positions without
    // drawing.
    UI::LayoutFor(1920, 1080);
    GameObject* packs = PageShop::Instance->gameObject()->FindChild("Pages/Packs");
    int rows = 0;
    for (size_t c = 0; c < packs->childCount(); ++c) {
        GameObject* card = packs->GetChild(c);
        GameObject* bonus = card->FindChild("Bonus");
        // The limits start crossed, so the first entry replaces both. Entries at 100 to 150 and
        // 160 to 210 give 100 and 210, with the middle at 155.
        float left = 1e9f, right = -1e9f;
        // Hidden entries take no part: counting them would widen the row and move its middle.
        for (size_t i = 0; i < bonus->childCount(); ++i)
            if (GameObject* entry = bonus->GetChild(i); entry->activeSelf()) {
                const Rect r = ScreenRectOf(entry);
                left = std::min(left, r.x);
                right = std::max(right, r.x + r.width);
            }
        // Still crossed means that no entry was active, so this card has no row to measure.
        if (left > right) continue;  // no bonus
        ++rows;
        const Rect box = ScreenRectOf(card);
        EXPECT_NEAR((left + right) / 2, box.x + box.width / 2, 1.0f) << card->name;
    }
    // Guards against a pass in which every card was skipped as having no bonus.
    EXPECT_GE(rows, 3);
}

TEST_F(ShopTest, AnItemIsBoughtForItsPriceOrTheCoinBoxOpens) {
    // The magnet costs 200, or 100 with the mega sale. 250 coins leave 50; 150 are too few at full
    // price but enough at half, which leaves 50 again.
    const struct {
        int coins;
        bool megaSale;
        int spent;  // -1: nothing bought, the coin box opens
    } cases[] = {{250, false, 200}, {150, false, -1}, {150, true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.megaSale ? " with mega sale" : ""));
        // The perk and the balance are in place before the shop opens, because the price label is
        // read straight after loading.
        Modules::megaSale = c.megaSale;
        Modules::totalCoin = c.coins;
        Modules::totalMagnet = 0;
        Open();
        GameObject* box = Box("Items/BoxMagnet");
        EXPECT_EQ(Text(box, "btnBuy/Price"), std::to_string(c.megaSale ? 100 : 200));
        box->GetComponent<BoxItems>()->Buy();
        Frames(1);
        if (c.spent < 0) {
            EXPECT_TRUE(CoinBoxShown());
            // A refused purchase must leave the balance as it was, besides opening the coin box.
            EXPECT_EQ(Modules::totalCoin, c.coins);
            continue;
        }
        EXPECT_FALSE(CoinBoxShown());
        EXPECT_EQ(Text(box, "Having"), "x1");
        StartPurchases();  // the app quit at once: what was bought is stored
        EXPECT_EQ(Modules::totalCoin, c.coins - c.spent);
        EXPECT_EQ(Modules::totalMagnet, 1);
    }
}

TEST_F(ShopTest, AnUpgradeCostsTheNextLevelsPriceUpToTheFifth) {
    // A reference into the shared model, so the prices set below are the ones the upgrade box
    // works with. Index 0 is left alone: a player at level 0 buys level_upgrade[1].
    Shop_Upgrade& magnet = DataManager::Instance->shopModel.shop_Upgrades[0];
    for (int level = 1; level <= 5; ++level) magnet.level_upgrade[level].costItem = 500;
    Modules::totalCoin = 400;
    Open(PAGE_SHOP::Upgrade);
    GameObject* box = Box("Upgrades/BoxMagnet");
    auto* upgrade = box->GetComponent<BoxUpgrade>();
    // 400 bananas against a price of 500: the coin box opens, and neither level nor balance moves.
    upgrade->UpgradeAction();
    EXPECT_TRUE(CoinBoxShown());
    EXPECT_EQ(Modules::levelMagnet, 0);
    EXPECT_EQ(Modules::totalCoin, 400);

    // 600 - 500 leaves 100 and brings level 1, which lights the first mark of the progress row and
    // not the second.
    Modules::totalCoin = 600;
    upgrade->UpgradeAction();
    EXPECT_EQ(Modules::levelMagnet, 1);
    EXPECT_EQ(Modules::totalCoin, 100);
    EXPECT_TRUE(box->FindChild("Process")->GetChild(0)->activeSelf());
    EXPECT_FALSE(box->FindChild("Process")->GetChild(1)->activeSelf());
    EXPECT_NE(Text(box, "Desc").find("12"), std::string::npos) << Text(box, "Desc");

    Modules::totalCoin = 10000;
    // From level 1, four presses reach level 5 and cost 4 * 500. The last two find nothing to buy
    // and must charge nothing, so 8000 remain.
    for (int i = 0; i < 6; ++i) upgrade->UpgradeAction();  // one press more than there are levels
    EXPECT_EQ(Modules::levelMagnet, 5);
    EXPECT_EQ(Modules::totalCoin, 10000 - 4 * 500);
    EXPECT_EQ(Text(box, "btnUpgrade/Price"), "Max");

    StartPurchases();  // kept across a restart, with the bananas spent
    EXPECT_EQ(Modules::levelMagnet, 5);
    EXPECT_EQ(Modules::totalCoin, 8000);
}

TEST_F(ShopTest, OfferPricesComeWithinASecondOfTheStorePackPricesAtTheNextVisit) {
    // The 3 holds the store back for three seconds, so the shop opens before any price is known.
    StartPurchases("approve", 3);
    Modules::removeAds = true;  // owned: its box stays hidden
    Open(PAGE_SHOP::Pack);
    Frames(4 * 60);  // the store became ready during the visit
    EXPECT_EQ(Text(Box("Packs/BoxMini"), "btnBuy/Price"), "???");
    PageShop::Instance->ShowPageShop(PAGE_SHOP::Special);
    // One second is the longest an offer may take to pick up a price that has become known.
    Frames(60);
    EXPECT_EQ(Text(Box("Special/BoxGoldenBanana"), "btnBuy/Price"), "$9.99");
    EXPECT_FALSE(Box("Special/BoxRemoveAds")->activeSelf());
    // Showing the pack page again is what makes it read the price.
    PageShop::Instance->ShowPageShop(PAGE_SHOP::Pack);
    Frames(1);
    EXPECT_EQ(Text(Box("Packs/BoxMini"), "btnBuy/Price"), "$0.99");
}

TEST_F(ShopTest, APackBoughtAddsTheTableAndAPerkBoxGoesOnceOwned) {
    Open(PAGE_SHOP::Pack);
    // The medium pack brings 5000 bananas and 5 magnets but not the lucky charm, which the test of
    // the sale popup gets with its own pack.
    Box("Packs/BoxMedium")->GetComponent<BoxShopPack>()->Buy();
    EXPECT_EQ(Modules::totalCoin, 5000);
    EXPECT_EQ(Modules::totalMagnet, 5);
    EXPECT_FALSE(Modules::luckyCharm);
    PageShop::Instance->ShowPageShop(PAGE_SHOP::Special);
    Frames(1);
    Box("Special/BoxMegaSale")->GetComponent<BoxShopSpecial>()->Buy();
    // The box hides itself during a frame after the perk has become owned, not inside Buy.
    Frames(1);
    EXPECT_TRUE(Modules::megaSale);
    EXPECT_FALSE(Box("Special/BoxMegaSale")->activeSelf());
    PageShop::Instance->ShowPageShop(PAGE_SHOP::Item);
    // The scene is loaded again, so the halved price is read from a shop that was opened with the
    // perk already owned.
    Open();
    EXPECT_EQ(Text(Box("Items/BoxMagnet"), "btnBuy/Price"), "100") << "mega sale halves the shop's prices";
}

TEST_F(ShopTest, TheCoinBoxInTheShopSwitchesToThePackPage) {
    Open();
    // Kept for comparison: the same scene afterwards shows that the page was switched in place and
    // the shop was not loaded a second time.
    Scene* shop = SceneManager::GetActiveScene();
    PageShop::Instance->ShowPopup_BuyCoins();
    PageShop::Instance->popup_BuyCoins->GetComponent<BoxBuyCoin>()->ButYesClick();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene(), shop);
    EXPECT_EQ(PageShop::Instance->shown, PAGE_SHOP::Pack);
    EXPECT_FALSE(CoinBoxShown());
}

TEST_F(ShopTest, TheSalePopupCountsDownAndBuysThePackWithTheLuckyCharm) {
    // 3661 seconds are 3600 + 60 + 1, one of each unit; 59 and 7199 sit one second below a full
    // minute and a full two hours, where a wrong carry would show.
    for (auto [seconds, shown] : {std::pair{3661.0f, "01:01:01"}, {59.0f, "00:00:59"}, {7199.0f, "01:59:59"}})
        EXPECT_EQ(SaleSpecial::TimeText(seconds), shown);

    GameObject* opener = GameObject::Create("btnSpecial");
    GameObject* popup = UI::LoadScreen("UI/box_sale.json");
    auto* sale = popup->GetComponent<SaleSpecial>();
    // Stands for the button that opens the popup. The sale hides it after a purchase, so it is set
    // before the popup starts.
    sale->btnFirt = opener;
    popup->SetActive(true);
    Frames(2);
    EXPECT_EQ(Text(popup, "Panel/btnBuy/Price"), "$4.99");

    // Starts as "true" so that a write by the finished countdown would be seen: 70 frames are more
    // than a second, time enough for a tick.
    store->SetString(SaveID::SpecialSaled, "true");
    sale->CountDownTimeSpecialtStart(0);  // over already: nothing written
    Frames(70);
    EXPECT_EQ(store->GetString(SaveID::SpecialSaled), "true");
    // Two seconds of countdown inside four seconds of frames, so it runs out and the stored flag
    // turns to "false".
    sale->CountDownTimeSpecialtStart(2);
    Frames(4 * 60);
    EXPECT_EQ(store->GetString(SaveID::SpecialSaled), "false");

    sale->Buy();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(opener->activeSelf());
    EXPECT_TRUE(DataManager::Instance->Special);
    EXPECT_TRUE(Modules::luckyCharm) << "the 5000 pack bought from the sale brings the charm";
}
}  // namespace

namespace {
// Adds nothing to ShopTest; it gives these tests a suite name of their own with the same store,
// helpers and cleanup.
struct MiniShopTest : ShopTest {};

TEST_F(MiniShopTest, TheTotalIsWhatIsChargedAndAShortBalanceBuysNothing) {
    GameObject* popup = UI::LoadScreen("UI/popup_minishop.json");
    popup->SetActive(true);
    Frames(1);
    auto* mini = popup->GetComponent<MiniShopItem>();
    // At 200 each, three cost 600, or 300 with the mega sale. Two cost 400, more than the 250 at
    // hand, while one for 200 can be paid.
    const struct {
        int coins, number;
        bool megaSale;
        int charged;  // -1: nothing bought, the popup stays
    } cases[] = {{1000, 3, false, 600}, {1000, 3, true, 300}, {250, 2, false, -1}, {250, 1, false, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " for " + std::to_string(c.coins));
        Modules::megaSale = c.megaSale;
        Modules::totalCoin = c.coins;
        Modules::totalMagnet = 0;
        // A successful purchase hides the popup, so each case shows it again.
        popup->SetActive(true);
        // Time stands still as in a paused game. Buying must set it going again, and a refused
        // purchase must leave it stopped.
        Time::timeScale = 0;
        // Put back before CallStart, so that the case with the mega sale leaves nothing behind for
        // the next one.
        mini->megaSale = 1;
        mini->CallStart(TypeItemBuy::Magnet);
        // The extra Down and Up end on the same number, 3 to 2 to 3, and show that the total
        // follows in both directions.
        for (int i = 0; i < c.number; ++i) mini->Up();
        mini->Down();
        mini->Up();
        // The total is shown even when it cannot be paid: two magnets read 400 beside a balance of
        // 250, and the tinted button tells that it is too much.
        EXPECT_EQ(Text(popup, "Panel/txtTotalPrice"), std::to_string(c.charged < 0 ? c.number * 200 : c.charged));
        const bool tinted = popup->FindChild("Panel/btnBuy")->GetComponent<UIImage>()->color != Color::White();
        EXPECT_EQ(tinted, c.charged < 0);
        mini->Buy();
        if (c.charged < 0) {
            EXPECT_TRUE(popup->activeSelf());
            EXPECT_EQ(Modules::totalCoin, c.coins);
            EXPECT_EQ(Time::timeScale, 0);
            continue;
        }
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_EQ(Modules::totalCoin, c.coins - c.charged);
        EXPECT_EQ(Modules::totalMagnet, c.number);
        // Read back through SaveLoad, so the purchase must have been stored and not just counted
        // in memory.
        EXPECT_EQ(SaveLoad::LoadTotalMagnet(), c.number);
    }
    // CallStart begins again at 0, although the last case ended with one magnet chosen.
    mini->CallStart(TypeItemBuy::Magnet);
    mini->Down();  // at 0 nothing happens
    EXPECT_EQ(mini->number, 0);
}
}  // namespace

namespace {
TEST_F(ShopTest, TheMenusCoinBoxLeadsToThePackPageAndHomeReturnsToTheMenu) {
    SceneManager::LoadSceneNow("Menu");
    Frames(1);
    PageMenu::Instance->ShowPopup_buyCoin();
    PageMenu::Instance->Popup_buyCoins->GetComponent<BoxBuyCoin>()->ButYesClick();
    // The scene changes during the frames after the click, so the shop is looked up only then.
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Shop");
    ASSERT_TRUE(PageShop::Instance);
    EXPECT_EQ(PageShop::Instance->shown, PAGE_SHOP::Pack);
    // The flag tells the shop that it was entered from the coin box; it is static and ShopTest's
    // TearDown leaves it alone, hence the reset at the end.
    EXPECT_TRUE(Modules::tabIAPBuyCoin);
    PageShop::Instance->ButHomeClick();
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    Modules::tabIAPBuyCoin = false;
}
}  // namespace
