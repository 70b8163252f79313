// The play screen's costs: building it with all its panels and popups; loading it alone, and
// the whole play scene, up to the first drawn frame (goal: 50 ms or less); one frame of the
// HUD's game logic while a run goes on (goal: 0.1 ms or less): the progress and banana
// counters written, a power-up countdown running, the back-key check.
#include <benchmark/benchmark.h>

#include "SceneLoad.h"

#include <memory>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PlayScreen.h"
#include "persistence/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/engine/Time.h"

namespace {
// A fresh game in memory, so the screen reads its item counts from a real manager.
struct Game {
    std::unique_ptr<DataManager> manager;
    Game() {
        Store::Install(std::make_unique<MemoryStore>());
        manager = std::make_unique<DataManager>();
        manager->Awake();
        Modules::runEndless = false;
        Modules::levelRun = 2;
        Modules::firstTutorial = true;
        SceneManager::Register("BenchPlayScreen", [](Scene&) { BuildPlayScreen(); });
        SceneManager::Register("BenchEmpty", [](Scene&) {});
    }
    ~Game() { Engine::Reset(); }
};

void BM_BuildPlayScreen(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        Engine::Reset();
        SceneManager::LoadSceneNow("BenchEmpty");
        benchmark::DoNotOptimize(BuildPlayScreen());
    }
}
BENCHMARK(BM_BuildPlayScreen)->Unit(benchmark::kMillisecond);

// The scene with the whole play screen, loaded, its first frame run and drawn.
void LoadToFirstFrame(benchmark::State& state, const char* scene) {
    Game game;
    TimeLoadToFirstFrame(state, scene);
}

void BM_PlayScreenLoadToFirstFrame(benchmark::State& state) { LoadToFirstFrame(state, "BenchPlayScreen"); }
BENCHMARK(BM_PlayScreenLoadToFirstFrame)->Unit(benchmark::kMillisecond);

// The whole "Play" scene: level stream, hero, backdrop and the play screen.
void BM_PlaySceneLoadToFirstFrame(benchmark::State& state) { LoadToFirstFrame(state, "Play"); }
BENCHMARK(BM_PlaySceneLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_HudFrame(benchmark::State& state) {
    Game game;
    Engine::Reset();
    SceneManager::LoadSceneNow("BenchPlayScreen");
    Engine::Frame(1.0f / 60);
    PagePlay* page = PagePlay::Instance;
    page->ButStartGame();
    page->UpdateTimer(1e6f, ItemType::Rhino);
    float progress = 0;
    int frame = 0;
    for (auto _ : state) {
        page->UpdateProcess(progress += 0.01f);
        if (++frame % 10 == 0) page->UpdateCoin(1);
        Engine::Frame(1.0f / 60);
    }
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
