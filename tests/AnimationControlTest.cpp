/*
 * Drives AnimationControl and the small collision helpers around the hero by stepping the engine
 * frame by frame. The base fixture publishes a HeroFlags value that the tests edit directly, and
 * the components react to it in the next frame. The animation tests follow a request through Play,
 * the pose of the skeleton and the delayed action; the platform tests watch the layer mask of a
 * one-way platform; the last ones let bodies pass through sensors. A component needs one frame
 * after it is added before its behaviour can be checked, which is why the helpers step the engine
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Time.h"
#include "player/AnimationControl.h"
#include "player/ColiderCheck.h"
#include "player/ColliderDetect.h"
#include "player/EffectorPassThrough.h"
#include "player/HeroFlags.h"

// The hero's skeleton (Skeletons/hero.json): "run" lasts 0.5 s, "jump" 0.6 s, "idle" 1.6 s.
namespace {
// Counts how often its object is shown and hidden, and the contacts it hears.
struct Watch : ComponentT<Watch> {
    int shown = 0, hidden = 0, triggers = 0, collisions = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
    void OnTriggerEnter2D(Collider2D*) override { ++triggers; }
    void OnCollisionEnter2D(const Collision2D&) override { ++collisions; }
};

struct AnimationControlTest : ::testing::Test {
    // The published function returns this member at the time of the call, so changing a field is
    // enough to move or alter the hero.
    HeroFlags hero;  // what the published hero reports

    void SetUp() override {
        Engine::Reset();
        SceneManager::Register("AnimationTest", [](Scene&) {});
        SceneManager::LoadSceneNow("AnimationTest");
        HeroFlags::Publish(this, [this] { return hero; });
    }
    void TearDown() override {
        // The published function captures this fixture, so it has to be withdrawn before the
        // fixture is destroyed.
        HeroFlags::Withdraw(this);
        Engine::Reset();
    }
    static void Run(float seconds, float dt = 0.01f) {
        // The small margin absorbs the rounding of the repeated addition. Without it a sum that
        // ends just below the target, such as 0.2 s in steps of 0.01, would cost one frame too
        // many.
        for (float t = 0; t < seconds - 1e-4f; t += dt) Engine::Frame(dt);
    }
    // An animated object at `x`, its skeleton on a child, after its first frame.
    static AnimationControl* Animated(float x, bool isPlayer) {
        GameObject* g = GameObject::Create(isPlayer ? "hero" : "spider");
        g->transform().SetPosition(Vector2{x, 0});
        GameObject* child = GameObject::Create("skeleton", g);
        child->AddComponent<SkeletonAnimation>()->SetSkeleton("hero");
        child->AddComponent<Watch>();
        // Added after the child with the skeleton, so the skeleton is there when the control
        // starts. isPlayer must also be set before the first frame, because a skeleton that is not
        // the player's is hidden at the start.
        auto* a = g->AddComponent<AnimationControl>();
        a->isPlayer = isPlayer;
        Engine::Frame(0.02f);
        return a;
    }
    // The child object that is switched on and off, not the one that carries the control.
    static GameObject* SkeletonOf(AnimationControl* a) { return a->skeletonAnimation->gameObject(); }
};
}  // namespace

TEST_F(AnimationControlTest, TheAnimationAlreadyPlayingIsNotRestarted) {
    AnimationControl* a = Animated(0, true);
    EXPECT_FLOAT_EQ(a->Play("run", true, 1), 0.5f);
    Run(0.2f);
    const SkeletonInstance& skeleton = a->skeletonAnimation->skeleton();
    const float before = skeleton.Time();
    EXPECT_GT(before, 0.1f);
    int ran = 0;
    // Play returns 0 for a request it ignores, and the action passed along is dropped with it.
    EXPECT_EQ(a->Play("run", true, 1, [&] { ++ran; }), 0);
    EXPECT_FLOAT_EQ(skeleton.Time(), before) << "still the first start";
    Run(1);
    EXPECT_EQ(ran, 0) << "an ignored request schedules nothing";
    EXPECT_EQ(a->currentAnimation, "run");

    // A copy drives its own skeleton, which has played nothing yet.
    auto* copy = GameObject::Instantiate(a->gameObject())->GetComponent<AnimationControl>();
    // The reference to the skeleton must lead to the copy's own child; otherwise two controls
    // would drive the original.
    EXPECT_EQ(SkeletonOf(copy)->parent(), copy->gameObject());
    // A full 0.5 s and not 0, so the copy does not take "run" for already playing although the
    // original plays it.
    EXPECT_FLOAT_EQ(copy->Play("run", true, 1), 0.5f);
}

TEST_F(AnimationControlTest, CompletionWaitsDurationOverSpeedTwiceInGameTime) {
    // The speed divides the length once for the returned time and once more for the wait. For
    // "run" at speed 2 that is 0.5 / 2 = 0.25 and 0.25 / 2 = 0.125; for "idle" at 0.5 it is 3.2
    // and 6.4. Code that waits for the returned time is therefore in step with the action only at
    // speed 1.
    struct Case {
        const char* animation;
        float speed;
        float playTime;  // what Play returns
        float waits;     // game seconds before the action
    };
    const Case cases[] = {
        {"run", 2, 0.25f, 0.125f},
        {"jump", 1, 0.6f, 0.6f},
        {"idle", 0.5f, 3.2f, 6.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        AnimationControl* a = Animated(0, true);
        int ran = 0;
        EXPECT_FLOAT_EQ(a->Play(c.animation, false, c.speed, [&] { ++ran; }), c.playTime);
        // Stops 0.02 s before the action is due and then steps to 0.02 s after it, which pins the
        // moment down to a few frames.
        Run(c.waits - 0.02f);
        EXPECT_EQ(ran, 0);
        Run(0.04f);
        EXPECT_EQ(ran, 1);
        Run(2 * c.waits);
        EXPECT_EQ(ran, 1) << "once";
    }

    // Paused: neither the pose nor the action moves.
    AnimationControl* a = Animated(0, true);
    int ran = 0;
    a->Play("run", true, 1, [&] { ++ran; });
    Run(0.1f);
    const float posed = a->skeletonAnimation->skeleton().Time();
    Time::timeScale = 0;
    // Fifty frames with the time scale at 0: far longer than the wait, but no game time passes.
    Run(5, 0.1f);
    EXPECT_EQ(ran, 0);
    EXPECT_FLOAT_EQ(a->skeletonAnimation->skeleton().Time(), posed);
    Time::timeScale = 1;
    // 0.1 s before the pause and 0.45 s after it make 0.55 s, just over the 0.5 s wait.
    Run(0.45f);
    EXPECT_EQ(ran, 1) << "runs once the game goes on, for a looping animation too";
}

TEST_F(AnimationControlTest, ANewerActionReplacesThePendingOneAPlainPlayKeepsIt) {
    AnimationControl* a = Animated(0, true);
    int first = 0, second = 0;
    a->Play("jump", false, 1, [&] { ++first; });
    Run(0.3f);
    a->Play("run", true, 1, [&] { ++second; });
    // Long enough for both waits, so a first action that was merely delayed would show up as well.
    Run(2);
    EXPECT_EQ(first, 0) << "replaced";
    EXPECT_EQ(second, 1);

    a->Play("jump", false, 1, [&] { ++first; });
    Run(0.3f);
    a->Play("idle", true, 1);
    // 0.3 + 0.4 = 0.7 s since "jump" was asked for, past its 0.6 s. The action keeps its own time
    // although "idle" is playing by then.
    Run(0.4f);
    EXPECT_EQ(first, 1) << "a Play without an action leaves the pending one";
}

TEST_F(AnimationControlTest, WorldSkeletonsShowFifteenAheadToFiveBehindTheHero) {
    AnimationControl* a = Animated(20, false);
    GameObject* skeleton = SkeletonOf(a);
    EXPECT_FALSE(skeleton->activeSelf()) << "hidden when it starts";

    int ran = 0;
    EXPECT_EQ(a->Play("run", true, 1, [&] { ++ran; }), 0) << "far ahead: hidden, nothing plays";

    struct Step {
        float heroX;
        bool shown;
    };
    // The skeleton stands at 20. With the hero at 5 it is exactly 15 ahead and shown; at 25 it is
    // exactly 5 behind and hidden, so the near end of the range counts and the far end does not.
    const Step steps[] = {{4.99f, false}, {5, true}, {20, true}, {24.9f, true}, {25, false}, {40, false}};
    for (const Step& s : steps) {
        hero.x = s.heroX;
        Engine::Frame(0.02f);
        EXPECT_EQ(skeleton->activeSelf(), s.shown) << "hero at " << s.heroX;
    }
    EXPECT_EQ(ran, 0) << "the refused request never completes";
    // A refused request leaves no name behind, which would make a later request for "run" look
    // like one already playing.
    EXPECT_EQ(a->currentAnimation, "");

    // A skeleton the hero has passed stays hidden: it is not shown again only to be hidden.
    auto* watch = skeleton->GetComponent<Watch>();
    // The state at the end of a frame would not reveal a skeleton shown and hidden again within
    // it, so the number of times it was enabled is compared.
    const int shownBefore = watch->shown;
    Run(0.4f, 0.02f);
    EXPECT_EQ(watch->shown, shownBefore);

    // The hero's own skeleton is never switched.
    AnimationControl* player = Animated(100, true);
    // This one stands 60 ahead of the hero position reported above, far outside the range for
    // other skeletons.
    Run(0.1f, 0.02f);
    EXPECT_TRUE(SkeletonOf(player)->activeSelf());
}

TEST_F(AnimationControlTest, BadRequestsStartNothingOrFallBackWithAnError) {
    AnimationControl* a = Animated(0, true);
    LogCapture log;
    int ran = 0;
    EXPECT_EQ(a->Play("no such animation", false, 1, [&] { ++ran; }), 0);
    EXPECT_EQ(a->currentAnimation, "");
    // Dividing by a speed of 0 has no usable result, so the error is logged and the length is
    // taken at speed 1.
    EXPECT_FLOAT_EQ(a->Play("run", true, 0, [&] { ++ran; }), 0.5f) << "a speed of 0 plays at 1";
    EXPECT_TRUE(log.Contains("must be above 0"));
    Run(0.55f);
    // One and not two: this request came before any frame had passed, so its action replaced the
    // one from the unknown animation.
    EXPECT_EQ(ran, 1);

    GameObject* bare = GameObject::Create("bare");
    bare->AddComponent<AnimationControl>();
    Engine::Frame(0.02f);
    EXPECT_TRUE(log.Contains("no SkeletonAnimation"));
    EXPECT_EQ(bare->GetComponent<AnimationControl>()->Play("run", true, 1), 0);

    // What waits on an animation the skeleton lacks (the revive box after dying) still comes, at once.
    int lacking = 0;
    EXPECT_EQ(a->Play("no such animation", false, 1, [&] { ++lacking; }), 0);
    // A single frame is enough, because a missing animation has no length to wait for.
    Run(0.02f);
    EXPECT_EQ(lacking, 1);
}

namespace {
// A one-way platform (4 x 0.4 at the origin) with its pass-through relay.
struct PlatformTest : AnimationControlTest {
    PlatformEffector2D* effector = nullptr;
    EffectorPassThrough* pass = nullptr;
    // The layers that the relay takes out of the platform's mask to open it and puts back to close
    // it.
    int heroLayers = EffectorPassThrough::HeroLayers();

    void SetUp() override {
        // The base has to run first: it resets the engine, which would remove a platform created
        // earlier.
        AnimationControlTest::SetUp();
        GameObject* g = GameObject::Create("platform");
        g->layer = Layers::NameToLayer("Ground");
        g->AddComponent<BoxCollider2D>()->SetSize({4, 0.4f});
        effector = g->AddComponent<PlatformEffector2D>();
        pass = g->AddComponent<EffectorPassThrough>();
        Engine::Frame(0.02f);
    }
    // Open means that not one of the hero's layers is left in the mask; a single remaining layer
    // counts as closed.
    bool Open() const { return (effector->colliderMask() & heroLayers) == 0; }
    // A falling box on the hero's layer, dropped from above the platform.
    Rigidbody2D* Drop(float fromY) {
        GameObject* g = GameObject::Create("body");
        g->layer = Layers::NameToLayer("Player");
        g->transform().SetPosition(Vector2{0, fromY});
        auto* rb = g->AddComponent<Rigidbody2D>();
        // Without this the box could tip over on landing, and its resting height would no longer
        // be half its side.
        rb->SetFreezeRotation(true);
        g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        return rb;
    }
};
}  // namespace

TEST_F(PlatformTest, OpensWhileTheHeroFliesSurfsOrSwingsAndClosesTheFrameAfter) {
    EXPECT_EQ(effector->colliderMask() & Layers::Mask({"Vines"}), 0) << "vines never collide with it";
    EXPECT_FALSE(Open());

    struct Case {
        const char* name;
        // A pointer to the member lets one loop set and clear each flag in turn, with the others
        // left off.
        bool HeroFlags::*flag;
    };
    const Case cases[] = {{"carpet", &HeroFlags::usingFlyingCarpet},
                          {"bird", &HeroFlags::usingBird},
                          {"surf", &HeroFlags::surfing},
                          {"vines", &HeroFlags::usingVines}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.*c.flag = true;
        // The relay reads the flags once per frame, so the mask follows a change only after this
        // step.
        Engine::Frame(0.02f);
        EXPECT_TRUE(Open());
        EXPECT_TRUE(pass->wasEnable);
        Run(0.1f, 0.02f);
        EXPECT_TRUE(Open()) << "stays open while it lasts";
        hero.*c.flag = false;
        Engine::Frame(0.02f);
        EXPECT_FALSE(Open());
        EXPECT_FALSE(pass->wasEnable);
    }

    // A body on the hero's layer lands on the closed platform, and falls through the open one.
    Rigidbody2D* body = Drop(2);
    Run(1.5f, 0.02f);
    // The top of the platform is at 0.4 / 2 = 0.2, and the box rests its centre half its height,
    // 0.25, above that: 0.45.
    EXPECT_NEAR(body->transform().position().y, 0.45f, 0.03f);
    hero.usingFlyingCarpet = true;
    // The body already at rest must fall too, so opening has to affect a contact that exists and
    // not just later landings.
    Run(1, 0.02f);
    EXPECT_LT(body->transform().position().y, -1);
}

TEST_F(PlatformTest, ADropThroughKeepsItOpenUntilTheHeroLetsGo) {
    // What the hero's drop does: open by hand and hold off the relay for a while.
    effector->RemoveLayers(heroLayers);
    // While resetMask is false the relay leaves the mask alone, even though no flag asks for an
    // open platform. wasEnable records that it is open, so that the relay closes it once it is
    // allowed to.
    pass->resetMask = false;
    pass->wasEnable = true;
    Run(0.5f, 0.02f);
    EXPECT_TRUE(Open()) << "not closed under the dropping hero";
    pass->resetMask = true;
    Engine::Frame(0.02f);
    EXPECT_FALSE(Open());

    // Let go while flying: stays open until the flight ends.
    effector->RemoveLayers(heroLayers);
    pass->resetMask = false;
    pass->wasEnable = true;
    hero.usingBird = true;
    pass->resetMask = true;
    // Permission to close is not enough while a flag is still set; both conditions have to hold.
    Run(0.1f, 0.02f);
    EXPECT_TRUE(Open());
    hero.usingBird = false;
    Engine::Frame(0.02f);
    EXPECT_FALSE(Open());
}

TEST_F(AnimationControlTest, ContactsOfAChildColliderReachItsParentOnce) {
    // A ball falls through two sensors: one on its own (the parent hears it through the
    // relay), one attached to the parent's body (the physics tells the parent itself).
    struct Case {
        const char* name;
        bool parentHasBody;
    };
    for (const Case c : {Case{"sensor without a body", false}, Case{"sensor on the parent's body", true}}) {
        SCOPED_TRACE(c.name);
        // Starts each case in an empty scene, so the ball cannot meet the sensor of the case
        // before.
        TearDown();
        SetUp();
        GameObject* parent = GameObject::Create("spider");
        auto* watch = parent->AddComponent<Watch>();
        // Kinematic, so the parent stays in place while the ball falls. The sensor now belongs to
        // this body and the parent is told by the physics directly; if the relay passed the
        // contact on as well, the count would be 2.
        if (c.parentHasBody) parent->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* sensor = GameObject::Create("sensor", parent);
        auto* box = sensor->AddComponent<BoxCollider2D>();
        box->SetSize({2, 0.5f});
        box->SetIsTrigger(true);
        sensor->AddComponent<ColliderDetect>();
        GameObject* ball = GameObject::Create("ball");
        ball->transform().SetPosition(Vector2{0, 2});
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>();
        // Time enough for the ball to fall from 2 right through the sensor at the origin.
        Run(1.5f, 0.02f);
        EXPECT_EQ(watch->triggers, 1);
    }
}

TEST_F(AnimationControlTest, TheHeroNearingAHangingBodyReleasesIt) {
    GameObject* rock = GameObject::Create("rock");
    rock->transform().SetPosition(Vector2{0, 3});
    auto* body = rock->AddComponent<Rigidbody2D>();
    // A kinematic body ignores gravity, so the rock hangs at 3 until something makes it dynamic.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    rock->AddComponent<BoxCollider2D>();
    GameObject* zone = GameObject::Create("zone");
    auto* sensor = zone->AddComponent<BoxCollider2D>();
    sensor->SetSize({2, 2});
    sensor->SetIsTrigger(true);
    zone->AddComponent<ColiderCheck>()->rigidbodyTarget = body;

    auto passer = [](const char* tag) {
        GameObject* g = GameObject::Create(tag);
        g->tag = tag;
        g->transform().SetPosition(Vector2{-3, 0});
        auto* rb = g->AddComponent<Rigidbody2D>();
        // Without gravity the passer keeps its height and crosses the zone instead of falling past
        // it. At 6 units per second, 1.2 s takes it from -3 to about 4.2, beyond the zone's edge
        // at 1.
        rb->SetGravityScale(0);
        rb->SetVelocity({6, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        return g;
    };
    // The enemy goes first, since after the hero has passed the rock is released and a wrong
    // release could not be seen.
    passer("Enemy");
    Run(1.2f, 0.02f);
    EXPECT_FALSE(body->isDynamic()) << "only the hero releases it";
    passer("Player");
    Run(1.2f, 0.02f);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_LT(rock->transform().position().y, 3);
}
