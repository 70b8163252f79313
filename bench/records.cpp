// Start-up load of the whole save game (goal: 2 ms or less), from a store that holds
// every record a long-played game has.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/data/Settings.h"
#include "platform/store/SqliteStore.h"
#include "progression/Achievements.h"

namespace {
namespace fs = std::filesystem;

// Writes every game-state and task record with non-default values.
void Populate(DataManager& manager) {
    // The manager's Awake is not called here, so the instance is set by hand. It points at the
    // caller's local, and the caller has to clear it.
    DataManager::Instance = &manager;
    Settings::Set("languageOverride", "Czech");
    Achievements::Reset();
    // Comes before the assignments below: the load fills the same fields, so running it later
    // would replace the values meant to be saved.
    Modules::GetSaveData();
    Modules::totalCoin = 123456;
    Modules::expPlayer = 9876;
    Modules::highScore = 54321;
    Modules::totalMagnet = 12;
    Modules::total2XBanana = 11;
    Modules::totalProtect = 10;
    Modules::totalReborn = 9;
    Modules::levelMagnet = 3;
    Modules::level2XBanana = 2;
    Modules::levelProtect = 4;
    Modules::levelRhino = 1;
    Modules::levelCarpet = 5;
    Modules::levelSkateboard = 2;
    // Gives 1, 2, 3, 1, 2, 3 and so on, so none of the 60 levels is left at zero. Indexing does
    // not grow the container, so it must already have 60 entries.
    for (size_t i = 0; i < 60; ++i) Modules::dataLevel[i] = 1 + static_cast<int>(i % 3);
    SaveLoad::SaveTotalCoin();
    SaveLoad::SaveExpPlayer();
    SaveLoad::SaveHighScore();
    SaveLoad::SaveTotalMagnet();
    SaveLoad::SaveTotal2XBanana();
    SaveLoad::SaveTotalProtect();
    SaveLoad::SaveTotalReborn();
    // Casts each index to the enum, so a newly counted upgrade gets its record without a change
    // here.
    for (size_t i = 0; i < EnumCount<TypeItemUpgrade>(); ++i)
        SaveLoad::SaveLevelItemUpgrade(static_cast<TypeItemUpgrade>(i));
    SaveLoad::SaveLevelBird();
    SaveLoad::SaveLevelData(Modules::dataLevel);
    // The ten flags are set before the ten savers below run; a flag added here needs its saver in
    // that list too.
    Modules::firstRecharge = Modules::firstTutorial = Modules::rateApp = Modules::getFirstRecharge = true;
    Modules::luckyCharm = Modules::goldenBanana = Modules::removeAds = true;
    Modules::megaSale = Modules::waterBounce = Modules::airBounce = true;
    // The braced list compiles only while all the savers share one signature.
    for (auto save : {SaveLoad::SaveFirstRecharge, SaveLoad::SaveFirstTutorial, SaveLoad::SaveRateApp,
                      SaveLoad::SaveGetFirstRecharge, SaveLoad::SaveLuckyCharm, SaveLoad::SaveGoldenBanana,
                      SaveLoad::SaveRemoveAds, SaveLoad::SaveMegaSale, SaveLoad::SaveWaterBounce,
                      SaveLoad::SaveAirBounce})
        save();
    SaveLoad::SaveAudioSetting();
    // LoadAll expects numCollectMagnet to come back as 3 after the magnet calls with 1 and 3, so a
    // change to these numbers, or to the claim between them, must be matched there.
    Achievements::CheckTaskCollectStar(7);
    Achievements::CheckTaskCollectMagnet(1);
    Achievements::GetRewardTask(17);
    Achievements::CheckTaskCollectMagnet(3);
    Achievements::CheckTaskPassLevel(5);
    // Runs after the task calls above so that the stored counters include them.
    for (size_t i = 0; i < EnumCount<TypeTask>(); ++i) SaveLoad::SaveTaskCounter(static_cast<TypeTask>(i));
}

// Needs a store already filled by Populate. Each iteration loads the whole save into the same
// global fields, so nothing has to be undone between iterations.
void LoadAll(benchmark::State& state) {
    for (auto _ : state) {
        Modules::GetSaveData();
        benchmark::DoNotOptimize(Modules::dataLevel.data());
    }
    // Samples a plain total, an upgrade level and a task counter once the timing is over. A load
    // that put defaults in their place turns the result into an error. The numbers must match
    // those in Populate.
    if (Modules::totalCoin != 123456 || Modules::levelCarpet != 5 || Achievements::numCollectMagnet != 3)
        state.SkipWithError("the load did not restore the populated records");
}

void BM_LoadAllRecords_Memory(benchmark::State& state) {
    Log::SetQuiet(true);
    // Installed before Populate, whose saves go to the current store.
    Store::Install(std::make_unique<MemoryStore>());
    DataManager manager;
    Populate(manager);
    LoadAll(state);
    DataManager::Instance = nullptr;
}
BENCHMARK(BM_LoadAllRecords_Memory)->Unit(benchmark::kMicrosecond);

// The process id in the name keeps two runs at the same time out of each other's folder. The
// destructor deletes the folder with its contents, so the next benchmark in this process, which
// gets the same path, starts without the old file.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("zumbora-bench-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// The store is already open: what GetSaveData itself costs on the file store.
void BM_LoadAllRecords_Sqlite(benchmark::State& state) {
    Log::SetQuiet(true);
    TempDir dir;
    auto store = SqliteStore::Open((dir.path / SqliteStore::kFileName).string());
    if (!store) return state.SkipWithError("cannot open a store in the temp folder");
    Store::Install(std::move(store));
    DataManager manager;
    Populate(manager);
    LoadAll(state);
    DataManager::Instance = nullptr;
    // Replaces the file store before `dir` goes out of scope and deletes the folder under it.
    Store::Install(std::make_unique<MemoryStore>());
}
BENCHMARK(BM_LoadAllRecords_Sqlite)->Unit(benchmark::kMicrosecond);

// A cold start: open the file written by an earlier run, then load everything.
void BM_OpenAndLoadAllRecords_Sqlite(benchmark::State& state) {
    Log::SetQuiet(true);
    TempDir dir;
    const std::string file = (dir.path / SqliteStore::kFileName).string();
    DataManager manager;
    {
        auto store = SqliteStore::Open(file);
        if (!store) return state.SkipWithError("cannot open a store in the temp folder");
        Store::Install(std::move(store));
        Populate(manager);
        // The records must be in the file before the store is replaced, since each timed iteration
        // reads them back from there.
        Store::Get().FlushDurable();
        Store::Install(std::make_unique<MemoryStore>());
    }
    for (auto _ : state) {
        // Opening, installing and loading are all timed here; only the closing below is kept off
        // the clock, and it leaves the file ready to be opened afresh.
        auto store = SqliteStore::Open(file);
        if (!store) return state.SkipWithError("cannot reopen the store");
        Store::Install(std::move(store));
        Modules::GetSaveData();
        benchmark::DoNotOptimize(Modules::dataLevel.data());
        state.PauseTiming();
        Store::Install(std::make_unique<MemoryStore>());  // closes the file
        state.ResumeTiming();
    }
    DataManager::Instance = nullptr;
}
BENCHMARK(BM_OpenAndLoadAllRecords_Sqlite)->Unit(benchmark::kMicrosecond);
}  // namespace
