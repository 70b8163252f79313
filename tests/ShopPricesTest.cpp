// Store prices as a real store may send them (any currency sign, right-to-left, emoji,
// empty, far too long, a NUL, broken UTF-8, control characters) on the shop's pack and
// offer boxes, drawn headless: each draws inside its box, and broken bytes are
// reported once by product and never reach the font renderer.
#include <gtest/gtest.h>

#include <fstream>

#include "PurchaseSupport.h"
#include "UITestSupport.h"
#include "core/Modules.h"
#include "platform/data/Utf8.h"
#include "platform/engine/Log.h"
#include "platform/ui/UIText.h"
#include "shop/PageShop.h"

namespace {
// With the dollar sign in front this makes a 301-character price, far wider than a buy button, so
// its row expects the ellipsis bytes E2 80 A6 in the drawn text.
const std::string kLong(300, '9');

// One row ties a box to the product whose price it shows, so the same table both writes the
// product list and drives the checks.
struct OddPrice {
    const char* box;      // under the shop's pages
    const char* product;
    std::string json;     // the price as written in the product list
    // An empty string switches off the checks on content: find("") matches at 0, and the test for
    // a width above zero is skipped.
    std::string shownHas; // a part of what is drawn
};

// Built after kLong, which the BoxExtraHuge row joins into its price when the program starts. In
// the BoxGoldenBanana row, C3 wants a continuation byte but meets 28, a plain "(", so C3 alone
// becomes U+FFFD and the bracket stays. The last 9 is written \x39 because a plain digit after
// \xFE would be read as part of that hex escape.
const OddPrice kPrices[] = {
    {"Packs/BoxMini", "buy_1_minipack", "\"1,99 €\"", "1,99 €"},
    {"Packs/BoxSmall", "buy_2_smallpack", "\"₫ 45.000\"", "₫ 45.000"},
    {"Packs/BoxMedium", "buy_5_mediumpack", "\"US$0.99\"", "US$0.99"},
    {"Packs/BoxLarge", "buy_10_largepack", "\"\u200F١٫٩٩ ر.س\"", "ر.س"},
    {"Packs/BoxExtraLarge", "buy_20_extralargpack", "\"💰 0.99 🍌\"", "0.99"},
    {"Packs/BoxHuge", "buy_50_hugepack", "\"\"", ""},
    {"Packs/BoxExtraHuge", "buy_100_extrahugepack", "\"$" + kLong + "\"", "\xE2\x80\xA6"},
    {"Special/BoxLuckyCharm", "buy_5_luckycharm", "\"4.99\\u0000 €\"", "4.99 €"},
    {"Special/BoxGoldenBanana", "buy_10_goldenbanana", "\"9\xC3\x28.9\xFF\xFE\x39\"", "9\xEF\xBF\xBD(.9"},
    {"Special/BoxRemoveAds", "buy_1_removeads", "\"\\u0007\\u001b[31m0.99\\t€\\r\"", "[31m0.99 €"},
};

struct ShopPricesTest : PurchaseGame {
    std::unique_ptr<LogCapture> log;

