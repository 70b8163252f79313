// Stepping many live tweens, and making them. "allocs/step" should stay 0: stepping
// must not allocate (only creating a tween does).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/Tween.h"

namespace {
// Counts the calls to the replaced operator new below, from whichever thread makes them. StepBench
// takes the difference of two readings, so the count itself is never set back.
std::atomic<long long> gAllocations{0};
}

// GCC takes the replaced operator new below for the library one and flags free() on it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would pass for running out of memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Blocks from the operator new above come from malloc, so both forms of delete must give them to
// free; the sized one has no use for the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60;

// Runs Update over whatever tweens `setup` made, counting allocations per step.
template <class Setup>
void StepBench(benchmark::State& state, Setup setup) {
    // The tween set is shared by the benchmarks, so tweens left by another would be stepped and
    // counted here too.
    Tweens().Clear();
    setup(static_cast<int>(state.range(0)));
    Tweens().Update(kFrame, kFrame);  // first step captures start values
    // Read after the setup and the first step, which keeps their allocations out of the figure.
    const long long before = gAllocations.load();
    for (auto _ : state) Tweens().Update(kFrame, kFrame);
    // An average over the iterations: 500 allocations in 1000 steps show as 0.5, so even a rare
    // allocation lifts it above 0.
    state.counters["allocs/step"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
    state.counters["tweens"] = double(Tweens().ActiveCount());
    // An item is one tween stepped once: 1000 tweens over 200 iterations make 200000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The tweens point into local values of the calling benchmark, so they have to go before it
    // returns.
    Tweens().Clear();
}

void BM_StepFloatTweens(benchmark::State& state) {
    // Sized once and not grown afterwards: a reallocation would leave the pointers held by the
    // tweens dangling.
    std::vector<float> values(state.range(0));
    StepBench(state, [&](int n) {
        for (int i = 0; i < n; ++i) {
            float* v = &values[i];
            // Durations run from 1 to 7 seconds (i = 9 gives 3), which spreads the turning points
            // over different frames.
            Tweens().To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 1.0f + i % 7)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
        }
    });
}
BENCHMARK(BM_StepFloatTweens)->Arg(1000);

void BM_StepGuardedVectorTweens(benchmark::State& state) {
    std::vector<Vector3> values(state.range(0));
    // Stays true for the whole run, so the guard ends no tween. It is held by reference, and
    // StepBench clears the tweens while it still exists.
    bool alive = true;
    StepBench(state, [&](int n) {
        for (int i = 0; i < n; ++i) {
            Vector3* v = &values[i];
            Tweens().To([v] { return *v; }, [v](Vector3 x) { *v = x; }, Vector3{5, 3, 0}, 2.0f)
                .SetLoops(-1, LoopType::Incremental)
                .SetAlive([&alive] { return alive; });
        }
    });
}
BENCHMARK(BM_StepGuardedVectorTweens)->Arg(1000);

void BM_StepShakesPunchesTyping(benchmark::State& state) {
    std::vector<Vector3> values(state.range(0));
    std::string label;
    StepBench(state, [&](int n) {
        for (int i = 0; i < n; ++i) {
            Vector3* v = &values[i];
            auto get = [v] { return *v; };
            auto set = [v](Vector3 x) { *v = x; };
            // The kinds take turns: 1000 tweens make 334 shakes, 333 punches and 333 typings. The
            // typings all write to the one label.
            if (i % 3 == 0) Tweens().Shake(get, set, 2.0f, Vector3{0.1f, 0.5f, 1}).SetLoops(-1);
            else if (i % 3 == 1) Tweens().Punch(get, set, Vector3{0.05f, 0.05f, 0.05f}, 3.0f).SetLoops(-1);
            else Tweens().Typing([&label](const std::string& s) { label = s; }, "Đang tải...", 0.2f).SetLoops(-1);
        }
    });
}
BENCHMARK(BM_StepShakesPunchesTyping)->Arg(1000);

void BM_StepSequences(benchmark::State& state) {
    std::vector<float> values(state.range(0));
    StepBench(state, [&](int n) {
        for (int i = 0; i < n; ++i) {
            float* v = &values[i];
            auto get = [v] { return *v; };
            auto set = [v](float x) { *v = x; };
            // One round takes 0.5 + 0.25 + 0.5 = 1.25 seconds, or 75 frames, and brings the value
            // back to 0.
            Tweens()
                .Sequence()
                .Append(Tweens().To(get, set, 2.0f, 0.5f))
                .AppendInterval(0.25f)
                .Append(Tweens().To(get, set, 0.0f, 0.5f))
                .AppendCallback([] {})
                .SetLoops(-1);
        }
    });
}
BENCHMARK(BM_StepSequences)->Arg(1000);

// A popup's worth of short tweens made, played out and dropped, over and over.
void BM_CreateAndFinish(benchmark::State& state) {
    Tweens().Clear();
    float v = 0;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            Tweens().To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.05f).OnComplete([] {});
        // Four steps cover about 0.067 seconds, more than the 0.05 a tween lasts. Three would land
        // right on the end, where rounding decides whether it is reached.
        for (int f = 0; f < 4; ++f) Tweens().Update(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
    Tweens().Clear();
}
BENCHMARK(BM_CreateAndFinish)->Arg(1000);

}  // namespace
