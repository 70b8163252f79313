/*
 * Turns game state into stored text and back. Protected records and the plain language code go
 * through SaveLoadData, while dates, day flags and direct integers go straight to the device
 * store. Shared helpers parse numbers, flags and lists, and replace bad values with defaults. Most
 * saves take the current value from Modules, the shop catalogue or the task list, so the memory
 * must be changed before the save is called. Most loads hand the value to the caller, but the
 * audio and task loads assign it themselves.
 */
#include "persistence/SaveLoad.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <functional>

#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "progression/Achievements.h"
#include "shop/ShopModel.h"

namespace {
// Tasks that show on a first start: the first step of collecting stars, passing
// levels, starting magnets and running.
const int kFirstActiveTasks[] = {0, 9, 17, 38};

// The whole text must be one int: "-1" passes, while "12a", " 5", "+5" and numbers too large for
// int give nothing. from_chars ignores regional settings, so the result is the same on every
// device.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// The final true asks for a protected record; loads must pass the same flag.
void SaveInt(const std::string& key, int value) { SaveLoadData::SaveData(key, std::to_string(value), true); }

// The stored number, or `fallback` when absent, tampered, not a number or outside [lo, hi].
int LoadInt(const std::string& key, int fallback, int lo = INT_MIN, int hi = INT_MAX) {
    const std::string text = SaveLoadData::LoadData(key, true);
    // An absent record is normal on a first start, so it takes the fallback without an error line.
    if (text.empty()) return fallback;
    std::optional<int> v = ParseInt(text);
    // Without limits from the caller, lo and hi are the ends of int, so whatever parsed is
    // accepted.
    if (v && *v >= lo && *v <= hi) return *v;
    Log::Error("save record '" + key + "': '" + text + "' is not a valid number" +
               (lo != INT_MIN ? " from " + std::to_string(lo) + " to " + std::to_string(hi) : std::string()) +
               "; using " + std::to_string(fallback));
    return fallback;
}

void SaveFlag(const std::string& key, bool value) { SaveLoadData::SaveData(key, value ? "1" : "0", true); }

// An absent record reads false silently; a text such as "2" also reads false but is logged.
bool LoadFlag(const std::string& key) {
    const std::string text = SaveLoadData::LoadData(key, true);
    if (!text.empty() && text != "0" && text != "1")
        Log::Error("save record '" + key + "': '" + text + "' is not a flag; using false");
    return text == "1";
}

// {0, -1, -1} becomes "0;-1;-1". An empty list becomes an empty text, which the loaders treat as
// an absent record.
std::string Join(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ';';
        out += std::to_string(values[i]);
    }
    return out;
}

// Splits a stored list. A piece that is not a number in [lo, hi] takes defaultAt(its
// position); one error line tells how many did.
std::vector<int> ParseList(const std::string& key, const std::string& text, int lo, int hi,
                           const std::function<int(size_t)>& defaultAt) {
    // With limits -1 to 3 and level defaults, "0;x;2" gives {0, -1, 2} and reports 'x' at 1. Bad
    // pieces are replaced, not skipped, because the position in the list tells which level or task
    // a value belongs to.
    std::vector<int> out;
    size_t bad = 0;
    std::string firstBad;
    size_t start = 0;
    while (true) {
        const size_t sep = text.find(';', start);
        // Without a further separator the piece runs to the end of the text. An empty piece still
        // counts as an entry: "3;" gives 3 and then the default for position 1.
        const std::string_view piece = std::string_view(text).substr(start, sep == std::string::npos ? sep : sep - start);
        std::optional<int> v = ParseInt(piece);
        if (!v || *v < lo || *v > hi) {
            if (bad++ == 0) firstBad = "'" + std::string(piece) + "' at " + std::to_string(out.size());
            // The value is not pushed yet, so out.size() is this piece's own position.
            v = defaultAt(out.size());
        }
        out.push_back(*v);
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    if (bad)
        Log::Error("save record '" + key + "': " + std::to_string(bad) + " entries are not numbers from " +
                   std::to_string(lo) + " to " + std::to_string(hi) + " (first " + firstBad +
                   "); they load as their defaults");
    return out;
}

// The first level starts at 0 and the others at -1.
int DefaultLevelState(size_t level) { return level == 0 ? 0 : -1; }

int DefaultTaskState(size_t task) {
    // For example, task 9 starts active and task 10 hidden.
    for (int i : kFirstActiveTasks)
        if (static_cast<size_t>(i) == task) return TaskDetail::kActive;
    return TaskDetail::kHidden;
}

// The enum's name is part of the stored key: if Name gave another text, the saved level would no
// longer be found and would load as absent.
std::string UpgradeKey(TypeItemUpgrade type) { return "Level" + std::string(Name(type)); }
}  // namespace

