/*
 * Drives the tween engine by hand with fixed time steps and checks the values, callbacks and
 * handles that come out. The tweens live in one shared manager, reached through Tweens(): a test
 * adds tweens that write its own variables, calls Update(), often through Run() or Step(), then
 * compares. The fixture empties the manager before and after a test, so no tween runs on into the
 * next. The easing curves and the follow helpers are tested without the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/tween/SmoothFollow.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kEps = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens().Clear(); }
    void TearDown() override { Tweens().Clear(); }

    // Steps of 1/8 s: exact in binary, so times land on the points the tests name.
    static void Run(float seconds, float dt = 0.125f) {
        // The small margin keeps a rounding error in t from adding a step: Run(0.5f) makes exactly
        // four. The one value serves as both game time and real time.
        for (float t = 0; t < seconds - 1e-6f; t += dt) Tweens().Update(dt, dt);
    }
    // Captures x by reference, so the variable must live as long as the tween is updated.
    TweenHandle Linear(float& x, float end, float duration) {
        return Tweens().To([&x] { return x; }, [&x](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
    }
};

// The table pins single points of some curves; the loop after it holds each curve to 0 at the
// start and 1 at the end.
TEST(Easing, KnownPointsAndEnds) {
    struct Case { Ease ease; float t, value; };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.292893f},     {Ease::OutSine, 0.5f, 0.707107f},
        {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutQuad, -1.0f, 0.0f},        {Ease::OutQuad, 2.0f, 1.0f},  // clamped
    };
    for (const auto& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.value, kEps) << int(c.ease) << " @ " << c.t;
    // Walks the enum by number up to InOutElastic; a curve placed after that one would not be
    // checked.
    for (int e = 0; e <= int(Ease::InOutElastic); ++e) {
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 0), 0, kEps) << e;
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 1), 1, kEps) << e;
    }
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(Easing::Parse("InOutSine", parsed));
    EXPECT_EQ(parsed, Ease::InOutSine);
    EXPECT_FALSE(Easing::Parse("Wobble", parsed));
    // A name that is not known leaves the output as it was.
    EXPECT_EQ(parsed, Ease::InOutSine);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float x = 0;
    Tweens().To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
    Run(0.5f);
    // Out quad at half time is 1 - 0.5 * 0.5 = 0.75, times 10.
    EXPECT_NEAR(x, 7.5f, kEps);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    float x = 0;
    int starts = 0;
    Linear(x, 10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.25f);
    x = 4;  // moved by something else while the tween waits
    Run(0.25f + 0.5f);
    // One second has passed, half of it delay. Half of the way from 4 to 10 is 7; a start value
    // read at once would have given 5.
    EXPECT_NEAR(x, 7, kEps);
    Run(1);
    EXPECT_NEAR(x, 10, kEps);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndPlaysBack) {
    float scale = 1;
    // From() swaps the roles: the value given is where the tween starts, and the value the
    // variable had is where it ends.
    Linear(scale, 0, 1).From().SetDelay(0.5f);
    EXPECT_EQ(scale, 0);  // at once, so a delayed pop-in waits invisible
    Run(1);
    EXPECT_NEAR(scale, 0.5f, kEps);
    Run(1);
    EXPECT_NEAR(scale, 1, kEps);

    float y = 2;
    // SetRelative() comes before From(), which writes at once: 2 + 3 = 5, then back to 2.
    Linear(y, 3, 1).SetRelative().From();
    EXPECT_EQ(y, 5);
    Run(1);
    EXPECT_NEAR(y, 2, kEps);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float angle = 30;
    Linear(angle, -1440, 2).SetRelative();
    Run(2);
    EXPECT_NEAR(angle, 30 - 1440, kEps);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case { LoopType type; float at125, atEnd; };
    // After 1.25 s the second cycle is a quarter done. Restart gives 2.5 again, Yoyo comes back
    // from 10 to 7.5, and Incremental goes on from 10 to 12.5.
    const Case cases[] = {
        {LoopType::Restart, 2.5f, 10},
        {LoopType::Yoyo, 7.5f, 0},
        {LoopType::Incremental, 12.5f, 20},
    };
    for (const auto& c : cases) {
        float x = 0;
        int completes = 0;
        auto h = Linear(x, 10, 1).SetLoops(2, c.type).OnComplete([&] { ++completes; });
        Run(1.25f);
        EXPECT_NEAR(x, c.at125, kEps) << int(c.type);
        Run(0.75f);
        EXPECT_NEAR(x, c.atEnd, kEps) << int(c.type);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(h.IsActive());
        Run(1);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float angle = 0;
    bool completed = false;
    auto h = Linear(angle, 360, 2).SetLoops(-1, LoopType::Incremental).OnComplete([&] { completed = true; });
    Run(7);
    // Seven seconds are 3.5 cycles of 360. The tolerance is wider because neighbouring floats near
    // 1260 lie about 0.0001 apart.
    EXPECT_NEAR(angle, 360 * 3.5f, 1e-2f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(h.Elapsed(), 7, kEps);
    h.Kill(true);  // ends the current cycle
    EXPECT_NEAR(angle, 360 * 4, 1e-2f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, CompletionFiresOnceAndTheHandleGoesDead) {
    float x = 0;
    int completes = 0, updates = 0;
    auto h = Linear(x, 1, 0.5f).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
    EXPECT_TRUE(h.IsPlaying());
    Run(2);
    EXPECT_EQ(completes, 1);
    // Four steps of 1/8 s; the step that completes the tween still counts as an update.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);

    // Every call on an ended tween, or on no tween at all, does nothing.
    for (TweenHandle dead : {h, TweenHandle{}, TweenHandle(987654)}) {
        // If the callback added here took hold on a dead handle, completes could go past 1 below.
        dead.SetDelay(1).SetEase(Ease::InBack).SetLoops(3).OnComplete([&] { ++completes; }).From();
        dead.Pause();
        dead.Play();
        dead.Kill(true);
        EXPECT_FALSE(dead.IsActive());
        EXPECT_FALSE(dead.IsPlaying());
        EXPECT_EQ(dead.Elapsed(), 0);
    }
    Run(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(x, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstStep) {
    float x = 0;
    bool done = false;
    // With a duration of 0 there is no share of the way to work out, so the first step has to
    // write the end value and complete.
    Linear(x, 3, 0).OnComplete([&] { done = true; });
    Run(0.125f);
    EXPECT_EQ(x, 3);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    float game = 0, real = 0;
    int gameUpdates = 0;
    Linear(game, 1, 1).OnUpdate([&] { ++gameUpdates; });
    Linear(real, 1, 1).UnscaledTime();
    // Update() takes the game step, then the real step. With game time at 0 the first tween
    // neither moves nor calls OnUpdate, while eight real steps finish the second.
    for (int i = 0; i < 8; ++i) Tweens().Update(0, 0.125f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(gameUpdates, 0);
    EXPECT_NEAR(real, 1, kEps);
    Tweens().Update(0.5f, 0.5f);
    EXPECT_NEAR(game, 0.5f, kEps);
}

TEST_F(TweenTest, KillPauseAndPlayByTargetAndId) {
    int a = 0, b = 0;
    float x1 = 0, x2 = 0, y = 0;
    bool x1Done = false;
    Linear(x1, 1, 1).SetTarget(&a).OnComplete([&] { x1Done = true; });
    Linear(x2, 1, 1).SetTarget(&a).SetId("pulse");
    auto hy = Linear(y, 1, 1).SetTarget(&b);
    Run(0.5f);

    EXPECT_EQ(Tweens().Pause(&b), 1);
    EXPECT_FALSE(hy.IsPlaying());
    EXPECT_TRUE(hy.IsActive());
    Run(0.25f);
    EXPECT_NEAR(y, 0.5f, kEps);
    EXPECT_EQ(Tweens().Play(&b), 1);

    EXPECT_EQ(Tweens().KillById("pulse"), 1);
    // x2 has the same target but was killed by id just before, so one is left to count.
    EXPECT_EQ(Tweens().Kill(&a, true), 1);  // completes: end value and OnComplete
    EXPECT_EQ(x1, 1);
    EXPECT_TRUE(x1Done);
    EXPECT_FALSE(Tweens().IsTweening(&a));
    EXPECT_TRUE(Tweens().IsTweening(&b));
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
    Run(0.25f);
    EXPECT_NEAR(x2, 0.75f, kEps);  // killed without completing: left where it was
    // y ran 0.5 s, stood still for 0.25 s, then ran 0.25 s more.
    EXPECT_NEAR(y, 0.75f, kEps);
}

TEST_F(TweenTest, HandlePauseAndPlay) {
    float x = 0;
    auto h = Linear(x, 1, 1);
    Run(0.25f);
    h.Pause();
    Run(1);
    EXPECT_NEAR(x, 0.25f, kEps);
    h.Play();
    Run(0.25f);
    EXPECT_NEAR(x, 0.5f, kEps);
    // The paused second is not counted.
    EXPECT_NEAR(h.Elapsed(), 0.5f, kEps);
}

TEST_F(TweenTest, AliveGuardKillsSilently) {
    float x = 0;
    bool alive = true, completed = false;
    int writes = 0;
    // The first two steps write x. Once the guard says false the tween is dropped without a last
    // write and without OnComplete, and a later Kill(true) does not make up for either.
    auto h = Tweens().To([&] { return x; }, [&](float v) { x = v; ++writes; }, 1.0f, 1.0f)
                 .SetAlive([&] { return alive; })
                 .OnComplete([&] { completed = true; });
    Run(0.25f);
    alive = false;
    Run(0.25f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(writes, 2);
    h.Kill(true);
    Run(1);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    float a = 0, b = 0, c = 0;
    TweenHandle hb = Linear(b, 1, 10);
    TweenHandle hc;
    TweenHandle ha = Linear(a, 1, 0.25f);
    // The callback changes the manager while Update() is at work: one tween is killed, one is
    // added, and the caller kills itself.
    ha.OnComplete([&] {
        hb.Kill();
        ha.Kill(true);  // itself, already completing
        hc = Linear(c, 1, 1);
    });
    Run(0.25f);
    EXPECT_FALSE(hb.IsActive());
    EXPECT_TRUE(hc.IsActive());
    EXPECT_EQ(c, 0);  // made during the step: first step next frame
    Run(0.25f);
    EXPECT_NEAR(c, 0.25f, kEps);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);

    // A tween that kills itself midway, and one that kills everything.
    float d = 0;
    TweenHandle hd = Linear(d, 1, 1);
    hd.OnUpdate([&] { if (d >= 0.5f) hd.Kill(); });
    Run(1);
    EXPECT_NEAR(d, 0.5f, kEps);
    Linear(d, 0, 1).OnUpdate([] { Tweens().KillAll(); });
    Run(0.125f);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);

    // Clearing from a callback only kills: the tween that called it is still running.
    LogCapture log;
    auto he = Linear(d, 1, 1);
    he.OnComplete([] { Tweens().Clear(); });
    he.Kill(true);
    Linear(d, 1, 1).OnUpdate([] { Tweens().Clear(); });
    Run(0.125f);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    // One error for each of the two Clear() calls: the first came from Kill(true), the second from
    // within Update().
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(TweenTest, FloatCountsUp) {
    std::string label;
    Tweens().Float(0, 500, 1, [&](float v) { label = std::to_string(int(std::lround(v))); }).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(label, "250");
    Run(0.5f);
    EXPECT_EQ(label, "500");
}

TEST_F(TweenTest, TypingRevealsCodePoints) {
    const std::string text = "Tiếng Việt";  // 10 code points, 14 bytes
    std::vector<std::string> shown;
    Tweens().Typing([&](const std::string& s) { shown.push_back(s); }, text, 1.0f);
    Run(0.5f);
    // Five of ten code points at half time, so typing runs evenly though no ease is set; under out
    // quad it would be past seven.
    EXPECT_EQ(shown.back(), "Tiếng");
    Run(0.5f);
    EXPECT_EQ(shown.back(), text);
    for (const auto& s : shown) {
        ASSERT_EQ(text.compare(0, s.size(), s), 0) << s;
        if (s.size() < text.size()) {
            // A byte of the form 10xxxxxx continues a character in UTF-8. If the next byte were
            // one, the prefix would have cut a letter such as the three-byte ế in half.
            EXPECT_NE(static_cast<unsigned char>(text[s.size()]) & 0xC0, 0x80) << s;
        }
    }
    // Every 1/8 s on a 10-code-point text: never the same prefix twice in a row.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
}

TEST_F(TweenTest, TypingLoopsShowTheWholeTextBeforeRestarting) {
    std::vector<std::string> shown;
    Tweens().Typing([&](const std::string& s) { shown.push_back(s); }, "...", 0.25f).SetLoops(-1);
    Run(0.5f, 1.0f / 32);  // a step lands on each cycle's end
    // Sixteen steps make six entries, so the setter is called when the visible text changes and
    // not on every step.
    const std::vector<std::string> expected = {".", "..", "...", ".", "..", "..."};
    EXPECT_EQ(shown, expected);
}

TEST_F(TweenTest, ShakeIsReproducibleBoundedAndEndsAtTheStart) {
    auto shakeRun = [this] {
        // Seeding again gives both runs the same random numbers, so the paths can be compared for
        // equality.
        Random::Seed(42);
        Vector3 p{1, 2, 0};
        std::vector<Vector3> path;
        Tweens().Shake([&] { return p; }, [&](Vector3 v) { p = v; path.push_back(v); }, 1.0f, Vector3{0.5f, 0.5f, 0});
        Run(1, 1.0f / 64);
        return path;
    };
    const auto first = shakeRun(), second = shakeRun();
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first, second);
    // Without this, a shake that never moved would pass the bounds below.
    bool moved = false;
    for (const auto& v : first) {
        EXPECT_LE(std::abs(v.x - 1), 0.5f + kEps);
        EXPECT_LE(std::abs(v.y - 2), 0.5f + kEps);
        EXPECT_EQ(v.z, 0);
        moved = moved || Vector2::Distance(v.xy(), {1, 2}) > 0.1f;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(first.back().x, 1, kEps);
    EXPECT_NEAR(first.back().y, 2, kEps);

    // A float shakes like a z rotation.
    float angle = 10;
    float widest = 0;
    Tweens().Shake([&] { return angle; }, [&](float v) { angle = v; widest = std::max(widest, std::abs(v - 10)); },
                   1.0f, 25.0f);
    Run(1, 1.0f / 64);
    EXPECT_GT(widest, 10);
    EXPECT_LE(widest, 25 + kEps);
    EXPECT_NEAR(angle, 10, kEps);
}

TEST_F(TweenTest, PunchOvershootsAndReturns) {
    // With elasticity 1 the value swings back below its start; with 0 it stays on the side of the
    // punch.
    for (const float elasticity : {1.0f, 0.0f}) {
        Vector2 scale{1, 1};
        float high = 1, low = 1;
        Tweens().Punch([&] { return scale; },
                       [&](Vector2 v) { scale = v; high = std::max(high, v.x); low = std::min(low, v.x); },
                       Vector2{0.5f, 0.5f}, 1.0f, 10, elasticity);
        // A finer step than usual, so that the samples come close enough to the top of a swing to
        // pass 1.4.
        Run(1, 1.0f / 128);
        EXPECT_GT(high, 1.4f);
        EXPECT_LE(high, 1.5f + kEps);
        if (elasticity == 0) {
            EXPECT_GE(low, 1 - kEps);
        } else {
            EXPECT_LT(low, 0.7f);
        }
        EXPECT_NEAR(scale.x, 1, kEps);
        EXPECT_NEAR(scale.y, 1, kEps);
    }
}

TEST_F(TweenTest, ColorFades) {
    Color c = Color::White();
    Tweens().To([&] { return c; }, [&](Color v) { c = v; }, Color::Clear(), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(c.a, 0.5f, kEps);
    EXPECT_NEAR(c.r, 0.5f, kEps);
}

TEST_F(TweenTest, DelayedCallOnRealTime) {
    int calls = 0;
    Tweens().DelayedCall(0.5f, [&] { ++calls; }).UnscaledTime();
    // Three steps make 0.375 s, still short of 0.5; three more pass it, and the call is made once.
    for (int i = 0; i < 3; ++i) Tweens().Update(0, 0.125f);
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 3; ++i) Tweens().Update(0, 0.125f);
    EXPECT_EQ(calls, 1);
}

// A time line of two moves of one value with a pause and callbacks between them.
class SequenceTest : public TweenTest {
protected:
    float x = 0, side = 0;
    std::vector<std::pair<std::string, float>> events;  // name, sequence time
    float now = 0;

    SequenceHandle Build() {
        auto seq = Tweens().Sequence();
        // Append() puts a child at the end of the line, Join() at the start of the one appended
        // last, and InsertCallback() at a given time, so early fires first though it is added
        // last.
        seq.Append(Linear(x, 10, 1))                                 // 0 .. 1
            .AppendCallback([this] { events.push_back({"mid", now}); })
            .AppendInterval(0.5f)                                      // 1 .. 1.5
            .Append(Linear(x, 20, 1))                                  // 1.5 .. 2.5, starts from 10
            .Join(Linear(side, 1, 0.5f))                              // 1.5 .. 2
            .InsertCallback(0.25f, [this] { events.push_back({"early", now}); });
        seq.OnComplete([this] { events.push_back({"done", now}); }).SetEase(Ease::Linear);
        return seq;
    }
    void Step(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += 0.125f) {
            // Moved on before Update(), so a callback notes the time at which its step ends.
            now += 0.125f;
            Tweens().Update(0.125f, 0.125f);
        }
    }
};

TEST_F(SequenceTest, ChildrenRunOnTheTimeLine) {
    auto seq = Build();
    // 1 + 0.5 + 1; the joined tween ends at 2 and adds nothing.
    EXPECT_NEAR(seq.Duration(), 2.5f, kEps);
    Step(0.5f);
    EXPECT_NEAR(x, 5, kEps);
    Step(1.25f);  // 1.75
    // A quarter of the second move, 10 + 0.25 * 10, and half of the shorter joined one.
    EXPECT_NEAR(x, 12.5f, kEps);
    EXPECT_NEAR(side, 0.5f, kEps);
    Step(0.75f);
    EXPECT_NEAR(x, 20, kEps);
    EXPECT_NEAR(side, 1, kEps);
    const std::vector<std::pair<std::string, float>> expected = {{"early", 0.25f}, {"mid", 1}, {"done", 2.5f}};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartLoopsRewindAndRepeatCallbacks) {
    Build().SetLoops(2);
    Step(2.5f + 0.5f);
    EXPECT_NEAR(x, 5, kEps);
    // At 0.5 s into the second round the joined tween has not begun again, so the rewind must have
    // put side back to 0.
    EXPECT_NEAR(side, 0, kEps);
    Step(2);
    EXPECT_NEAR(x, 20, kEps);
    ASSERT_EQ(events.size(), 5u);  // early, mid; early, mid, done
    EXPECT_EQ(events[2].first, "early");
    EXPECT_NEAR(events[2].second, 2.75f, kEps);
    EXPECT_EQ(events.back().first, "done");
}

TEST_F(SequenceTest, YoyoPlaysBackward) {
    Build().SetLoops(2, LoopType::Yoyo);
    Step(2.5f + 1);  // head back at 1.5
    EXPECT_NEAR(x, 10, kEps);
    Step(1.5f);
    EXPECT_NEAR(x, 0, kEps);
    EXPECT_EQ(events.back().first, "done");
}

TEST_F(SequenceTest, OneLongStepRunsEverything) {
    Build();
    Step(0.125f);
    now = 9;
    // One step passes the rest of the line; neither callback may be skipped, and done still comes
    // last. The line above sets now by hand because Step() is not used.
    Tweens().Update(9, 9);
    EXPECT_NEAR(x, 20, kEps);
    EXPECT_NEAR(side, 1, kEps);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back().first, "done");
}

TEST_F(SequenceTest, KillsAsOneAndPausesAsOne) {
    float y = 0;
    TweenHandle child = Linear(y, 1, 1);
    auto seq = Build();
    // Appended behind the 2.5 s built so far, so the child would start only there, and y is still
    // 0 at the end.
    seq.Append(child);
    Step(0.5f);
    seq.Pause();
    EXPECT_FALSE(child.IsPlaying());
    Step(1);
    EXPECT_NEAR(x, 5, kEps);
    seq.Play();
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    Step(3);
    EXPECT_NEAR(x, 5, kEps);
    EXPECT_EQ(y, 0);
}

TEST_F(SequenceTest, RefusesTweensThatAlreadyRan) {
    LogCapture log;
    float y = 0;
    TweenHandle running = Linear(y, 1, 1);
    Step(0.25f);
    auto seq = Build();
    seq.Append(running);
    EXPECT_TRUE(log.Contains("already started"));
    Step(0.25f);
    EXPECT_NEAR(y, 0.5f, kEps);  // still on its own
    seq.Append(Linear(y, 0, 1));
    EXPECT_TRUE(log.Contains("the sequence has already started"));
    auto fresh = Tweens().Sequence();
    fresh.Append(fresh);
    EXPECT_TRUE(log.Contains("cannot contain itself"));
    // Neither refused tween made it longer; with one more second it would be 3.5.
    EXPECT_NEAR(seq.Duration(), 2.5f, kEps);
}

TEST(SmoothFollowTest, LandsOnAMovingTargetAtTheEnd) {
    SmoothFollow<Vector2> follow(1.0f, Ease::InSine);
    Vector2 item{0, 0}, hero{5, 0};
    for (int i = 0; i < 64; ++i) {
        hero.x += 0.125f;  // runs away faster than the item starts
        item = follow.Step(item, hero, 1.0f / 64);
        // Half way in time the gap is still wider than the 5 it began with, as the curve starts
        // slowly and the target moves 8 units a second.
        if (i == 31) {
            EXPECT_GT(Vector2::Distance(item, hero), 5);
        }
    }
    EXPECT_TRUE(follow.Arrived());
    // The target has gone from 5 to 13 by now; the item lands on where it is, not where it was.
    EXPECT_NEAR(item.x, hero.x, 1e-3f);

    // The same path at any step length.
    const float twice = FollowStep(FollowStep(0.0f, 10.0f, 0.3f, 0.01f), 10.0f, 0.3f, 0.01f);
    // A step of 0.02 closes 0.3 of the gap, 3 of 10. Each half step must close 1 - sqrt(0.7),
    // about 0.163, for two of them to reach 3; 0.15 each would stop at 2.775.
    EXPECT_NEAR(twice, FollowStep(0.0f, 10.0f, 0.3f, 0.02f), kEps);
    EXPECT_NEAR(FollowStep(0.0f, 10.0f, 0.3f, 0.02f), 3, kEps);
}

}  // namespace
