// One software-drawn 1280x720 frame of the demo scene (goal: 4 ms or less).
#include <benchmark/benchmark.h>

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
}  // namespace