// In these pairs the save and the load must use the same key text, and the load leaves it to the
// caller to put the result into Modules. An absent number loads as 0.
void SaveLoad::SaveTotalCoin() { SaveInt("TotalCoin", Modules::totalCoin); }
int SaveLoad::LoadTotalCoin() { return LoadInt("TotalCoin", 0); }
void SaveLoad::SaveTotalMagnet() { SaveInt("TotalMagnet", Modules::totalMagnet); }
int SaveLoad::LoadTotalMagnet() { return LoadInt("TotalMagnet", 0); }
void SaveLoad::SaveTotal2XBanana() { SaveInt("Total2XBanana", Modules::total2XBanana); }
int SaveLoad::LoadTotal2XBanana() { return LoadInt("Total2XBanana", 0); }
void SaveLoad::SaveTotalProtect() { SaveInt("TotalProtect", Modules::totalProtect); }
int SaveLoad::LoadTotalProtect() { return LoadInt("TotalProtect", 0); }
void SaveLoad::SaveTotalReborn() { SaveInt("TotalReborn", Modules::totalReborn); }
int SaveLoad::LoadTotalReborn() { return LoadInt("TotalReborn", 0); }
void SaveLoad::SaveExpPlayer() { SaveInt("ExpPlayer", Modules::expPlayer); }
int SaveLoad::LoadExpPlayer() { return LoadInt("ExpPlayer", 0); }
void SaveLoad::SaveHighScore() { SaveInt("HighScore", Modules::highScore); }
int SaveLoad::LoadHighScore() { return LoadInt("HighScore", 0); }

// The flag records follow the same pattern, with false as the default of each.
void SaveLoad::SaveFirstTutorial() { SaveFlag("Tutorial", Modules::firstTutorial); }
bool SaveLoad::LoadFirstTutorial() { return LoadFlag("Tutorial"); }
void SaveLoad::SaveRateApp() { SaveFlag("RateApp", Modules::rateApp); }
bool SaveLoad::LoadRateApp() { return LoadFlag("RateApp"); }
// Saves the totals held in Modules, not the `having` counters of the catalogue.
void SaveLoad::SaveTotalItem(TypeItemBuy type) {
    switch (type) {
    case TypeItemBuy::Magnet: SaveTotalMagnet(); break;
    case TypeItemBuy::X2Banana: SaveTotal2XBanana(); break;
    case TypeItemBuy::Protect: SaveTotalProtect(); break;
    case TypeItemBuy::Reborn: SaveTotalReborn(); break;
    default: break;
    }
}

void SaveLoad::SaveFirstRecharge() { SaveFlag("FirstRecharge", Modules::firstRecharge); }
bool SaveLoad::LoadFirstRecharge() { return LoadFlag("FirstRecharge"); }
void SaveLoad::SaveGetFirstRecharge() { SaveFlag("GetFirstRecharge", Modules::getFirstRecharge); }
bool SaveLoad::LoadGetFirstRecharge() { return LoadFlag("GetFirstRecharge"); }
void SaveLoad::SaveLuckyCharm() { SaveFlag("LuckyCharm", Modules::luckyCharm); }
bool SaveLoad::LoadLuckyCharm() { return LoadFlag("LuckyCharm"); }
void SaveLoad::SaveGoldenBanana() { SaveFlag("GoldenBanana", Modules::goldenBanana); }
bool SaveLoad::LoadGoldenBanana() { return LoadFlag("GoldenBanana"); }
void SaveLoad::SaveRemoveAds() { SaveFlag("RemoveAds", Modules::removeAds); }
bool SaveLoad::LoadRemoveAds() { return LoadFlag("RemoveAds"); }
void SaveLoad::SaveMegaSale() { SaveFlag("MegaSale", Modules::megaSale); }
bool SaveLoad::LoadMegaSale() { return LoadFlag("MegaSale"); }
void SaveLoad::SaveWaterBounce() { SaveFlag("WaterBounce", Modules::waterBounce); }
bool SaveLoad::LoadWaterBounce() { return LoadFlag("WaterBounce"); }
void SaveLoad::SaveAirBounce() { SaveFlag("AirBounce", Modules::airBounce); }
bool SaveLoad::LoadAirBounce() { return LoadFlag("AirBounce"); }

