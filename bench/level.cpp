// All of level 1, headless, played by the autoplayer with nothing drawn (goal: 20,000 frames
// a second or more), and the process's peak memory once it has run (goal for a headless
// level-1 run: 80 MB or less; `/usr/bin/time -v zumbora --headless --level 1 --autoplay`
// measures the game alone).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "app/Game.h"
#include "app/ScriptedRun.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
namespace fs = std::filesystem;

void BM_Level1Autoplay(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("zumbora-bench-level-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    CommandLine cl;
    cl.headless = true;
    cl.level = 1;
    cl.autoplay = true;
    cl.dataDir = dir.string();
    Log::SetQuiet(true);
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
        RunSummary summary;
        if (RunGame(cl, &summary) != 0 || summary.ended != RunEnd::Finished) {
            state.SkipWithError(("level 1 was not finished: " + SummaryLine(summary)).c_str());
            break;
        }
        frames += summary.frames;
    }
    Engine::Reset();
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_Level1Autoplay)->Unit(benchmark::kMillisecond);
}  // namespace
