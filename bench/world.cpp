// One play frame on the busiest piece of the level data with every power-up running at once
// (a mount, the apple, the shield, double bananas and the magnet) while the magnet pulls 30
// bananas towards the hero (goal: 0.3 ms or less a frame).
#include <benchmark/benchmark.h>

#include "BusiestPiece.h"
#include "world/Item.h"
#include "world/WorldPrefabs.h"

namespace {
constexpr float kStep = 0.02f;
constexpr int kBananas = 30;

// Bananas in a cloud ahead of and above the hero, all drawn by the magnet.
int ScatterBananas(const PlayerController& hero) {
    const Vector3 at = hero.transform().position();
    int made = 0;
    for (int i = 0; i < kBananas; ++i) {
        const Vector3 p{at.x + 6 + static_cast<float>(i % 10), at.y + 3 + static_cast<float>(i / 10), 0};
        GameObject* banana = WorldPrefabs::Spawn("banana", p);
        if (!banana) continue;
        if (Item* item = banana->GetComponent<Item>()) item->flowPlayer = true;
        ++made;
    }
    return made;
}

void BM_FrameWithEveryPowerUp(benchmark::State& state) {
    const BusiestPiece b = StartOnBusiestPiece(kStep);
    PlayerController* hero = b.hero;
    for (int i = 0; i < 500; ++i) Engine::Frame(kStep);
    int pulled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Everything again before its timer runs out, and a fresh cloud once the last is eaten.
        if (pulled == 0 || hero->playerStates == PlayerStates::Dead) {
            hero->playerStates = PlayerStates::Run;
            hero->CancelAllTranform(true, false);
            hero->ChangeToSkateboard();
            hero->ChangeToApple();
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
    Engine::Reset();
}
BENCHMARK(BM_FrameWithEveryPowerUp)->Unit(benchmark::kMicrosecond);
}  // namespace
