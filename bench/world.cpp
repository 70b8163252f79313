// One play frame on the busiest piece of the level data with every power-up running at once
// (the skateboard, the shield, double bananas and the magnet; the apple would end the board)
// while the magnet pulls 30 bananas towards the hero (goal: 0.3 ms or less a frame).
#include <benchmark/benchmark.h>

#include "BusiestPiece.h"
#include "world/Item.h"
#include "world/WorldPrefabs.h"

namespace {
constexpr float kStep = 0.02f;
constexpr int kBananas = 30;

// Bananas in a cloud ahead of and above the hero, all drawn by the magnet.
void ScatterBananas(const PlayerController& hero) {
    const Vector3 at = hero.transform().position();
    for (int i = 0; i < kBananas; ++i) {
        const Vector3 p{at.x + 6 + static_cast<float>(i % 10), at.y + 3 + static_cast<float>(i / 10), 0};
        if (GameObject* banana = WorldPrefabs::Spawn("banana", p))
            if (Item* item = banana->GetComponent<Item>()) item->flowPlayer = true;
    }
}

void BM_FrameWithEveryPowerUp(benchmark::State& state) {
    const BusiestPiece b = StartOnBusiestPiece(kStep);
    PlayerController* hero = b.hero;
    for (int i = 0; i < 500; ++i) Engine::Frame(kStep);
    int pulled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Everything again long before its timer runs out, with a fresh cloud of bananas.
        if (pulled == 0) {
            hero->ChangeToSkateboard();
            hero->UsingMagnet();
            hero->UsingProtect(false, true, -1);
            hero->UsingX2Banana();
            ScatterBananas(*hero);
            pulled = 120;  // frames a cloud is kept in the measure
        }
        --pulled;
        state.ResumeTiming();
        Engine::Frame(kStep);
    }
    state.counters["bananas"] = kBananas;
    state.counters["usingMagnet"] = hero->usingMagnet;
    state.counters["usingSkateboard"] = hero->usingSkateboard;
    Engine::Reset();
}
BENCHMARK(BM_FrameWithEveryPowerUp)->Unit(benchmark::kMicrosecond);
}  // namespace
