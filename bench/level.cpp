// A whole level, headless, played by the autoplayer with nothing drawn (goal: 20,000 frames
// a second or more): level 1; level 18 with its mounts, enemies, power-ups and the wave; and
// level 72, the campaign's longest and fastest. Also the process's peak memory once it has run
// (goals for a headless run: level 1 80 MB or less, level 72 40 MB or less;
// `/usr/bin/time -v zumbora --headless --no-save --level 72 --autoplay` measures the game alone).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "app/Game.h"
#include "app/ScriptedRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

void BM_LevelAutoplay(benchmark::State& state) {
    CommandLine cl;
    cl.headless = true;
    cl.level = static_cast<int>(state.range(0));
    cl.autoplay = true;
    cl.noSave = true;  // the disk's syncs are not the simulation
    Log::SetQuiet(true);
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
        RunSummary summary;
        if (RunGame(cl, &summary) != 0 || summary.ended != RunEnd::Finished) {
            state.SkipWithError(("level " + std::to_string(cl.level) + " was not finished: " + SummaryLine(summary)).c_str());
            break;
        }
        frames += summary.frames;
    }
    Engine::Reset();
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LevelAutoplay)->Arg(1)->Arg(18)->Arg(72)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
