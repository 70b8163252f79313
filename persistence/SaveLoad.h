#pragma once
// Save and load of every stored record of the game state and the task tables.
//
// Protected records go through SaveLoadData with a scrambled copy; a record that is
// absent or fails its check loads as its default. A protected record that passes its
// check but is not a valid number (only other software can write one) also loads as
// its default, with an error line naming the key. Loads only return or assign: the
// in-memory state is the live copy and each changer saves at once.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"

// Keys and texts of the entries written straight into the device store.
struct SaveID {
    static constexpr const char* True = "true";
    static constexpr const char* False = "false";
    static constexpr const char* FirstOpenAppOnDay = "FirstOpenAppOnDay";
    static constexpr const char* Day_1 = "Day_1";
    static constexpr const char* Day_2 = "Day_2";
    static constexpr const char* Day_3 = "Day_3";
    static constexpr const char* Day_4 = "Day_4";
    static constexpr const char* Day_5 = "Day_5";
    static constexpr const char* Day_6 = "Day_6";
    static constexpr const char* Day_7 = "Day_7";
    static constexpr const char* NumberReward = "NumberReward";
    static constexpr const char* Reward = "Rewarded";
    static constexpr const char* LastDayReward = "LastdayReward";
    // When the last new-day bonus was granted: a clock set back before that day grants nothing.
    static constexpr const char* LastDayRewardTime = "LastdayRewardTime";
    static constexpr const char* TimeOpenGame = "TimeOpenGame";
    static constexpr const char* TimeQuitGame = "TimeQuitGame";
    static constexpr const char* TimeSpinCD = "TimeSpinCD";
    static constexpr const char* TimeQuitSpin = "TimeQuitSpin";
    static constexpr const char* FreeSpin = "FreeSpin";
    static constexpr const char* NumberSpin = "NumberSpin";
    static constexpr const char* SpecialSaled = "SpecialSale";
    static constexpr const char* TimeSpecialCDQuitGame = "TimeSpecialCDQuitGame";
    static constexpr const char* TotalStarAchiment = "TotalStarAchiment";
    static constexpr const char* TimeOnDay = "TimeOnDay";
    static constexpr const char* NumberTimeUserPlayOnDay = "NumberTimeUserPlayOnDay";
};

class SaveLoad {
public:
    static void SaveTotalCoin();
    static int LoadTotalCoin();
    static void SaveTotalMagnet();
    static int LoadTotalMagnet();
    static void SaveTotal2XBanana();
    static int LoadTotal2XBanana();
    static void SaveTotalProtect();
    static int LoadTotalProtect();
    static void SaveTotalReborn();
    static int LoadTotalReborn();
    // The stock total of a play-screen item (magnet, double bananas, shield, revival); others save nothing.
    static void SaveTotalItem(TypeItemBuy type);
    static void SaveExpPlayer();
    static int LoadExpPlayer();
    static void SaveHighScore();
    static int LoadHighScore();

    static void SaveFirstTutorial();
    static bool LoadFirstTutorial();
    static void SaveRateApp();
    static bool LoadRateApp();
    static void SaveFirstRecharge();
    static bool LoadFirstRecharge();
    static void SaveGetFirstRecharge();
    static bool LoadGetFirstRecharge();
    static void SaveLuckyCharm();
    static bool LoadLuckyCharm();
    static void SaveGoldenBanana();
    static bool LoadGoldenBanana();
    static void SaveRemoveAds();
    static bool LoadRemoveAds();
    static void SaveMegaSale();
    static bool LoadMegaSale();
    static void SaveWaterBounce();
    static bool LoadWaterBounce();
    static void SaveAirBounce();
    static bool LoadAirBounce();

    // Upgrade levels, "Level" + the TypeItemUpgrade name. Whoever raises a level saves
    // it; GetSaveData restores them. With no valid stored level (absent, or outside
    // 0 to 5) the load gives the catalogue's current level.
    static void SaveLevelItemUpgrade(TypeItemUpgrade type);
    static int LoadLevelItemUpgrade(TypeItemUpgrade type);
    static void SaveLevelMagnet() { SaveLevelItemUpgrade(TypeItemUpgrade::Magnet); }
    static int LoadLevelMagnet() { return LoadLevelItemUpgrade(TypeItemUpgrade::Magnet); }
    static void SaveLevel2XBanana() { SaveLevelItemUpgrade(TypeItemUpgrade::X2Banana); }
    static int LoadLevel2XBanana() { return LoadLevelItemUpgrade(TypeItemUpgrade::X2Banana); }
    static void SaveLevelProtect() { SaveLevelItemUpgrade(TypeItemUpgrade::Protect); }
    static int LoadLevelProtect() { return LoadLevelItemUpgrade(TypeItemUpgrade::Protect); }
    static void SaveLevelRhino() { SaveLevelItemUpgrade(TypeItemUpgrade::Rhino); }
    static int LoadLevelRhino() { return LoadLevelItemUpgrade(TypeItemUpgrade::Rhino); }
    static void SaveLevelCarpet() { SaveLevelItemUpgrade(TypeItemUpgrade::Carpet); }
    static int LoadLevelCarpet() { return LoadLevelItemUpgrade(TypeItemUpgrade::Carpet); }
    static void SaveLevelSkateboard() { SaveLevelItemUpgrade(TypeItemUpgrade::Skateboard); }
    static int LoadLevelSkateboard() { return LoadLevelItemUpgrade(TypeItemUpgrade::Skateboard); }
    static void SaveLevelBird();
    static int LoadLevelBird();

    // "LevelData": one entry per campaign level, always exactly Modules::totalLevel long
    // on load. A piece that is not a star count (-1 to 3) loads as that level's default.
    static void SaveLevelData(const std::vector<int>& listData);
    static std::vector<int> LoadLevelData();

