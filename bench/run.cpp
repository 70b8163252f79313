// The play scene at run time, on the busiest piece of the level data (the most colliders),
// laid again and again: one frame with its physics step and the stream's check (goal: 0.2 ms),
// and the frame in which the stream lays a new copy of that piece and drops the oldest.
// The hero runs it on its own: the busiest piece has an unbroken floor.
#include <benchmark/benchmark.h>

#include <string>

#include "core/GroundController.h"
#include "core/LevelData.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

namespace {
constexpr float kStep = 0.02f;  // one physics step a frame

// Loads the play scene with a stream that lays only the busiest piece; returns its piece number.
int LoadBusiest(GameObject*& hero, size_t& colliders) {
    Engine::Reset();
    Log::SetQuiet(true);
    Modules::runEndless = false;
    Modules::levelRun = 1;
    SceneManager::LoadSceneNow("Play");
    GroundController* stream = GroundController::Instance;
    GameObject* parent = stream->parentGround.Get();
    size_t busiest = 0, most = 0;
    for (size_t k = 0; k < parent->childCount(); ++k) {
        const size_t n = parent->GetChild(k)->GetComponentsInChildren<Collider2D>(true).size();
        if (n > most) most = n, busiest = k;
    }
    stream->mapString.clear();
    for (int i = 0; i < 1000; ++i) stream->mapString += std::to_string(busiest + 1) + ";";
    stream->map = LevelText::Split(stream->mapString);
    stream->current = 0;
    Engine::Frame(kStep);
    PagePlay::Instance->StartPlay();
    hero = PlayerController::Instance->gameObject();
    colliders = most;
    return static_cast<int>(busiest + 1);
}

void BM_PlayFrameOnBusiestPiece(benchmark::State& state) {
    GameObject* hero = nullptr;
    size_t colliders = 0;
    const int piece = LoadBusiest(hero, colliders);
    // Into the second copy of the piece, with the stream ahead of the runner.
    for (int i = 0; i < 600; ++i) Engine::Frame(kStep);
    for (auto _ : state) Engine::Frame(kStep);
    state.counters["piece"] = piece;
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["heroX"] = hero->transform().position().x;  // it kept running
    state.SetLabel(GroundController::Instance->Piece(0)->name);
    Engine::Reset();
}
BENCHMARK(BM_PlayFrameOnBusiestPiece)->Unit(benchmark::kMicrosecond);

void BM_FrameThatLaysTheBusiestPiece(benchmark::State& state) {
    GameObject* hero = nullptr;
    size_t colliders = 0;
    LoadBusiest(hero, colliders);
    for (int i = 0; i < 600; ++i) Engine::Frame(kStep);
    GroundController* stream = GroundController::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        // The last piece's middle just came within reach: this frame lays the next one.
        stream->lastX = hero->transform().position().x + 4.9f;
        state.ResumeTiming();
        Engine::Frame(kStep);
    }
    Engine::Reset();
}
BENCHMARK(BM_FrameThatLaysTheBusiestPiece)->Unit(benchmark::kMicrosecond);
}  // namespace
