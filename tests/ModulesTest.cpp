/*
 * Checks how the game's global values are filled at start-up, saved and read back, with the
 * fixture's store standing for the player's save. Restart() plays a new start over the same store,
 * so a value survives it through the store and not through memory. Item stocks and most upgrade
 * levels are views onto the shop catalogue held by the persistent manager, so several tests change
 * one side and read the other. The device tests at the end need no fixture and work through
 * setting overrides and the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "FreshGame.h"
#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

using ModulesTest = FreshGame;

// Pins the values a player without a save begins with. The other tests here build on these, for
// example when they expect an untouched level to be still -1.
TEST_F(ModulesTest, FirstStartWithAnEmptyStoreGivesTheDefaults) {
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::highScore, 0);
    EXPECT_EQ(Modules::expPlayer, 0);
    EXPECT_EQ(Modules::soundSetting, 1);
    EXPECT_EQ(Modules::musicSetting, 1);
    for (bool flag : {Modules::firstRecharge, Modules::firstTutorial, Modules::rateApp, Modules::getFirstRecharge,
                      Modules::luckyCharm, Modules::goldenBanana, Modules::removeAds, Modules::megaSale,
                      Modules::waterBounce, Modules::airBounce})
        EXPECT_FALSE(flag);
    EXPECT_EQ(Modules::totalMagnet + Modules::total2XBanana + Modules::totalProtect + Modules::totalReborn, 0);

    ASSERT_EQ(Modules::dataLevel.size(), 72u);
    EXPECT_EQ(Modules::dataLevel[0], 0);
    // The first entry is 0 and 71 others are -1, which accounts for the whole list of 72.
    EXPECT_EQ(std::count(Modules::dataLevel.begin(), Modules::dataLevel.end(), -1), 71);

    // Collects the positions of the active tasks, so that the comparison fails on an extra active
    // task as well as on a missing one.
    std::vector<int> active;
    for (size_t i = 0; i < Achievements::listTask.size(); ++i)
        if (Achievements::listTask[i].stateTask == TaskDetail::kActive) active.push_back(static_cast<int>(i));
    EXPECT_EQ(active, (std::vector<int>{0, 9, 17, 38}));
    EXPECT_EQ(Achievements::maxCollectStar, 10);
    EXPECT_EQ(Achievements::maxCollectMagnet, 1);
    EXPECT_EQ(Achievements::maxRunMarathon, 500);
    EXPECT_EQ(Achievements::maxCollectRhino, 0);

    // English devices give "US", which the language list lacks: its first code is kept.
    EXPECT_EQ(Modules::codeLanguage, "EN");
    EXPECT_EQ(store->GetString("CodeLanguage"), "EN");
    // The code belongs under the one key above; this longer key must stay unwritten.
    EXPECT_FALSE(store->HasKey("CodeLanguagemh"));
    // Only the end of the address is compared, so the host may change without breaking the test.
    EXPECT_TRUE(Modules::linkGetMoreGame.ends_with("/Zumbora/GetMoreGame.php")) << Modules::linkGetMoreGame;
}

TEST_F(ModulesTest, DurationTablesFollowTheUpgradeLevels) {
    // One entry for each upgrade level from 0 to 5, growing by 2 seconds a level: level 3 gives 10
    // + 2 * 3 = 16.
    const std::vector<int> seconds{10, 12, 14, 16, 18, 20};
    auto effects = [](const std::vector<UpgradeLevelItem>& t) {
        std::vector<int> out;
        for (const auto& l : t) out.push_back(l.effectItem);
        return out;
    };
    for (const auto* table : {&Modules::listLevelMagnet, &Modules::listLevel2XBanana, &Modules::listLevelProtect,
                              &Modules::listLevelRhino, &Modules::listLevelCarpet, &Modules::listLevelSkateboard})
        EXPECT_EQ(effects(*table), seconds);
    // The bird's figures fall as its level rises, by 50 a step, unlike the durations above.
    EXPECT_EQ(effects(Modules::listLevelBird), (std::vector<int>{500, 450, 400, 350, 300, 250}));
    EXPECT_EQ(Modules::listLevelRhino[5].costItem, 18000);
    EXPECT_EQ(Modules::listLevelMagnet[5].costItem, 10000);

    // Built afresh on every load, not appended to.
    Restart();
    // Tables that were appended to would hold 12 entries after the second load.
    EXPECT_EQ(Modules::listLevelMagnet.size(), 6u);
}

// Two steps are checked apart. LoadCodeLanguage() turns the device's language into a code and
// stores it; the start-up then replaces a code the game does not offer. Czech gives HK first and
// ends as EN, while Vietnamese gives VN and keeps it.
TEST_F(ModulesTest, CodeLanguageComesFromTheDeviceOnceAndIsStored) {
    const struct { const char* device; const char* code; const char* settled; } cases[] = {
        {"Czech", "HK", "EN"}, {"English", "US", "EN"}, {"Klingon", "EN", "EN"}, {"Vietnamese", "VN", "VN"},
    };
    for (const auto& c : cases) {
        // A stored code wins over the device, so the one left by the previous case has to go
        // first.
        store->DeleteAll();
        Settings::Set("languageOverride", c.device);
        EXPECT_EQ(SaveLoad::LoadCodeLanguage(), c.code) << c.device;
        EXPECT_EQ(store->GetString("CodeLanguage"), c.code) << c.device;
        // The start-up then settles on a language the game offers, and stores that.
        Restart();
        EXPECT_EQ(Modules::codeLanguage, c.settled) << c.device;
        EXPECT_EQ(store->GetString("CodeLanguage"), c.settled) << c.device;
    }
    // Once stored, the device language no longer matters.
    Settings::Set("languageOverride", "Czech");
    // The last case left VN in the store. Had the device been asked again, Czech would have ended
    // as EN.
    Restart();
    EXPECT_EQ(Modules::codeLanguage, "VN");
}

TEST_F(ModulesTest, SavedValuesComeBackAfterARestart) {
    // The four stocks get different numbers, so two values saved under each other's key would show
    // up.
    Modules::totalCoin = 1500;
    Modules::expPlayer = 320;
    Modules::highScore = 4321;
    Modules::rateApp = true;
    Modules::airBounce = true;
    Modules::soundSetting = 0;
    Modules::totalMagnet = 4;
    Modules::total2XBanana = 3;
    Modules::totalProtect = 2;
    Modules::totalReborn = 1;
    Modules::levelRhino = 3;
    Modules::dataLevel[0] = 3;
    Modules::dataLevel[1] = 0;
    SaveLoad::SaveTotalCoin();
    SaveLoad::SaveExpPlayer();
    SaveLoad::SaveHighScore();
    SaveLoad::SaveRateApp();
    SaveLoad::SaveAirBounce();
    SaveLoad::SaveAudioSetting();
    SaveLoad::SaveTotalMagnet();
    SaveLoad::SaveTotal2XBanana();
    SaveLoad::SaveTotalProtect();
    SaveLoad::SaveTotalReborn();
    SaveLoad::SaveLevelRhino();
    SaveLoad::SaveLevelData(Modules::dataLevel);
    // This flag is stored as the text "1", while the day flags are stored as "true" or "false"; a
    // reader has to expect the right form.
    EXPECT_EQ(store->GetString("RateApp"), "1");

    // Values that only live in memory are lost with the process.
    Modules::totalCoin = Modules::expPlayer = Modules::highScore = -5;
    Modules::rateApp = Modules::airBounce = false;
    Restart();

    EXPECT_EQ(Modules::totalCoin, 1500);
    EXPECT_EQ(Modules::expPlayer, 320);
    EXPECT_EQ(Modules::highScore, 4321);
    EXPECT_TRUE(Modules::rateApp);
    EXPECT_TRUE(Modules::airBounce);
    // From here the untouched neighbours are checked too: values nobody saved have to come back at
    // their defaults.
    EXPECT_FALSE(Modules::luckyCharm);
    EXPECT_EQ(Modules::soundSetting, 0);
    EXPECT_EQ(Modules::musicSetting, 1);
    EXPECT_EQ(Modules::totalMagnet, 4);
    EXPECT_EQ(Modules::total2XBanana, 3);
    EXPECT_EQ(Modules::totalProtect, 2);
    EXPECT_EQ(Modules::totalReborn, 1);
    EXPECT_EQ(Modules::levelRhino, 3);
    EXPECT_EQ(Modules::levelMagnet, 0);
    EXPECT_EQ(Modules::dataLevel[0], 3);
    EXPECT_EQ(Modules::dataLevel[1], 0);
    EXPECT_EQ(Modules::dataLevel[2], -1);
}

TEST_F(ModulesTest, UpgradeLevelsKeepTheCatalogueStartUntilOneIsSaved) {
    // Entry 4 is the carpet. Nothing is stored for it yet, so loading must leave the catalogue's 2
    // in place instead of forcing 0.
    manager->shopModel.shop_Upgrades[4].levelCurent = 2;  // as if the asset started there
    Modules::GetSaveData();
    EXPECT_EQ(Modules::levelCarpet, 2);
    Modules::levelCarpet = 0;
    // A stored 0 is a real value and must not be taken for a missing one.
    SaveLoad::SaveLevelCarpet();
    Modules::GetSaveData();
    EXPECT_EQ(Modules::levelCarpet, 0);
}

TEST_F(ModulesTest, StockPropertiesReadAndWriteTheCatalogueByIndex) {
    Modules::totalProtect = 3;
    // A reference, so it shows the writes made further down without being fetched again.
    const auto& items = DataManager::Instance->shopModel.shop_Items;
    EXPECT_EQ(items[2].having, 3);
    for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(items[i].having, 0) << i;

    Modules::totalProtect += 2;
    // Assigning one property to another has to copy the number, here 3 + 2 = 5, into the magnet's
    // own entry and leave the two stocks separate.
    Modules::totalMagnet = Modules::totalProtect;
    EXPECT_EQ(items[0].having, 5);
    Modules::levelSkateboard = 4;
    EXPECT_EQ(DataManager::Instance->shopModel.shop_Upgrades[5].levelCurent, 4);
    // The bird is a plain field, not in the catalogue.
    Modules::levelBird = 2;
    EXPECT_EQ(Modules::levelBird, 2);
}

TEST_F(ModulesTest, StockPropertiesWithoutAManagerLogAndDoNothing) {
    // The assertion below confirms that destroying the manager also clears its Instance pointer,
    // which is the state this test needs.
    manager.reset();
    ASSERT_EQ(DataManager::Instance, nullptr);
    LogCapture log;
    // The write is dropped and the read gives 0, with a log line in place of a crash.
    Modules::totalReborn = 7;
    EXPECT_EQ(Modules::totalReborn, 0);
    EXPECT_TRUE(log.Contains("totalReborn used before the persistent manager exists"));
}

TEST_F(ModulesTest, PlayerLevelRewardsGoToTheItemOfTheSameName) {
    const struct { TypeRewardLevel reward; TypeItemBuy item; } cases[] = {
        {TypeRewardLevel::Magnet, TypeItemBuy::Magnet},     {TypeRewardLevel::Protect, TypeItemBuy::Protect},
        {TypeRewardLevel::X2Banana, TypeItemBuy::X2Banana}, {TypeRewardLevel::Reborn, TypeItemBuy::Reborn},
        {TypeRewardLevel::Banana, TypeItemBuy::Banana},
    };
    for (const auto& c : cases) EXPECT_EQ(ToTypeItemBuy(c.reward), c.item) << Name(c.reward);
    // A value outside the list yields no item at all, so callers have to check before they use the
    // result.
    EXPECT_EQ(ToTypeItemBuy(static_cast<TypeRewardLevel>(9)), std::nullopt);

    // Level 3 gives double bananas, value 2 here but 1 in the shop's list.
    const LevelMonkey& level3 = Achievements::listLevel[2];
    ASSERT_EQ(level3.typeReward, TypeRewardLevel::X2Banana);
    const TypeItemBuy item = *ToTypeItemBuy(level3.typeReward);
    // Adds to the stock already there: 0 + 5. Protect sits at index 2 of the catalogue, so a
    // reward passed on by its bare number could land there; its stock must stay 0.
    manager->Setdata_TotalShopItem(item, manager->LoadData_TotalShopItem(item) + level3.numberReward);
    EXPECT_EQ(Modules::total2XBanana, 5);
    EXPECT_EQ(Modules::totalProtect, 0);
}

// The code is put in the store before the restart, since the tables are built during start-up from
// what is found there.
TEST_F(ModulesTest, StartUpBuildsTheLanguageTablesOfTheStoredCode) {
    store->SetString("CodeLanguage", "VN");
    Restart();
    EXPECT_EQ(Modules::codeLanguage, "VN");
    ASSERT_FALSE(Modules::listTextFont.empty());
    EXPECT_EQ(Modules::listTextFont[0].textValue, "CHƠI");
    EXPECT_EQ(Modules::listFont.size(), 2u);
    EXPECT_EQ(Modules::listFlag.size(), 2u);
}

TEST(DeviceTest, OverridesReplaceTheDevice) {
    Settings::Set("networkOverride", "none");
    EXPECT_FALSE(Modules::HaveInternet());
    Settings::Set("networkOverride", "reachable");
    EXPECT_TRUE(Modules::HaveInternet());
    Settings::Set("networkOverride", "");
}

TEST(DeviceTest, SystemLanguageNamesTheLocaleOrNothing) {
    // An override would hide the environment, so it is cleared first.
    Settings::Set("languageOverride", "");
    const char* old = std::getenv("LANG");
    // Copied at once, because the pointer from getenv may no longer hold the old text after
    // setenv.
    const std::string saved = old ? old : "";
    const struct { const char* lang; const char* name; } cases[] = {
        {"cs_CZ.UTF-8", "Czech"}, {"en_GB.UTF-8", "English"}, {"pt_BR", "Portuguese"}, {"C", ""}, {"gd_GB", ""},
    };
    for (const auto& c : cases) {
        setenv("LANG", c.lang, 1);
        // LANGUAGE may take precedence over LANG in locale lookups, so it is removed to let the
        // case's own value count.
        unsetenv("LANGUAGE");
        EXPECT_EQ(Device::SystemLanguage(), c.name) << c.lang;
    }
    // An unset LANG is not the same as an empty one, so it is removed again if it was not there
    // before.
    if (old) setenv("LANG", saved.c_str(), 1);
    else unsetenv("LANG");
}