void SaveLoad::SaveLevelItemUpgrade(TypeItemUpgrade type) {
    // The level lives in the manager's catalogue. Saving without it would replace a bought level
    // with a made-up number, so the stored record is left alone.
    if (!DataManager::Instance) {
        Log::Error("SaveLoad: " + UpgradeKey(type) + " not saved: the persistent manager does not exist");
        return;
    }
    SaveInt(UpgradeKey(type), DataManager::Instance->LoadData_LevelItemUpgrade(type));
}
int SaveLoad::LoadLevelItemUpgrade(TypeItemUpgrade type) {
    // Until a level is bought and saved, the catalogue's starting level stands.
    const int start = DataManager::Instance ? DataManager::Instance->LoadData_LevelItemUpgrade(type) : 0;
    // With a catalogue level of 1, a stored "3" loads as 3 and a stored "9" loads as 1. Without a
    // manager the fallback is 0.
    return LoadInt(UpgradeKey(type), start, 0, ShopModel::kMaxUpgradeLevel);
}
// This level is kept in Modules, not in the catalogue, so it needs no manager and falls back to 0.
void SaveLoad::SaveLevelBird() { SaveInt("LevelBird", Modules::levelBird); }
int SaveLoad::LoadLevelBird() { return LoadInt("LevelBird", 0, 0, ShopModel::kMaxUpgradeLevel); }

void SaveLoad::SaveLevelData(const std::vector<int>& listData) {
    SaveLoadData::SaveData("LevelData", Join(listData), true);
}

std::vector<int> SaveLoad::LoadLevelData() {
    // A negative count is raised to 0 first; cast directly to size_t it would become a huge
    // length.
    const size_t total = static_cast<size_t>(std::max(Modules::totalLevel, 0));
    const std::string text = SaveLoadData::LoadData("LevelData", true);
    std::vector<int> list;
    if (text.empty()) {
        for (size_t i = 0; i < total; ++i) list.push_back(DefaultLevelState(i));
        return list;
    }
    list = ParseList("LevelData", text, -1, 3, DefaultLevelState);
    // Fits the record to the current number of levels: with four levels, "3;0" becomes {3, 0, -1,
    // -1}, and entries past the fourth are dropped. Padding with -1 matches the defaults, because
    // parsing gives at least one entry and position 0 is therefore filled.
    list.resize(total, -1);
    return list;
}

void SaveLoad::SaveAudioSetting() {
    SaveInt("SoundSetting", Modules::soundSetting);
    SaveInt("MusicSetting", Modules::musicSetting);
}

void SaveLoad::LoadAudioSetting() {
    // Both settings start at 1 when nothing valid is stored.
    Modules::soundSetting = LoadInt("SoundSetting", 1, 0, 1);
    Modules::musicSetting = LoadInt("MusicSetting", 1, 0, 1);
}

std::string SaveLoad::ToCountryCode(const std::string& language) {
    auto it = COUTRY_CODES.find(language);
    return it == COUTRY_CODES.end() ? "EN" : it->second;
}

std::string SaveLoad::LoadCodeLanguage() {
    std::string code = SaveLoadData::LoadData("CodeLanguage", false);
    if (code.empty()) {
        code = ToCountryCode(Device::SystemLanguage());
        // SaveCodeLanguage writes what Modules holds, so the code must be assigned before that
        // call. When a code is already stored, Modules is not touched and the caller gets only the
        // return value.
        Modules::codeLanguage = code;
        SaveCodeLanguage();
    }
    return code;
}

// The false makes this a plain record, so LoadCodeLanguage reads it with false as well.
void SaveLoad::SaveCodeLanguage() { SaveLoadData::SaveData("CodeLanguage", Modules::codeLanguage, false); }

