/*
 * Checks the shop catalogue as it loads from its JSON asset and as the game then uses it. The
 * loading tests compare the asset with the catalogue built into the code, then damage a fresh copy
 * in one place at a time, and expect a message that names the spot along with a catalogue of full
 * size. The stock tests put an edited catalogue into the running game's manager and go through
 * Modules, whose values read and write that catalogue by position. List sizes and entry order are
 * therefore part of the contract.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FreshGame.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "shop/ShopModel.h"

namespace {
// Gives a null value if the asset cannot be read. Text that is not JSON makes parse throw, which
// fails the test that asked for it.
nlohmann::json ShippedAsset() {
    auto text = Resources::ReadText(ShopModel::kAsset);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

// Callers index these lists by enum value, so a short list would leave an item without an entry.
// These counts have to change together with the item types.
void ExpectFullSize(const ShopModel& m) {
    EXPECT_EQ(m.shop_Items.size(), 5u);
    EXPECT_EQ(m.shop_Upgrades.size(), 6u);
    EXPECT_EQ(m.shop_Packs.size(), 7u);
    EXPECT_EQ(m.shop_Specials.size(), 6u);
    for (const auto& u : m.shop_Upgrades) EXPECT_EQ(u.level_upgrade.size(), 6u);
}
}  // namespace

TEST(ShopModelTest, ShippedCatalogueLoadsCleanlyAndMatchesTheBuiltInOne) {
    LogCapture log;
    const ShopModel m = ShopModel::Load();
    // The streamed front() is evaluated only when the check has failed, that is, when the list has
    // an entry to show.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    ExpectFullSize(m);
    const ShopModel b = ShopModel::BuiltIn();
    for (size_t i = 0; i < m.shop_Items.size(); ++i) {
        // Position and type must agree in the shipped file, because the game looks entries up by
        // position.
        EXPECT_EQ(m.shop_Items[i].type, static_cast<TypeItemBuy>(i));
        EXPECT_EQ(m.shop_Items[i].name, b.shop_Items[i].name);
        EXPECT_EQ(m.shop_Items[i].price, b.shop_Items[i].price);
        EXPECT_EQ(m.shop_Items[i].having, 0);
    }
    for (size_t i = 0; i < m.shop_Upgrades.size(); ++i) {
        EXPECT_EQ(m.shop_Upgrades[i].type, static_cast<TypeItemUpgrade>(i));
        EXPECT_EQ(m.shop_Upgrades[i].Desc, b.shop_Upgrades[i].Desc);
        for (size_t l = 0; l < 6; ++l) {
            EXPECT_EQ(m.shop_Upgrades[i].level_upgrade[l].costItem, b.shop_Upgrades[i].level_upgrade[l].costItem);
            // The effect grows by 2 a level from 10: level 0 gives 10 and level 5 gives 20.
            EXPECT_EQ(m.shop_Upgrades[i].level_upgrade[l].effectItem, 10 + 2 * static_cast<int>(l));
        }
    }
    for (size_t i = 0; i < m.shop_Packs.size(); ++i) {
        EXPECT_EQ(m.shop_Packs[i].ValueClaim, b.shop_Packs[i].ValueClaim);
        EXPECT_EQ(m.shop_Packs[i].List_bonusItem.size(), b.shop_Packs[i].List_bonusItem.size());
    }
    for (size_t i = 0; i < m.shop_Specials.size(); ++i) EXPECT_EQ(m.shop_Specials[i].name, b.shop_Specials[i].name);
}

TEST(ShopModelTest, MalformedDataIsReportedAndFilledFromTheBuiltInCatalogue) {
    using Edit = void (*)(nlohmann::json&);
    // Each edit does one kind of damage to the parsed asset, and error is the text that must be
    // logged for it. "list short" erases index 3 twice, because after the first erase the last
    // entry has moved into that place, which leaves 3 of the 5.
    const struct { const char* what; Edit edit; const char* error; } cases[] = {
        {"list missing", [](nlohmann::json& j) { j.erase("shop_Upgrades"); }, "shop_Upgrades is missing"},
        {"list short", [](nlohmann::json& j) { j["shop_Items"].erase(3); j["shop_Items"].erase(3); },
         "shop_Items has 3 entries, expected 5"},
        {"list long", [](nlohmann::json& j) { j["shop_Specials"].push_back(j["shop_Specials"][0]); },
         "shop_Specials has 7 entries"},
        {"entry not an object", [](nlohmann::json& j) { j["shop_Packs"][2] = 5; }, "shop_Packs[2] must be an object"},
        {"wrong field kind", [](nlohmann::json& j) { j["shop_Items"][0]["price"] = "cheap"; },
         "shop_Items[0].price must be a whole number"},
        {"field missing", [](nlohmann::json& j) { j["shop_Items"][1].erase("having"); },
         "shop_Items[1].having is missing"},
        {"unknown type", [](nlohmann::json& j) { j["shop_Upgrades"][1]["type"] = "Jetpack"; },
         "shop_Upgrades[1].type must be one of Magnet, X2Banana"},
        {"levels short", [](nlohmann::json& j) { j["shop_Upgrades"][4]["level_upgrade"].erase(5); },
         "shop_Upgrades[4].level_upgrade has 5 levels, expected 6"},
        {"level out of range", [](nlohmann::json& j) { j["shop_Upgrades"][0]["levelCurent"] = 9; },
         "shop_Upgrades[0].levelCurent must be 0 to 5"},
        {"negative stock", [](nlohmann::json& j) { j["shop_Items"][2]["having"] = -4; },
         "shop_Items[2].having is negative"},
        {"misspelt key (a warning)", [](nlohmann::json& j) { j["shop_Items"][1]["Descr"] = "x"; },
         "shop_Items[1]: unknown key 'Descr' (ignored; did you mean 'Desc'?)"},
    };
    const ShopModel builtIn = ShopModel::BuiltIn();
    for (const auto& c : cases) {
        // Starts again from the asset for each case, so the damage from one edit does not carry
        // over to the next.
        nlohmann::json j = ShippedAsset();
        c.edit(j);
        LogCapture log;
        const ShopModel m = ShopModel::FromJson(j.dump(), "Data/shop.json");
        // Looks through the log as a whole instead of the errors alone, because the misspelt key
        // is a warning and not an error.
        EXPECT_TRUE(log.Contains(c.error)) << c.what << ": " << (log.Errors().empty() ? "" : log.Errors().front());
        EXPECT_TRUE(log.Contains("Data/shop.json")) << c.what;
        ExpectFullSize(m);
        // These checks run for all the cases, though each matters most for the one that damages
        // its field. The price "cheap" has to come back as the built-in price, and the dropped
        // sixth upgrade level as its cost of 18000.
        EXPECT_EQ(m.shop_Items[0].price, builtIn.shop_Items[0].price) << c.what;
        EXPECT_EQ(m.shop_Items[4].name, builtIn.shop_Items[4].name) << c.what;
        EXPECT_EQ(m.shop_Upgrades[4].level_upgrade[5].costItem, 18000) << c.what;
        EXPECT_GE(m.shop_Items[2].having, 0) << c.what;
        // An out-of-range level of 9 becomes 0 and is not clamped to 5, which would hand the
        // player a full upgrade.
        EXPECT_EQ(m.shop_Upgrades[0].levelCurent, 0) << c.what;
    }
}

TEST(ShopModelTest, UnreadableAssetGivesTheBuiltInCatalogue) {
    LogCapture log;
    // Text that does not parse and a file that is not there both end in the complete built-in
    // catalogue, with the asset's path in the log.
    ExpectFullSize(ShopModel::FromJson("{ not json", "Data/shop.json"));
    EXPECT_TRUE(log.Contains("Data/shop.json: not a JSON object"));
    ExpectFullSize(ShopModel::Load("Data/no-such-shop.json"));
    EXPECT_TRUE(log.Contains("Data/no-such-shop.json"));
}

using ShopStockTest = FreshGame;

TEST_F(ShopStockTest, EntriesAreFoundByIndexNotByType) {
    nlohmann::json j = ShippedAsset();
    auto& ups = j["shop_Upgrades"];
    // With six entries, index 3 now holds what was at index 2. Types and positions no longer
    // agree, which shows which of the two the lookup uses.
    std::reverse(ups.begin(), ups.end());  // entry 3 now says "Protect"
    // Stores its own index in each entry, so the level read back tells which position was looked
    // up.
    for (int i = 0; i < 6; ++i) ups[i]["levelCurent"] = i;
    manager->shopModel = ShopModel::FromJson(j.dump(), "shuffled");
    EXPECT_EQ(manager->shopModel.shop_Upgrades[3].type, TypeItemUpgrade::Protect);
    // Rhino reads position 3, although the entry there now says Protect. A lookup by type would
    // find the rhino entry at position 2 and give 2.
    EXPECT_EQ(Modules::levelRhino, 3);
    EXPECT_EQ(Modules::levelMagnet, 0);
    EXPECT_EQ(Modules::levelSkateboard, 5);
}

TEST_F(ShopStockTest, AnIndexOutsideTheListIsAnErrorLine) {
    // Leaves positions 0 and 1, so the reborn item at position 3 has no entry.
    manager->shopModel.shop_Items.resize(2);  // a catalogue edited at run time
    LogCapture log;
    // A write to the missing entry is dropped and logged, and the read below gives 0 rather than
    // the 4 assigned here.
    Modules::totalReborn = 4;
    EXPECT_EQ(Modules::totalReborn, 0);
    // Six upgrades take positions 0 to 5, so 6 is the first one past the end, and -1 below tests
    // the other side.
    EXPECT_EQ(manager->LoadData_LevelItemUpgrade(static_cast<TypeItemUpgrade>(6)), 0);
    manager->Setdata_LevelItemUpgrade(static_cast<TypeItemUpgrade>(-1), 2);
    // One error for each access: the reborn write, the reborn read, the upgrade read at 6 and the
    // upgrade write at -1.
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_TRUE(log.Contains("shop_Items has no entry 3"));
}
