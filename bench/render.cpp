// One software-drawn 1280x720 frame of the demo scene (goal: 4 ms or less), and real frames
// of a run, playing and frozen.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Game.h"
#include "app/CommandLine.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"

#include "app/DemoScene.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Scene.h"

namespace {
void BM_DemoFrameSoftware1280x720(benchmark::State& state) {
    auto target = RenderTarget::OpenHeadless(1280, 720);
    Engine::Reset();
    SceneManager::LoadSceneNow(DemoScene::kName);
    Engine::Frame(1.0f / 60);
    Renderer::Render(*target);  // textures decode and upload on the first frame
    target->Present();
    for (auto _ : state) {
        Renderer::Render(*target);
        target->Present();
    }
    Engine::Reset();
}
BENCHMARK(BM_DemoFrameSoftware1280x720)->Unit(benchmark::kMillisecond);

// The same frame with the scene moving: what a headless run costs per frame.
void BM_DemoFrameWithUpdate(benchmark::State& state) {
    auto target = RenderTarget::OpenHeadless(1280, 720);
    Engine::Reset();
    SceneManager::LoadSceneNow(DemoScene::kName);
    Engine::Frame(1.0f / 60);
    Renderer::Render(*target);
    for (auto _ : state) {
        Engine::Frame(1.0f / 60);
        Renderer::Render(*target);
        target->Present();
    }
    Engine::Reset();
}
BENCHMARK(BM_DemoFrameWithUpdate)->Unit(benchmark::kMillisecond);

// Real frames of a run, drawn into a headless picture of a window's format (no alpha) at
// 1280x720 as the game draws them: the mean cost of drawing frames `from` to `to` of a run
// (the logic between them is not timed). Play: level 1 with the autoplayer (goal: half of
// SuperTux's software frame, bench/peer). Frozen: level 3's information panel over the
// stopped level, time scale 0.
void DrawRunFrames(benchmark::State& state, int level, bool autoplay, int from, int to) {
    CommandLine cl;
    cl.headless = true;
    cl.level = level;
    cl.autoplay = autoplay;
    cl.noSave = true;
    cl.frames = to;
    cl.width = 1280;
    cl.height = 720;
    Log::SetQuiet(true);
    for (auto _ : state) {
        double seconds = 0;
        int drawn = 0;
        App::SetFrameHook([&](int frame, RenderTarget& target) {
            if (frame < from) return true;
            const auto start = std::chrono::steady_clock::now();
            Renderer::Render(target);
            target.Present();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++drawn;
            return true;
        });
        Engine::Reset();
        RunGame(cl, nullptr);
        App::SetFrameHook(nullptr);
        if (drawn == 0) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(seconds / drawn);
    }
    Engine::Reset();
}

void BM_PlayFrameWindowFormat(benchmark::State& state) { DrawRunFrames(state, 1, true, 60, 660); }
BENCHMARK(BM_PlayFrameWindowFormat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_FrozenFrameWindowFormat(benchmark::State& state) { DrawRunFrames(state, 3, false, 60, 300); }
BENCHMARK(BM_FrozenFrameWindowFormat)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}  // namespace
