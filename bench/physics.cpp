// One physics step of 200 boxes piled on the ground: through our components (transform
// sync, Box2D, write-back, contact events delivered to a listening component on every box)
// beside Box2D stepping the same world on its own. Also counts heap allocations per step,
// which should be none once the pile has settled.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <box2d/box2d.h>

#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counted, then handed to the usual allocator. (GCC cannot see that new and delete pair up.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int kColumns = 20, kRows = 10;  // 200 bodies
constexpr float kSize = 0.5f, kGap = 0.05f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 100;

struct Listener : ComponentT<Listener> {
    long long heard = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { heard += static_cast<long long>(c.contactCount()); }
    void OnCollisionStay2D(const Collision2D& c) override { heard += static_cast<long long>(c.contactCount()); }
};

Vector2 Slot(int i) {
    const int col = i % kColumns, row = i / kColumns;
    return {(col - kColumns / 2) * (kSize + kGap), 0.3f + row * (kSize + kGap)};
}

void BuildOurs(bool allowSleep) {
    Engine::Reset();
    Physics2D::ResetSettings();
    Physics2D::SetSleepingAllowed(allowSleep);
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadSceneNow("Bench");
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetPosition(Vector2{0, -0.5f});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject* g = GameObject::Create("box");
        g->transform().SetPosition(Slot(i));
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<BoxCollider2D>()->SetSize({kSize, kSize});
        g->AddComponent<Listener>();
    }
}

std::unique_ptr<b2World> BuildRaw(bool allowSleep) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    world->SetAllowSleeping(allowSleep);
    b2BodyDef groundDef;
    groundDef.position.Set(0, -0.5f);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(20, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = 0.4f;
    world->CreateBody(&groundDef)->CreateFixture(&groundFixture);
    b2PolygonShape box;
    box.SetAsBox(kSize / 2, kSize / 2);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.4f;
    fixture.density = 1.0f / (kSize * kSize);  // mass 1, as our bodies have
    for (int i = 0; i < kColumns * kRows; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(Slot(i).x, Slot(i).y);
        def.angularDamping = 0.05f;
        world->CreateBody(&def)->CreateFixture(&fixture);
    }
    return world;
}

// Steps a freshly built scene: the pile settles, then `kWindow` steps are timed, and the
// scene is built again. So both sides always measure the same stretch of the pile's life.
constexpr int kWindow = 200;

int AwakeBodies(b2World& world) {
    int n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->GetType() != b2_staticBody && b->IsAwake();
    return n;
}

template <class Build, class Step>
void Measure(benchmark::State& state, Build build, Step step, b2World* const* world) {
    long long allocations = 0;
    int timed = kWindow;
    for (auto _ : state) {
        if (timed == kWindow) {
            state.PauseTiming();
            build();
            for (int i = 0; i < kSettleSteps; ++i) step();
            timed = 0;
            state.ResumeTiming();
        }
        const long long before = gAllocations.load(std::memory_order_relaxed);
        step();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++timed;
    }
    // Bodies awake at the end: both sides must let the same pile fall asleep.
    state.counters["awake"] = benchmark::Counter(*world ? AwakeBodies(**world) : 0);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_OurStep(benchmark::State& state) {
    const bool allowSleep = state.range(0) != 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    b2World* world = &w.world();
    Measure(state, [&] { BuildOurs(allowSleep); world = &w.world(); }, [&] { w.FixedStep(kStep); }, &world);
    Engine::Reset();
}

void BM_Box2DStep(benchmark::State& state) {
    const bool allowSleep = state.range(0) != 0;
    std::unique_ptr<b2World> world;
    b2World* raw = nullptr;
    Measure(state, [&] { world = BuildRaw(allowSleep); raw = world.get(); }, [&] { world->Step(kStep, 8, 3); }, &raw);
}

// Arg: 0 = every body kept awake (the pile keeps working), 1 = bodies may fall asleep.
BENCHMARK(BM_OurStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}  // namespace