    void SetUp() override {
        PurchaseGame::SetUp();
        productsResource = dir / "odd_products.json";
        // Binary mode keeps the broken bytes and line ends exactly as the table has them.
        std::ofstream out(productsResource, std::ios::binary);
        out << "{\"products\": [\n";
        // rfind with start 0 can match at the front alone, so it tests for the "Packs/" prefix:
        // those rows become consumables, the "Special/" rows do not. Each row ends in a comma.
        for (const OddPrice& p : kPrices)
            out << "{\"id\": \"" << p.product << "\", \"type\": \""
                << (std::string(p.box).rfind("Packs/", 0) == 0 ? "Consumable" : "NonConsumable")
                << "\", \"price\": " << p.json << "},\n";
        // Closes the array with an entry that has no comma after it, which keeps the list valid
        // JSON.
        out << "{\"id\": \"buy_10_megasale\", \"type\": \"NonConsumable\", \"price\": \"$9.99\"}]}";
        // Flushes the list to disk before StartPurchases needs it.
        out.close();
        // Capturing starts before the store does, so that errors from reading the list are counted
        // too.
        log = std::make_unique<LogCapture>();
        StartPurchases();
    }
    void TearDown() override {
        log.reset();
        PurchaseGame::TearDown();
    }
};

TEST_F(ShopPricesTest, OddPricesDrawInsideTheirBoxesAndBrokenBytesAreReportedOnce) {
    UIShot shot(1920, 1080);
    ASSERT_TRUE(shot.ok());
    DataManager::Instance->pageShopStart = PAGE_SHOP::Pack;
    SceneManager::LoadSceneNow("Shop");
    // Both pages are shown twice: a report made at each showing or each draw would push the count
    // at the end above one.
    for (int visit = 0; visit < 2; ++visit)
        for (PAGE_SHOP page : {PAGE_SHOP::Pack, PAGE_SHOP::Special}) {
            PageShop::Instance->ShowPageShop(page);
            // The shown text and its block are read after frames have been run and drawn, since
            // they describe what was drawn.
            for (int i = 0; i < 3; ++i) {
                Engine::Frame(1.0f / 60);
                shot.Draw();
            }
            for (const OddPrice& p : kPrices) {
                GameObject* box = PageShop::Instance->gameObject()->FindChild(std::string("Pages/") + p.box);
                // Boxes of the page that is not open are skipped here and get their turn when the
                // loop opens their page.
                if (!box->activeInHierarchy()) continue;
                SCOPED_TRACE(p.box);
                GameObject* label = box->FindChild("btnBuy/Price");
                auto* text = label->GetComponent<UIText>();
                const std::string& shown = text->ShownText();
                EXPECT_TRUE(Utf8::Valid(shown)) << shown;
                // The loop variable is unsigned because bytes of multi-byte characters are 0x80
                // and up, and as signed chars they would fall below 0x20.
                for (unsigned char c : shown) EXPECT_GE(c, 0x20) << shown;
                EXPECT_NE(shown.find(p.shownHas), std::string::npos) << shown;
                const Rect r = label->GetComponent<UIRect>()->rect();
                // Half a pixel is allowed for rounding in the measured text.
                EXPECT_LE(text->ShownBlock().x, r.width + 0.5f) << shown;
                EXPECT_LE(text->ShownBlock().y, r.height + 0.5f) << shown;
                if (!std::string(p.shownHas).empty()) EXPECT_GT(text->ShownBlock().x, 0) << shown;
            }
        }
    // The stored price keeps everything readable: 9, one U+FFFD for C3, "(.9", one each for FF and
    // FE, then 9. The literal is split before the last 9 so that the digit does not join the hex
    // escape.
    EXPECT_EQ(Purchaser::LocalizedPrice("buy_10_goldenbanana"), "9\xEF\xBF\xBD(.9\xEF\xBF\xBD\xEF\xBF\xBD" "9");
    int reports = 0;
    for (const std::string& e : log->Errors())
        if (e.find("buy_10_goldenbanana") != std::string::npos) {
            ++reports;
            EXPECT_NE(e.find("UTF-8"), std::string::npos) << e;
            EXPECT_NE(e.find("odd_products.json"), std::string::npos) << e;
        }
    EXPECT_EQ(reports, 1);
    // The reverse check: an error that speaks of UTF-8 or of this list must name the broken
    // product, so odd but valid prices cause no such report.
    for (const std::string& e : log->Errors())
        if (e.find("UTF-8") != std::string::npos || e.find("odd_products.json") != std::string::npos)
            EXPECT_NE(e.find("buy_10_goldenbanana"), std::string::npos) << "only the broken price is reported: " << e;
}
}  // namespace
