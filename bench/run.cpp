// The play scene at run time, on the busiest piece of the level data (the most colliders),
// laid again and again: one frame with its physics step and the stream's check (goal: 0.2 ms),
// and the frame in which the stream lays a new copy of that piece and drops the oldest.
#include <benchmark/benchmark.h>

#include "BusiestPiece.h"

namespace {
constexpr float kStep = 0.02f;  // one physics step a frame

void BM_PlayFrameOnBusiestPiece(benchmark::State& state) {
    const BusiestPiece b = StartOnBusiestPiece(kStep);
    GameObject* hero = b.hero->gameObject();
    // Into the second copy of the piece, with the stream ahead of the runner.
    for (int i = 0; i < 600; ++i) Engine::Frame(kStep);
    for (auto _ : state) Engine::Frame(kStep);
    state.counters["piece"] = b.piece;
    state.counters["colliders"] = static_cast<double>(b.colliders);
    state.counters["heroX"] = hero->transform().position().x;  // it kept running
    state.SetLabel(GroundController::Instance->Piece(0)->name);
    Engine::Reset();
}
BENCHMARK(BM_PlayFrameOnBusiestPiece)->Unit(benchmark::kMicrosecond);

void BM_FrameThatLaysTheBusiestPiece(benchmark::State& state) {
    GameObject* hero = StartOnBusiestPiece(kStep).hero->gameObject();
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
