// The skeleton runtime's per-frame cost: one hero advanced and posed (bones and the draw
// list), and the load of its file. A scene animates the hero plus a handful of enemies.
#include <benchmark/benchmark.h>

#include "platform/anim/Skeleton.h"

namespace {
void BM_HeroFrame(benchmark::State& state) {
    auto hero = SkeletonData::Load("hero");
    SkeletonInstance s(hero);
    s.Play("run", true, 1.5f);
    for (auto _ : state) {
        s.Update(1.0f / 60);
        benchmark::DoNotOptimize(s.DrawList().data());
    }
}
BENCHMARK(BM_HeroFrame);

void BM_HeroLoad(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SkeletonData::Load("hero").get());
}
BENCHMARK(BM_HeroLoad)->Unit(benchmark::kMillisecond);
}  // namespace
