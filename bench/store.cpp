// The device store: what one protected save costs (it flushes every time), what
// the durable flush at pause and quit costs, and a long kill-while-saving soak.
#include <benchmark/benchmark.h>

#include "bench/TimeEach.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "persistence/SaveLoadData.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "tests/StoreTestSupport.h"

namespace {
// A store shaped like a played save game: every record present.
void FillLikeASaveGame() {
    for (int i = 0; i < 60; ++i) SaveLoadData::SaveData("Record" + std::to_string(i), std::to_string(i * 37), true);
    SaveLoadData::SaveData("LevelData", "3;3;2;1;0;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1", true);
    Store::Get().FlushDurable();
}

void BM_ProtectedSave(benchmark::State& state) {
    TempDir dir;
    if (!Store::OpenFile(dir.Path())) state.SkipWithError("no file store");
    FillLikeASaveGame();
    TimeEach(state, [](int i) { SaveLoadData::SaveData("TotalCoin", std::to_string(1000 + i), true); });
    Store::Install(std::make_unique<MemoryStore>());
}
BENCHMARK(BM_ProtectedSave)->Unit(benchmark::kMicrosecond);

void BM_FlushDurable(benchmark::State& state) {
    TempDir dir;
    if (!Store::OpenFile(dir.Path())) state.SkipWithError("no file store");
    FillLikeASaveGame();
    // As at a pause: a few saves since the last durable flush, then the durable one.
    TimeEach(state, [](int i) {
        for (int k = 0; k < 5; ++k) SaveLoadData::SaveData("Record" + std::to_string(k), std::to_string(i), true);
        Store::Get().FlushDurable();
    });
    Store::Install(std::make_unique<MemoryStore>());
}
BENCHMARK(BM_FlushDurable)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_CrashKillLoop(benchmark::State& state) {
    const int kills = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TempDir dir;
        const CrashLoopResult result = RunStoreCrashLoop(dir.Path(), kills, 7, 8000);
        if (!result.failure.empty()) state.SkipWithError(result.failure.c_str());
        state.counters["kills"] = result.kills;
        state.counters["saves_survived"] = result.lastSave + 1;
    }
}
BENCHMARK(BM_CrashKillLoop)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
