/*
 * Checks what a purchase grants, saves and logs, along two routes. Deliver hands a product
 * straight to ProcessPurchase, which tests the grants without a store; BuyProductID goes through
 * the test store, whose answer is chosen in StartPurchases. Calling StartPurchases again restarts
 * the game over the same save and journal, which is how the tests prove that a grant was stored or
 * that a purchase is not granted again. Coins, flags and the save carry over such a restart, so
 * tests that loop over cases compare differences or install a new store.
 */
#include <gtest/gtest.h>

#include "PurchaseSupport.h"
#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"

namespace {
struct PurchaserTest : PurchaseGame {
    void SetUp() override {
        PurchaseGame::SetUp();
        StartPurchases();
    }
    // Looked up at each use, because StartPurchases loads the scene again and creates a new
    // Purchaser; a reference kept across it would point to the old one.
    static Purchaser& P() { return *Purchaser::Instance; }
    // A purchase as the store delivers it, outside any store (transaction optional).
    static void Deliver(const std::string& id, const std::string& transaction = "") {
        // Without a transaction, a repeated delivery of the same id is processed again, which the
        // sale and perk tests rely on.
        Product p;
        p.definition = {id, id, ProductType::Consumable};
        p.transactionID = transaction;
        P().ProcessPurchase(p);
    }
    // The rows of the grant table fill these fields by position, so their order matters.
    struct Stock {
        int coins, magnets, x2, shields, revivals;
        bool operator==(const Stock&) const = default;
    };
    static Stock Now() {
        return {Modules::totalCoin, Modules::totalMagnet, Modules::total2XBanana, Modules::totalProtect,
                Modules::totalReborn};
    }
};

TEST_F(PurchaserTest, EachCountGrantsItsRowOfTheTableAndIsStored) {
    struct Row {
        int count;
        Stock grant;
    };
    // The two largest packs bring more coins than their count: 50000 gives 57000 and 100000 gives
    // 110000. 1234 has no row in the game's table: it grants nothing, yet still marks the first
    // recharge and logs both events.
    const Row rows[] = {
        {1000, {1000, 0, 0, 0, 0}},        {2000, {2000, 1, 0, 0, 0}},        {5000, {5000, 5, 5, 0, 0}},
        {10000, {10000, 5, 5, 5, 0}},      {20000, {20000, 10, 10, 10, 4}},   {50000, {57000, 20, 20, 20, 8}},
        {100000, {110000, 40, 40, 40, 16}}, {1234, {0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        StartPurchases();
        // The save keeps the grants of earlier rows, so only the difference counts: the 2000 row
        // starts at 1000 coins, ends at 3000 and has granted 2000.
        const Stock before = Now();
        // The list is cut down to one product under a made-up id, so the grant can depend only on
        // the count. The next StartPurchases brings a new Purchaser, and the row sets its list
        // again.
        P().productIAP = {{"Pack", "pack", ProductType::Consumable, ModificationType::Normal, row.count}};
        services->host->events.clear();
        Deliver("pack");
        const Stock after = Now();
        EXPECT_EQ((Stock{after.coins - before.coins, after.magnets - before.magnets, after.x2 - before.x2,
                         after.shields - before.shields, after.revivals - before.revivals}),
                  row.grant);
        EXPECT_TRUE(Modules::firstRecharge) << "every completed purchase marks the first recharge";
        EXPECT_FALSE(Modules::luckyCharm);
        EXPECT_EQ(Events(), (std::vector<std::string>{"iap_buy_all", "iap_buy_" + std::to_string(row.count)}));
        // What a restart reads back is what was granted.
        StartPurchases();
        EXPECT_EQ(Now(), after);
        EXPECT_TRUE(SaveLoad::LoadFirstRecharge());
    }
}

TEST_F(PurchaserTest, TheSaleFlagAddsTheLuckyCharmToTheFiveThousandPackOnly) {
    Deliver("buy_5_mediumpack");
    EXPECT_FALSE(Modules::luckyCharm) << "the pack page's purchase, without the sale popup's buy";
    // The charm needs both the flag and the 5000 pack. The large pack bought in between neither
    // gets the charm nor uses up the flag, as the medium pack after it still does.
    DataManager::Instance->Special = true;
    Deliver("buy_10_largepack");
    EXPECT_FALSE(Modules::luckyCharm);
    Deliver("buy_5_mediumpack");
    EXPECT_TRUE(Modules::luckyCharm);
    EXPECT_TRUE(SaveLoad::LoadLuckyCharm());
}

TEST_F(PurchaserTest, PerksSetTheirFlagOnceAndNothingElse) {
    // Each row points at the flag in memory and at the function that loads it from the save, so
    // both are checked for each perk.
    const struct {
        const char* id;
        bool* flag;
        bool (*load)();
        const char* event;
    } perks[] = {
        {"buy_5_luckycharm", &Modules::luckyCharm, SaveLoad::LoadLuckyCharm, "iap_buy_LuckyCharm"},
        {"buy_10_goldenbanana", &Modules::goldenBanana, SaveLoad::LoadGoldenBanana, "iap_buy_GoldenBanana"},
        {"buy_1_removeads", &Modules::removeAds, SaveLoad::LoadRemoveAds, "iap_buy_RemoveAds"},
        {"buy_10_megasale", &Modules::megaSale, SaveLoad::LoadMegaSale, "iap_buy_MegaSale"},
        {"buy_5_waterbounce", &Modules::waterBounce, SaveLoad::LoadWaterBounce, "iap_buy_WaterBounce"},
        {"buy_10_airbounce", &Modules::airBounce, SaveLoad::LoadAirBounce, "iap_buy_AirBounce"},
    };
    for (const auto& perk : perks) {
        SCOPED_TRACE(perk.id);
        const Stock before = Now();
        Deliver(perk.id);
        Deliver(perk.id);  // bought twice: still just owned
        EXPECT_TRUE(*perk.flag);
        EXPECT_TRUE(perk.load());
        EXPECT_EQ(Now(), before);
        EXPECT_TRUE(HasEvent(perk.event));
    }
}

TEST_F(PurchaserTest, AnIdentifierListedTwiceGrantsTwiceAndAnUnknownOneGrantsNothing) {
    P().productIAP.push_back(P().productIAP[0]);  // the mini pack again
    Deliver("buy_1_minipack");
    // Two matching entries of 1000 each: the search through the list goes on after the first
    // match.
    EXPECT_EQ(Modules::totalCoin, 2000);
    const Stock before = Now();
    services->host->events.clear();
    Deliver("BUY_1_MINIPACK");  // identifiers compare exactly
    Deliver("no_such_product");
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(Events().empty());
}

TEST_F(PurchaserTest, BuyProductIdRefusesWhatItCannotBuy) {
    {
        // The delay passes only as frames run, and none run here, so the store stays unready for
        // this whole block.
        StartPurchases("approve", 5);  // the store is not ready yet
        LogCapture log;
        P().BuyProductID("buy_1_minipack");
        EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
    }
    StartPurchases();
    const char* kNotFound =
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase";
    for (const char* id : {"no_such_product", ""}) {
        LogCapture log;
        P().BuyProductID(id);
        EXPECT_TRUE(log.Contains(kNotFound)) << id;
    }
    // The refusals have left the total at 0, so the 1000 at the end comes from the single good
    // purchase. The store answers within the call, so no frame is needed before the check.
    EXPECT_EQ(Modules::totalCoin, 0);
    LogCapture log;
    P().BuyProductID("buy_1_minipack");
    EXPECT_TRUE(log.Contains("Purchasing product asychronously: 'buy_1_minipack'"));
    EXPECT_EQ(Modules::totalCoin, 1000);
}

TEST_F(PurchaserTest, StoreRefusalsAreLoggedWithTheirReasonAndGrantNothing) {
    const struct {
        const char* answer;
        const char* id;
        const char* reason;
    } cases[] = {
        {"cancel", "buy_1_minipack", "UserCancelled"},
        {"fail:PaymentDeclined", "buy_1_minipack", "PaymentDeclined"},
        {"fail:ProductUnavailable", "buy_2_smallpack", "ProductUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer is fixed when the store is created, so each case needs a new start.
        StartPurchases(c.answer);
        LogCapture log;
        P().BuyProductID(c.id);
        EXPECT_TRUE(log.Contains(std::string("OnPurchaseFailed: FAIL. Product: '") + c.id +
                                 "', PurchaseFailureReason: " + c.reason));
        EXPECT_EQ(Modules::totalCoin, 0);
        EXPECT_FALSE(Modules::firstRecharge);
    }
    StartPurchases();
    P().BuyProductID("buy_1_removeads");
    // Starts after the first, approved purchase, so the AlreadyOwned found in it belongs to the
    // second.
    LogCapture log;
    P().BuyProductID("buy_1_removeads");
    EXPECT_TRUE(log.Contains("PurchaseFailureReason: AlreadyOwned"));
}

TEST_F(PurchaserTest, AnUnansweredPurchaseGrantsNothingUntilApproved) {
    StartPurchases("never");
    P().BuyProductID("buy_1_minipack");
    EXPECT_EQ(Modules::totalCoin, 0);
    LogCapture log;
    P().BuyProductID("buy_2_smallpack");
    EXPECT_TRUE(log.Contains("ExistingPurchasePending"));
    testStore->Answer(true);
    // 1000 is the mini pack alone: the small pack refused while it was pending was dropped, not
    // queued, or the total would be 3000.
    EXPECT_EQ(Modules::totalCoin, 1000);
}

// What a process killed mid-purchase leaves behind, and what the next start must make of it.
TEST_F(PurchaserTest, AnUnacknowledgedPurchaseIsGrantedOnceAfterARestart) {
    const struct {
        const char* name;
        bool grantSaved;  // the game stored the grant before it died
    } cases[] = {{"died before the grant was stored", false}, {"died after the grant, before the acknowledgement", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store per case, or the second would start with the coins the first one saved.
        Store::Install(std::make_unique<MemoryStore>());
        // T1 was completed but not acknowledged and must be delivered again. T0 was acknowledged,
        // so its mini pack must stay out: with it the total would be 3000, not 2000.
        WriteJournal("done T1 buy_2_smallpack\ndone T0 buy_1_minipack\nack T0\n");
        Restart();
        if (c.grantSaved) {
            // Stores by hand what the small pack grants, together with its transaction under the
            // granted key. The restart must then only acknowledge T1; granting it again would give
            // 4000 coins and 2 magnets.
            Modules::totalCoin = 2000;
            SaveLoad::SaveTotalCoin();
            Modules::totalMagnet = 1;
            SaveLoad::SaveTotalMagnet();
            Store::Get().SetString(Purchaser::kGrantedKey, "T1");
        }
        StartPurchases();
        EXPECT_EQ(Modules::totalCoin, 2000);
        EXPECT_EQ(Modules::totalMagnet, 1);
        for (const auto& e : testStore->Journal()) EXPECT_TRUE(e.acknowledged) << e.transaction;
        StartPurchases();
        EXPECT_EQ(Modules::totalCoin, 2000) << "delivered once more after it was acknowledged";
    }
}

TEST_F(PurchaserTest, PricesStayEmptyUntilTheStoreIsReady) {
    StartPurchases("approve", 3);
    EXPECT_FALSE(Purchaser::IsInitialized());
    EXPECT_EQ(Purchaser::LocalizedPrice("buy_1_minipack"), "");
    for (int i = 0; i < 200; ++i) Engine::Frame(1.0f / 60);  // 3.3 s of real time
    EXPECT_TRUE(Purchaser::IsInitialized());
    EXPECT_EQ(Purchaser::LocalizedPrice("buy_1_minipack"), "$0.99");
}

TEST(TestStoreProducts, BadEntriesAreNamedAndLeftOut) {
    LogCapture log;
    const auto products = TestStore::ParseProducts(
        R"({"products": [{"id": "a", "price": "1,99 €"}, {"price": "$1"}, {"id": "b", "type": "Gift"},
                         {"id": "c", "type": "NonConsumable", "available": false, "price": 5}]})",
        "store.json");
    // Of the four entries, the one without an id and the one with an unknown type are dropped. The
    // last is reported for its price but kept, so products[1] here is entry 3 of the text. The
    // count is asserted because the lines below index into the list.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].localizedPriceString, "1,99 €");
    EXPECT_FALSE(products[1].availableToPurchase);
    EXPECT_TRUE(log.Contains("store.json: products[1]: no \"id\""));
    EXPECT_TRUE(log.Contains("store.json: products[2] (b): \"type\""));
    EXPECT_TRUE(log.Contains("store.json: products[3] (c): \"price\" is not text"));
    EXPECT_TRUE(TestStore::ParseProducts("{nope", "broken.json").empty());
    EXPECT_TRUE(log.Contains("broken.json: no \"products\" list"));
}
}  // namespace

TEST_F(PurchaserTest, TheStoresConfirmationDialogReadsThePlayersLanguage) {
    const struct {
        const char* code;
        const char* buy;
        const char* cancel;
    } cases[] = {{"VN", "Mua", "Hủy"}, {"EN", "Buy", "Cancel"}};
    StartPurchases("ask");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Modules::codeLanguage = c.code;
        Modules::SetListTextFont();
        P().BuyProductID("buy_1_minipack");
        GameObject* dialog = GameObject::Find("StoreConfirm");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(UI::Find<UIText>(dialog, "Panel/btnBuy/Text")->text, c.buy);
        EXPECT_EQ(UI::Find<UIText>(dialog, "Panel/btnCancel/Text")->text, c.cancel);
        // Refusing ends the purchase; left pending, it would make the next language's buy fail
        // with ExistingPurchasePending and open no dialog.
        testStore->Answer(false);
        EXPECT_EQ(Modules::totalCoin, 0);
    }
}