// States are stored by position alone, with no task identifier. Putting a new task in the middle
// of listTask would shift the saved states of the tasks after it; adding one at the end keeps them
// in place.
void SaveLoad::SaveTaskState() {
    std::vector<int> states;
    states.reserve(Achievements::listTask.size());
    for (const TaskDetail& t : Achievements::listTask) states.push_back(t.stateTask);
    SaveLoadData::SaveData("TaskData", Join(states), true);
}

void SaveLoad::LoadTaskState() {
    const std::string text = SaveLoadData::LoadData("TaskData", true);
    std::vector<int> states;
    if (text.empty()) {
        for (size_t i = 0; i < static_cast<size_t>(Achievements::totalTask); ++i) states.push_back(DefaultTaskState(i));
    } else {
        states = ParseList("TaskData", text, TaskDetail::kHidden, TaskDetail::kRewarded, DefaultTaskState);
    }
    auto& tasks = Achievements::listTask;
    // Stops at the shorter of the two lists: surplus stored states are ignored, and tasks beyond
    // the stored ones keep the state they already have.
    for (size_t i = 0; i < states.size() && i < tasks.size(); ++i) tasks[i].stateTask = states[i];
}

void SaveLoad::SaveTaskCounter(TypeTask kind) {
    const Achievements::CounterFields c = Achievements::Counter(kind);
    // A kind without a counter has a null num and saves nothing.
    if (c.num) SaveInt(std::string(Name(kind)), *c.num);
}

void SaveLoad::LoadTaskCounter(TypeTask kind) {
    const Achievements::CounterFields c = Achievements::Counter(kind);
    if (!c.num) return;
    // Kinds not marked as stored keep the count they have in memory.
    if (c.stored) *c.num = LoadInt(std::string(Name(kind)), 0);
    if (!c.max) return;
    // The target comes from the kind's active task, so the task states must be loaded before this.
    // A stored "12" with an active task that needs 50 gives 12 of 50; with no active task the old
    // target stays.
    if (const TaskDetail* active = Achievements::FirstTask(kind, TaskDetail::kActive)) *c.max = active->numberNeed;
}

void SaveLoad::SaveDate(const std::string& key, std::chrono::system_clock::time_point when) {
    // The text holds whole seconds of local time, so any fraction of `when` is lost.
    Store::Get().SetString(key, DateText::Format(when));
}

std::optional<std::chrono::system_clock::time_point> SaveLoad::LoadDate(const std::string& key) {
    const std::string text = Store::Get().GetString(key, "");
    // An absent date gives none without an error line; only a text that fails to parse is logged.
    if (text.empty()) return std::nullopt;
    auto when = DateText::Parse(text);
    if (!when) Log::Error("store entry '" + key + "': '" + text + "' is not a date (YYYY-MM-DD HH:MM:SS); counting it as now");
    return when;
}

void SaveLoad::SaveDayFlag(const std::string& key, bool value) {
    // Day flags are stored as words, unlike the "1" and "0" of the protected flags, so the two
    // kinds of loader cannot read each other's entries.
    Store::Get().SetString(key, value ? SaveID::True : SaveID::False);
}

int SaveLoad::LoadDirectInt(const std::string& key, int fallback, int lo, int hi) {
    const KeyValueStore& store = Store::Get();
    // Checked first so that a missing entry takes the fallback silently instead of being reported
    // below as a non-number.
    if (!store.HasKey(key)) return fallback;
    // A string where an integer belongs reads the fallback whichever fallback is asked.
    const bool isInt = store.GetInt(key, INT_MIN) != INT_MIN || store.GetInt(key, INT_MAX) != INT_MAX;
    // Two probes are needed because either extreme could be the stored value itself: a stored
    // INT_MIN equals the first fallback but differs from the second, so it still counts as an
    // integer.
    const int v = store.GetInt(key, fallback);
    if (isInt && v >= lo && v <= hi) return v;
    // A number out of range is shown as read, and an entry of another type as its text in quotes,
    // so the log tells the two cases apart.
    Log::Error("store entry '" + key + "': " +
               (isInt ? std::to_string(v) : "'" + store.GetString(key) + "'") + " is not a number from " +
               std::to_string(lo) + " to " + std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
}

// Only the exact text "true" counts; an absent entry or any other text reads false, with no error
// line.
bool SaveLoad::LoadDayFlag(const std::string& key) { return Store::Get().GetString(key, "") == SaveID::True; }
