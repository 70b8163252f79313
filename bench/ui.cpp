// The interface's cost per frame: laying out and drawing the demo screen (HUD and an
// open popup, ~90 widgets) on the software renderer the headless runs use, the same
// with a HUD counter that changes every frame (a text render each frame), the same with
// one whose values come back, and hit testing one press.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIText.h"

namespace {
struct DemoScreen {
    std::unique_ptr<RenderTarget> target = RenderTarget::OpenHeadless(1920, 1080);
    GameObject* root = nullptr;
    DemoScreen() {
        Engine::Reset();
        SceneManager::Register("Bench", [](Scene&) {});
        SceneManager::LoadSceneNow("Bench");
        root = UI::LoadScreen("UI/demo.json");
        for (int i = 0; i < 40; ++i) Engine::Frame(1.0f / 60);  // the popup has opened
    }
    ~DemoScreen() { Engine::Reset(); }
    void Draw() {
        RenderContext(target->native(), 1920, 1080, {}).Clear(Color::Black());
        UI::Draw(target->native(), 1920, 1080);
    }
};

void BM_LayoutDemo(benchmark::State& state) {
    DemoScreen demo;
    for (auto _ : state) UI::Layout();
    state.counters["widgets"] = static_cast<double>(UILayout::Nodes().size());
}
BENCHMARK(BM_LayoutDemo)->Unit(benchmark::kMicrosecond);

void BM_DrawDemo(benchmark::State& state) {
    DemoScreen demo;
    for (auto _ : state) demo.Draw();
}
BENCHMARK(BM_DrawDemo)->Unit(benchmark::kMillisecond);

void BM_DrawDemoWithChangingCounter(benchmark::State& state) {
    DemoScreen demo;
    auto* coins = UI::Find<UIText>(demo.root, "HUD/containCoin/Text");
    int n = 0;
    for (auto _ : state) {
        coins->SetText("x" + std::to_string(n++));
        demo.Draw();
    }
    state.counters["cached_texts"] = static_cast<double>(UITextCache::Size());
}
BENCHMARK(BM_DrawDemoWithChangingCounter)->Unit(benchmark::kMillisecond);

// A counter whose values come back, as a run's percentage shows its hundred decimals over
// and over (a step of 7 visits them all in turn): once each is made, drawing it makes none.
void BM_DrawDemoWithReturningCounter(benchmark::State& state) {
    DemoScreen demo;
    auto* coins = UI::Find<UIText>(demo.root, "HUD/containCoin/Text");
    int n = 0;
    for (auto _ : state) {
        n = (n + 7) % 100;
        coins->SetText("." + std::to_string(n / 10) + std::to_string(n % 10));
        demo.Draw();
    }
    state.counters["cached_texts"] = static_cast<double>(UITextCache::Size());
    state.counters["cached_kb"] = static_cast<double>(UITextCache::Bytes()) / 1024;
}
BENCHMARK(BM_DrawDemoWithReturningCounter)->Unit(benchmark::kMillisecond);

void BM_PressAndRelease(benchmark::State& state) {
    DemoScreen demo;
    for (auto _ : state) {
        EventSystem::PointerDown(0, {1500, 540});
        EventSystem::PointerUp(0, {1500, 540});
    }
}
BENCHMARK(BM_PressAndRelease)->Unit(benchmark::kMicrosecond);
}  // namespace