    static void SaveAudioSetting();
    static void LoadAudioSetting();  // assigns Modules::soundSetting and musicSetting

    // Device language name -> language code; any other name gives "EN".
    static inline const std::map<std::string, std::string> COUTRY_CODES{
        {"Afrikaans", "ZA"}, {"Arabic", "SA"}, {"Basque", "US"}, {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
        {"Catalan", "ES"}, {"Chinese", "CN"}, {"Czech", "HK"}, {"Danish", "DK"}, {"Dutch", "BE"},
        {"English", "US"}, {"Estonian", "EE"}, {"Faroese", "FU"}, {"Finnish", "FI"}, {"French", "FR"},
        {"German", "DE"}, {"Greek", "JR"}, {"Hebrew", "IL"}, {"Hungarian", "HU"}, {"Icelandic", "IS"},
        {"Indonesian", "ID"}, {"Italian", "IT"}, {"Japanese", "JP"}, {"Korean", "KR"}, {"Latvian", "LV"},
        {"Lithuanian", "LT"}, {"Norwegian", "NO"}, {"Polish", "PL"}, {"Portuguese", "PT"}, {"Romanian", "RO"},
        {"Russian", "RU"}, {"Serbo-Croatian", "SP"}, {"Slovak", "SK"}, {"Slovenian", "SI"}, {"Spanish", "ES"},
        {"Swedish", "SE"}, {"Thai", "TH"}, {"Turkish", "TR"}, {"Ukrainian", "UA"}, {"Vietnamese", "VN"},
        {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"},
    };
    static std::string ToCountryCode(const std::string& language);
    // The stored code; on first use the device language's code, which is stored at once.
    static std::string LoadCodeLanguage();
    static void SaveCodeLanguage();

    // "TaskData": the state of every task, in list order. A missing or bad piece
    // leaves its task at the default state list's entry.
    static void SaveTaskState();
    static void LoadTaskState();

    // Task counters under the TypeTask name. Loading restores the counter (not for the
    // run kinds, which start from 0 in each process) and the active task's target.
    static void SaveTaskCounter(TypeTask kind);
    static void LoadTaskCounter(TypeTask kind);
    static void SaveCollectStar() { SaveTaskCounter(TypeTask::CollectStar); }
    static void LoadCollectStar() { LoadTaskCounter(TypeTask::CollectStar); }
    static void SavePassLevel() { SaveTaskCounter(TypeTask::PassLevel); }
    static void LoadPassLevel() { LoadTaskCounter(TypeTask::PassLevel); }
    static void SaveCollectMagnet() { SaveTaskCounter(TypeTask::CollectMagnet); }
    static void LoadCollectMagnet() { LoadTaskCounter(TypeTask::CollectMagnet); }
    static void SaveCollectProtect() { SaveTaskCounter(TypeTask::CollectProtect); }
    static void LoadCollectProtect() { LoadTaskCounter(TypeTask::CollectProtect); }
    static void SaveCollect2XBanana() { SaveTaskCounter(TypeTask::Collect2XBanana); }
    static void LoadCollect2XBanana() { LoadTaskCounter(TypeTask::Collect2XBanana); }
    static void SaveRunMarathon() { SaveTaskCounter(TypeTask::RunMarathon); }
    static void LoadRunMarathon() { LoadTaskCounter(TypeTask::RunMarathon); }
    static void SaveCollectFlying() { SaveTaskCounter(TypeTask::CollectFlying); }
    static void LoadCollectFlying() { LoadTaskCounter(TypeTask::CollectFlying); }
    static void SaveRunFlying() { SaveTaskCounter(TypeTask::RunFlying); }
    static void LoadRunFlying() { LoadTaskCounter(TypeTask::RunFlying); }
    static void SaveCollectSkateboard() { SaveTaskCounter(TypeTask::CollectSkateboard); }
    static void LoadCollectSkateboard() { LoadTaskCounter(TypeTask::CollectSkateboard); }
    static void SaveRunSkateboard() { SaveTaskCounter(TypeTask::RunSkateboard); }
    static void LoadRunSkateboard() { LoadTaskCounter(TypeTask::RunSkateboard); }
    static void SaveCollectRhino() { SaveTaskCounter(TypeTask::CollectRhino); }
    static void LoadCollectRhino() { LoadTaskCounter(TypeTask::CollectRhino); }
    static void SaveRunRhino() { SaveTaskCounter(TypeTask::RunRhino); }
    static void LoadRunRhino() { LoadTaskCounter(TypeTask::RunRhino); }
    static void SaveCollectStupidBird() { SaveTaskCounter(TypeTask::CollectStupidBird); }
    static void LoadCollectStupidBird() { LoadTaskCounter(TypeTask::CollectStupidBird); }
    static void SaveRunStupidBird() { SaveTaskCounter(TypeTask::RunStupidBird); }
    static void LoadRunStupidBird() { LoadTaskCounter(TypeTask::RunStupidBird); }

    // Direct entries (no scrambled copy, no flush of their own).
    // A date that is absent or no longer parses reads as none (the latter with an
    // error line); readers count none as "now", so no time has passed.
    static void SaveDate(const std::string& key, std::chrono::system_clock::time_point when);
    static std::optional<std::chrono::system_clock::time_point> LoadDate(const std::string& key);
    static void SaveDayFlag(const std::string& key, bool value);  // "true" / "false"
    // A direct integer entry: `fallback` when absent; also when it is not an integer or
    // lies outside [lo, hi], with an error line naming the key.
    static int LoadDirectInt(const std::string& key, int fallback, int lo, int hi);
    static bool LoadDayFlag(const std::string& key);
};
