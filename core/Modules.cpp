/*
 * Fills the global state from the store and gives access to the shop counters held by the
 * persistent manager. A StockProperty keeps no count of its own: each read or write looks the
 * manager up and goes to its catalogue. GetSaveData runs as one ordered pass, in which the
 * language code comes before the line table and the task lists come before their saved state.
 */
#include "core/Modules.h"

#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/data/Settings.h"
#include "progression/Achievements.h"
#include "services/AdMobManager.h"

namespace {
using Table = std::vector<UpgradeLevelItem>;

// Pairs the arrays by position, so entry 2 of the magnet table holds cost 1000 and 14 seconds. The
// array references make the compiler insist on six values in both.
Table Durations(const int (&costs)[6], const int (&effects)[6]) {
    Table t;
    for (int i = 0; i < 6; ++i) t.emplace_back(costs[i], effects[i]);
    return t;
}

DataManager* Manager(const char* property) {
    if (!DataManager::Instance)
        Log::Error(std::string("Modules.") + property + " used before the persistent manager exists");
    return DataManager::Instance;
}
}  // namespace

// upgrade_ decides which catalogue index_ belongs to, since the same number can stand for an item
// or for an upgrade.
StockProperty::operator int() const {
    const DataManager* dm = Manager(name_);
    if (!dm) return 0;
    return upgrade_ ? dm->LoadData_LevelItemUpgrade(static_cast<TypeItemUpgrade>(index_))
                    : dm->LoadData_TotalShopItem(static_cast<TypeItemBuy>(index_));
}

// Takes the new total, not a change. The += and -= operators read through the conversion above and
// then write here, so without a manager they log two error lines and change nothing.
StockProperty& StockProperty::operator=(int value) {
    if (DataManager* dm = Manager(name_)) {
        if (upgrade_) dm->Setdata_LevelItemUpgrade(static_cast<TypeItemUpgrade>(index_), value);
        else dm->Setdata_TotalShopItem(static_cast<TypeItemBuy>(index_), value);
    }
    return *this;
}

// The pointer leads to the live property, so a write through it reaches the manager's catalogue.
StockProperty* Modules::StockOf(TypeItemBuy type) {
    switch (type) {
    case TypeItemBuy::Magnet: return &totalMagnet;
    case TypeItemBuy::X2Banana: return &total2XBanana;
    case TypeItemBuy::Protect: return &totalProtect;
    case TypeItemBuy::Reborn: return &totalReborn;
    default: return nullptr;
    }
}

void Modules::BuildDurationTables() {
    const int powerUpCosts[6] = {0, 500, 1000, 2000, 5000, 10000};
    const int mountCosts[6] = {0, 1000, 3000, 7000, 12000, 18000};
    const int seconds[6] = {10, 12, 14, 16, 18, 20};
    const int shrinking[6] = {500, 450, 400, 350, 300, 250};
    listLevelMagnet = Durations(powerUpCosts, seconds);
    listLevel2XBanana = Durations(powerUpCosts, seconds);
    listLevelProtect = Durations(powerUpCosts, seconds);
    listLevelTransform = Durations(powerUpCosts, shrinking);
    listLevelBird = Durations(mountCosts, shrinking);
    listLevelRhino = Durations(mountCosts, seconds);
    listLevelCarpet = Durations(mountCosts, seconds);
    listLevelSkateboard = Durations(mountCosts, seconds);
}

void Modules::GetSaveData() {
    // The server address is a setting, which static initialisation cannot read yet.
    const std::string server = Settings::GetString("scoreServerBase");
    linkGetMoreGame = server + "Zumbora/GetMoreGame.php";
    linkPostFBScore = server + "Zumbora/PostFBScore.php";
    linkGetFBScore = server + "Zumbora/GetFBScore.php";
    linkGetFBScoreFriend = server + "Zumbora/GetFBScoreFriend.php";

    BuildDurationTables();
    // Must come before SetListTextFont, which builds the line table for this language.
    codeLanguage = SaveLoad::LoadCodeLanguage();
    totalCoin = SaveLoad::LoadTotalCoin();
    // This and the other stock and upgrade assignments go through StockProperty, so
    // DataManager::Instance must be set by now or the loaded counts are dropped.
    totalMagnet = SaveLoad::LoadTotalMagnet();
    total2XBanana = SaveLoad::LoadTotal2XBanana();
    totalProtect = SaveLoad::LoadTotalProtect();
    totalReborn = SaveLoad::LoadTotalReborn();
    // Bought upgrades survive a restart.
    levelMagnet = SaveLoad::LoadLevelMagnet();
    level2XBanana = SaveLoad::LoadLevel2XBanana();
    levelProtect = SaveLoad::LoadLevelProtect();
    levelRhino = SaveLoad::LoadLevelRhino();
    levelCarpet = SaveLoad::LoadLevelCarpet();
    levelSkateboard = SaveLoad::LoadLevelSkateboard();
    levelBird = SaveLoad::LoadLevelBird();
    expPlayer = SaveLoad::LoadExpPlayer();
    highScore = SaveLoad::LoadHighScore();
    dataLevel = SaveLoad::LoadLevelData();
    firstRecharge = SaveLoad::LoadFirstRecharge();
    firstTutorial = SaveLoad::LoadFirstTutorial();
    rateApp = SaveLoad::LoadRateApp();
    getFirstRecharge = SaveLoad::LoadGetFirstRecharge();
    luckyCharm = SaveLoad::LoadLuckyCharm();
    goldenBanana = SaveLoad::LoadGoldenBanana();
    removeAds = SaveLoad::LoadRemoveAds();
    megaSale = SaveLoad::LoadMegaSale();
    waterBounce = SaveLoad::LoadWaterBounce();
    airBounce = SaveLoad::LoadAirBounce();
    SetListTextFont();
    GetFlagLanguage();
    SaveLoad::LoadAudioSetting();
    Achievements::CreateListTask();
    Achievements::CreateListLevel();
    SaveLoad::LoadTaskState();
    // Walks the enum by number, which relies on TypeTask running from 0 without gaps.
    for (size_t i = 0; i < EnumCount<TypeTask>(); ++i) SaveLoad::LoadTaskCounter(static_cast<TypeTask>(i));
}

bool Modules::HaveInternet() { return Device::HasNetwork(); }

void Modules::CheckShowInterAd() { AdMobManager::showInterstitial(); }
