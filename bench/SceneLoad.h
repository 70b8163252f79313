#pragma once
// A scene loaded afresh, its first frame run and drawn into a full-HD headless picture: the
// time a player waits from the load to the first picture. The caller sets up the game first.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

inline void TimeLoadToFirstFrame(benchmark::State& state, const char* scene) {
    auto target = RenderTarget::OpenHeadless(1920, 1080);
    if (!target) {
        state.SkipWithError("no headless picture");
        return;
    }
    for (auto _ : state) {
        Engine::Reset();
        SceneManager::LoadSceneNow(scene);
        Engine::Frame(1.0f / 60);
        Renderer::Render(*target);
    }
}
