// The screens around the run: the "Menu" scene (with its popups) loaded up to its first
// drawn frame (goal: 30 ms or less), the "Chapter" scene with its 12 level buttons the same
// way (goal: 20 ms or less), and one frame of the menu's game logic with its looping button
// animations running (goal: 0.05 ms or less). Also the chapter screen drawn again, as every
// frame it stays up.
#include <benchmark/benchmark.h>

#include "SceneLoad.h"

#include <memory>

#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "progression/Achievements.h"
#include "persistence/SaveLoad.h"

namespace {
// A fresh game in memory with a daily reward and a finished task waiting, so every
// looping animation of the menu runs.
struct Game {
    std::unique_ptr<DataManager> manager;
    Game() {
        Store::Install(std::make_unique<MemoryStore>());
        Store::Get().SetString(SaveID::Reward, SaveID::True);
        manager = std::make_unique<DataManager>();
        manager->Awake();
        if (!Achievements::listTask.empty()) Achievements::listTask[0].stateTask = TaskDetail::kDone;
    }
    ~Game() { Engine::Reset(); }
};

void LoadToFirstFrame(benchmark::State& state, const char* scene) {
    Game game;
    TimeLoadToFirstFrame(state, scene);
}

void BM_MenuLoadToFirstFrame(benchmark::State& state) { LoadToFirstFrame(state, "Menu"); }
BENCHMARK(BM_MenuLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ChapterLoadToFirstFrame(benchmark::State& state) { LoadToFirstFrame(state, "Chapter"); }
BENCHMARK(BM_ChapterLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    Game game;
    Engine::Reset();
    SceneManager::LoadSceneNow("Menu");
    for (int i = 0; i < 240; ++i) Engine::Frame(1.0f / 60);  // past the wheel's 3 s delay
    for (auto _ : state) Engine::Frame(1.0f / 60);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
namespace {
void BM_ChapterDrawAgain(benchmark::State& state) {
    Game game;
    auto target = RenderTarget::OpenHeadless(1920, 1080);
    Engine::Reset();
    SceneManager::LoadSceneNow("Chapter");
    Engine::Frame(1.0f / 60);
    Renderer::Render(*target);
    for (auto _ : state) Renderer::Render(*target);
}
BENCHMARK(BM_ChapterDrawAgain)->Unit(benchmark::kMillisecond);
}  // namespace
