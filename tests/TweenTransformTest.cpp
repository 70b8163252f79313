/*
 * Runs tweens on scene objects through real engine frames and checks where the objects and the
 * tween handles end up. A test creates objects in an empty scene, starts tweens on their
 * transforms, advances time with Frames and reads the results back. Engine, scenes and tweens are
 * global state, so the engine is reset both before and after a test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenTransform.h"

namespace {

constexpr float kEps = 1e-4f;

struct TweenTransformTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override { Engine::Reset(); }
    // Frames of 1/8 s, so the engine's clock lands on the points the tests name.
    static void Frames(float seconds) {
        // The slack keeps a rounded sum from adding a frame. A length between steps rounds up: 0.3
        // s runs three frames.
        for (float t = 0; t < seconds - 1e-6f; t += 0.125f) Engine::Frame(0.125f);
    }
};

TEST_F(TweenTransformTest, EngineStepsTweensOnGameOrRealTime) {
    Transform& popup = GameObject::Create("popup")->transform();
    Transform& ring = GameObject::Create("ring")->transform();
    // From makes 0 the start and the present scale the end, and it applies at once: the scale is
    // read as zero before a frame has run.
    DOScale(popup, 0.0f, 1).From().SetEase(Ease::Linear);  // pops in from nothing
    DOLocalRotate(ring, 360, 1).SetEase(Ease::Linear).UnscaledTime();
    EXPECT_EQ(popup.localScale(), Vector2::Zero());
    Time::timeScale = 0;
    Frames(0.5f);
    EXPECT_EQ(popup.localScale(), Vector2::Zero());
    EXPECT_NEAR(ring.localRotation(), 180, kEps);
    Time::timeScale = 1;
    Frames(0.5f);
    EXPECT_NEAR(popup.localScale().x, 0.5f, kEps);
    EXPECT_NEAR(ring.localRotation(), 360, kEps);
}

TEST_F(TweenTransformTest, TweensDieWithTheirObject) {
    GameObject* item = GameObject::Create("item");
    bool completed = false;
    auto move = DOMove(item->transform(), {5, 0, 0}, 1).OnComplete([&] { completed = true; });
    auto shake = DOShakeRotation(item->transform(), 1, 25).SetLoops(-1);
    Frames(0.25f);
    GameObject::Destroy(item);
    Frames(0.25f);  // gone at the end of the frame; the next step finds it missing
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    // 1.5 s have now passed, more than the move's 1 s, so a surviving move would have called back.
    Frames(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTransformTest, OneAxisLeavesTheOtherAlone) {
    Transform& bridge = GameObject::Create("bridge")->transform();
    bridge.SetPosition(Vector3{3, 2, 0});
    DOMoveY(bridge, -8, 1).SetDelay(0.25f).SetEase(Ease::InSine);
    Frames(0.5f);
    // Moves x halfway through the tween. A tween writing the whole position would pull x back to
    // 3.
    bridge.SetPosition(Vector3{7, bridge.position().y, 0});
    // 1.5 s in all covers the delay of 0.25 s and the 1 s of movement.
    Frames(1);
    EXPECT_NEAR(bridge.position().x, 7, kEps);
    EXPECT_NEAR(bridge.position().y, -8, kEps);
}

TEST_F(TweenTransformTest, KillPauseAndPlayByTransform) {
    Transform& button = GameObject::Create("button")->transform();
    DOPunchRotation(button, 6, 1, 5).SetLoops(-1);
    DOPunchScale(button, {0.05f, 0.05f}, 3).SetLoops(-1);
    EXPECT_EQ(DOPause(button), 2);
    Frames(0.25f);
    EXPECT_EQ(button.localRotation(), 0);
    EXPECT_EQ(DOPlay(button), 2);
    Frames(0.125f);
    EXPECT_NE(button.localRotation(), 0);
    EXPECT_EQ(DOKill(button, true), 2);  // each ends its cycle: back at the start
    EXPECT_NEAR(button.localRotation(), 0, kEps);
    EXPECT_NEAR(button.localScale().x, 1, kEps);
}

TEST_F(TweenTransformTest, LinkToGuardsHandMadeTweens) {
    GameObject* label = GameObject::Create("label");
    float alpha = 1;
    // The tween drives a local variable, so nothing but LinkTo ties it to the label. It lasts 1 s
    // and the test ends at 0.5 s, so it cannot simply have run out.
    auto fade = LinkTo(Tweens().To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f), label, label);
    Frames(0.25f);
    EXPECT_TRUE(Tweens().IsTweening(label));
    GameObject::Destroy(label);
    Frames(0.25f);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
