/*
 * Feeds presses, drags and keys to the hero in a simulated world and checks the state, velocity
 * and pending jump that result, then checks how the camera trails the hero. A test loads the world
 * and usually sets the hero running before it sends input. Input goes either straight to the
 * InputManager's handlers or through the event system and the key sink, which end in the same
 * handlers. Swipes act inside the call, while a press turns into a jump in a later frame, so the
 * number of frames run between calls matters. Tests that load more than once reset the engine in
 * between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HeroWorld.h"
#include "core/CameraFollow.h"
#include "core/GroundController.h"
#include "core/InputManager.h"
#include "core/PlayInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/engine/Input.h"

namespace {
// Positions are in pixels with y growing upwards, so a swipe down has a negative y; the centre is
// half of the 1920 by 1080 screen set up by HeroWorld. The input pointer is good only from a load
// until the next Engine::Reset.
struct InputTest : HeroWorld {
    InputManager* input = nullptr;
    const Vector2 centre{960, 540};

    // The hero exists only after Load, so the component is fetched between the two calls.
    // StartRunning sets the Run state directly, without a press that would leave a jump pending.
    void LoadRunning() {
        Load();
        input = hero->GetComponent<InputManager>();
        StartRunning();
    }
    static PointerEventData At(Vector2 p) {
        PointerEventData e;
        e.position = p;
        return e;
    }
    // A finger going down at the centre and sliding by `d` in one movement.
    void Swipe(Vector2 d) {
        // The press comes first so that a jump is pending for the swipe to cancel. No frame runs
        // in between, so the jump cannot fire before the drag arrives.
        input->OnPointerDown(At(centre));
        input->OnBeginDrag(At(centre));
        input->OnDrag(At(centre + d));
    }
};

TEST_F(InputTest, SwipeThresholdIsFifteenPercentOfTheScreenHeight) {
    LoadRunning();
    // 1080 * 0.15 = 162 pixels, the limit behind the distances used in the swipe tests below.
    EXPECT_FLOAT_EQ(input->dragSensitivity, 162);
}

TEST_F(InputTest, APressJumpsAfterAShortDelay) {
    LoadRunning();
    input->OnPointerDown(At(centre));
    EXPECT_TRUE(input->isPointerClick);
    Frames(1);  // 1/60 s: not yet
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
    // The delay ends within the second frame, by 2/60 s or about 33 ms, and the hero is already
    // rising.
    Frames(1);
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
    EXPECT_GT(Vy(), 0);
}

TEST_F(InputTest, OnTheBirdAPressFlapsOnTheNextFrame) {
    LoadRunning();
    hero->usingBird = true;
    input->OnPointerDown(At(centre));
    // One frame is enough here, where the same press on foot needs two.
    Frames(1);
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
}

TEST_F(InputTest, ASwipeDownRightAfterThePressDropsWithoutJumping) {
    LoadRunning();
    Swipe({0, -170});
    EXPECT_FALSE(input->IsJumpPending());
    EXPECT_FALSE(input->isPointerClick);
    EXPECT_EQ(hero->playerStates, PlayerStates::Down);
    // Twelve frames, well past the two that a press needs to become a jump, so a jump that was
    // merely postponed would show.
    Seconds(0.2f);
    EXPECT_NE(hero->playerStates, PlayerStates::Jump);
    EXPECT_LE(Vy(), 0.01f);
}

TEST_F(InputTest, SwipeDirections) {
    struct Case { const char* name; Vector2 d; PlayerStates after; };
    // The threshold is 162 and counts as reached at exactly that distance: 162 down is a swipe,
    // 161 is not. At {200, -150} only the width reaches it, so the hero surfs; at {170, -170} both
    // do and the tie goes to down. Long movements up or left match no swipe, while {-100, -200}
    // still counts as down.
    for (const Case& c : {Case{"down", {0, -162}, PlayerStates::Down},
                          Case{"short down", {0, -161}, PlayerStates::Run},
                          Case{"right", {162, 0}, PlayerStates::Surf},
                          Case{"down-right, wider than deep", {200, -150}, PlayerStates::Surf},
                          Case{"down-right, as wide as deep", {170, -170}, PlayerStates::Down},
                          Case{"down-right, short both ways", {150, -100}, PlayerStates::Run},
                          Case{"up", {0, 300}, PlayerStates::Run},
                          Case{"left", {-300, 0}, PlayerStates::Run},
                          Case{"down-left", {-100, -200}, PlayerStates::Down}}) {
        SCOPED_TRACE(c.name);
        LoadRunning();
        // Without a full banana count a swipe to the right could not show itself as Surf, so the
        // count is filled for all the cases, including those that expect something else.
        hero->sBananaCount = hero->sBananaRequire;
        hero->UpdateSuftProcess();  // a surf is ready
        Swipe(c.d);
        EXPECT_EQ(hero->playerStates, c.after);
        // Anything but a swipe leaves the press to jump.
        EXPECT_EQ(input->IsJumpPending(), c.after == PlayerStates::Run);
        Engine::Reset();
    }
}

TEST_F(InputTest, OneLongMovementMakesASwipeAtEachThreshold) {
    LoadRunning();
    input->OnPointerDown(At(centre));
    input->OnBeginDrag(At(centre));
    // 300 px down in 10 px moves: one swipe at 170, then 130 px that are not enough.
    for (int y = 10; y <= 300; y += 10) input->OnDrag(At(centre - Vector2{0, static_cast<float>(y)}));
    // The swipe moves firstDrag to the point that completed it, 540 - 170 = 370, and the next
    // distance is measured from there. If it stayed at the press, each further move would count as
    // another swipe.
    EXPECT_FLOAT_EQ(input->firstDrag.y, centre.y - 170);
    EXPECT_EQ(hero->playerStates, PlayerStates::Down);

    // A slow movement adds up from its start: four 50 px steps make one swipe at 200.
    Engine::Reset();
    LoadRunning();
    input->OnPointerDown(At(centre));
    input->OnBeginDrag(At(centre));
    for (int x = 50; x <= 200; x += 50) input->OnDrag(At(centre + Vector2{static_cast<float>(x), 0}));
    // No surf was made ready in this test, yet the start still moves, to 960 + 200 = 1160.
    EXPECT_FLOAT_EQ(input->firstDrag.x, centre.x + 200);
}

TEST_F(InputTest, TwoSwipesInOneMovementBothCount) {
    LoadRunning();
    hero->sBananaCount = hero->sBananaRequire;
    hero->UpdateSuftProcess();
    input->OnPointerDown(At(centre));
    input->OnBeginDrag(At(centre));
    input->OnDrag(At(centre + Vector2{0, -170}));  // drop and roll
    EXPECT_EQ(hero->playerStates, PlayerStates::Down);
    // The finger stays down while the roll plays out; the second swipe has to wait for Run.
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run; }, 1.5f));
    // Measured from the first swipe's end this is 170 to the right and 0 down, a clear surf.
    // Measured from the press it would be {170, -170}, a tie that goes to down.
    input->OnDrag(At(centre + Vector2{170, -170}));  // then on from there to the right: surf
    EXPECT_EQ(hero->playerStates, PlayerStates::Surf);
}

TEST_F(InputTest, OnTheBirdASwipeDownDoesNothingAndKeepsItsStart) {
    LoadRunning();
    hero->usingBird = true;
    input->OnPointerDown(At(centre));
    input->OnBeginDrag(At(centre));
    input->OnDrag(At(centre + Vector2{0, -200}));
    // 200 pixels would be a swipe on foot. On the bird neither the start nor the press is used up,
    // so the hold goes on.
    EXPECT_EQ(input->firstDrag.y, centre.y);
    EXPECT_TRUE(input->isPointerClick);
    EXPECT_NE(hero->playerStates, PlayerStates::Down);
}

TEST_F(InputTest, HoldingGlidesEveryFrameUntilTheFingerStops) {
    LoadRunning();
    input->OnPointerDown(At(centre));
    // The press first jumps, and the hold then opens the parachute, so this waits through both.
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Parachute; }, 1.5f));
    Seconds(0.3f);
    EXPECT_EQ(hero->playerStates, PlayerStates::Parachute);
    input->OnPointerExit(At(centre));  // the finger left the play area
    EXPECT_FALSE(input->isPointerClick);
    // Leaving the area has already cleared the press flag, but the release must still end the
    // glide, and it does so without waiting for a frame.
    input->OnPointerUp(At(centre));
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
}

TEST_F(InputTest, PressesIgnoredWhileSurfingOrDead) {
    for (PlayerStates s : {PlayerStates::Surf, PlayerStates::Dead}) {
        LoadRunning();
        hero->playerStates = s;
        input->OnPointerDown(At(centre));
        EXPECT_FALSE(input->isPointerClick);
        EXPECT_FALSE(input->IsJumpPending());
        Engine::Reset();
    }
}

TEST_F(InputTest, ReleasesIgnoredWhileSurfingDownOrRolling) {
    struct Case { const char* name; PlayerStates state; bool rolling; };
    for (const Case& c : {Case{"surf", PlayerStates::Surf, false}, {"down", PlayerStates::Down, false},
                          {"rolling", PlayerStates::Run, true}}) {
        SCOPED_TRACE(c.name);
        LoadRunning();
        hero->Jump();
        Seconds(0.2f);  // in the air, where a release would make it Jump
        hero->playerStates = c.state;
        // The third case keeps the state at Run, so isRolling alone has to make the release
        // ignored.
        hero->isRolling = c.rolling;
        // The jump was called on the hero directly, so no press set this flag. It is set by hand
        // to show that a release clears it even when it leaves the state alone.
        input->isPointerClick = true;
        input->OnPointerUp(At(centre));
        EXPECT_FALSE(input->isPointerClick);
        EXPECT_EQ(hero->playerStates, c.state);
        Engine::Reset();
    }
}

TEST_F(InputTest, AReleaseWhileIdleStartsTheRun) {
    // LoadRunning would force the Run state, so the world is loaded plainly and the hero is left
    // idle.
    Load();
    input = hero->GetComponent<InputManager>();
    EXPECT_EQ(hero->playerStates, PlayerStates::Idle);
    input->OnPointerUp(At(centre));
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
    Seconds(0.5f);
    EXPECT_GT(HeroX(), 2);
}

TEST_F(InputTest, OnTheCarpetTheFingerSteers) {
    LoadRunning();
    hero->usingFlyingCarpet = true;
    input->OnPointerDown(At(centre));
    input->OnBeginDrag(At(centre));
    const Vector2 finger = centre + Vector2{0, 324};  // three units above the centre line
    input->OnDrag(At(finger));
    // No frame has run since the drag, so the camera and the body stand where they stood when the
    // handler worked out the speed. The climb speed is the height from body to finger times
    // flyingSensitivity, and the forward speed is unaffected by the finger.
    const Vector2 world = camera->ScreenToWorldPoint(finger);
    EXPECT_NEAR(Vy(), (world.y - body->position().y) * hero->flyingSensitivity, 1e-4);
    EXPECT_GT(Vy(), 0);
    EXPECT_NEAR(body->velocity().x, hero->runSpeed + hero->addRate, 1e-4);
    EXPECT_FALSE(input->isPointerClick);
    EXPECT_EQ(input->firstDrag.y, finger.y);
    input->OnPointerUp(At(finger));
    EXPECT_FLOAT_EQ(Vy(), 0);  // lifting the finger stops the climb
}

// ---------------------------------------------------------------- the mouse and the keys

TEST_F(InputTest, TheMouseReachesTheHeroThroughThePlayArea) {
    LoadRunning();
    // The play area is the InputManager itself, so events fed below pass through the event
    // system's own press and drag logic before they reach its handlers.
    ASSERT_EQ(EventSystem::PlayArea(), input);
    auto feed = [](PointerEvent::Type type, Vector2 at) { EventSystem::Feed({type, 0, at, true}); };

    // Press, hold to glide, release.
    feed(PointerEvent::Type::Down, centre);
    EXPECT_TRUE(input->isPointerClick);
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Parachute; }, 1.5f));
    feed(PointerEvent::Type::Up, centre);
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run; }, 2));

    // A drag is measured from where it began to count as one (past the event system's threshold).
    feed(PointerEvent::Type::Down, centre);
    feed(PointerEvent::Type::Move, centre + Vector2{0, -12});
    // The 12 pixels that made this a drag are not counted: the start is 540 - 12 = 528. A further
    // 161 pixels is therefore short, though it lies 173 from the press, and 162 is enough.
    EXPECT_FLOAT_EQ(input->firstDrag.y, centre.y - 12);
    feed(PointerEvent::Type::Move, centre + Vector2{0, -12 - 161});
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
    feed(PointerEvent::Type::Move, centre + Vector2{0, -12 - 162});
    EXPECT_EQ(hero->playerStates, PlayerStates::Down);
    EXPECT_FALSE(input->IsJumpPending());
    feed(PointerEvent::Type::Up, centre + Vector2{0, -174});
    EXPECT_FALSE(input->isPointerClick);
}

TEST_F(InputTest, KeysPressHoldAndSwipeThroughTheSameHandlers) {
    LoadRunning();
    ASSERT_EQ(Input::Sink(), hero->GetComponent<PlayInput>());
    InputSink* sink = Input::Sink();

    // The first flag tells down from up and the second marks an auto-repeat.
    sink->OnKey({true, false, "Space"});
    EXPECT_TRUE(input->isPointerClick);
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Parachute; }, 1.5f));
    sink->OnKey({true, true, "Space"});  // auto-repeat changes nothing
    sink->OnKey({false, false, "Space"});
    EXPECT_FALSE(input->isPointerClick);
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run; }, 2));

    sink->OnKey({true, false, "Up"});
    // The key is released before any frame has run, and the jump still comes: letting go does not
    // cancel a pending press.
    sink->OnKey({false, false, "Up"});
    Frames(3);
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run; }, 2));

    // The swipe keys act inside OnKey, so the state is checked without running a frame.
    sink->OnKey({true, false, "Down"});
    EXPECT_EQ(hero->playerStates, PlayerStates::Down);
    EXPECT_FALSE(input->IsJumpPending());
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run; }, 2));
    hero->sBananaCount = hero->sBananaRequire;
    hero->UpdateSuftProcess();
    sink->OnKey({true, false, "Right"});
    EXPECT_EQ(hero->playerStates, PlayerStates::Surf);
    EXPECT_FALSE(input->IsJumpPending());
}

TEST_F(InputTest, TheInputLetsGoWithItsScene) {
    LoadRunning();
    EXPECT_NE(Input::Sink(), nullptr);
    EXPECT_NE(EventSystem::PlayArea(), nullptr);
    // The sink and the play area are held outside the scene, so they must be cleared with it or
    // later input would reach destroyed components.
    Engine::Reset();
    EXPECT_EQ(Input::Sink(), nullptr);
    EXPECT_EQ(EventSystem::PlayArea(), nullptr);
}

// ---------------------------------------------------------------- camera

struct CameraFollowTest : HeroWorld {
    CameraFollow* follow = nullptr;
    // The callback runs after Build, when the camera exists, and before the first frame, so the
    // follower takes part from the start.
    void LoadWithFollow() {
        Load([this] { follow = camera->gameObject()->AddComponent<CameraFollow>(); });
    }
    float CamX() const { return camera->transform().position().x; }
};

TEST_F(CameraFollowTest, EachStepClosesTheSameShareOfTheGap) {
    LoadWithFollow();
    camera->transform().SetPosition(Vector3{-20, 1, -10});
    // The hero is idle, so the target stands still and the gaps depend on the camera alone.
    const float target = HeroX() + follow->offset.x;
    std::vector<float> gaps{target - CamX()};
    for (int i = 0; i < 4; ++i) {
        Engine::Frame(Time::fixedDeltaTime);  // one physics step each
        gaps.push_back(target - CamX());
    }
    for (size_t i = 1; i < gaps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(gaps[i], 0);
        // A constant ratio means a constant share: at a ratio of 0.8, for instance, a gap of 20
        // would shrink to 16 and then 12.8. The check further down asks for more than a tenth per
        // step.
        EXPECT_NEAR(gaps[i] / gaps[i - 1], gaps[1] / gaps[0], 1e-3);
    }
    EXPECT_LT(gaps[1] / gaps[0], 0.9f);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 1);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
}

TEST_F(CameraFollowTest, AtTheFinishItSlidesToTheEndPiece) {
    Load([this] {
        follow = camera->gameObject()->AddComponent<CameraFollow>();
        GameObject::Create("GroundController")->AddComponent<GroundController>();
        GameObject* end = HeroWorld::Solid("Finish", {4, -1}, {1, 4});
        end->tag = "EndGame";
        end->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    });
    // The instance exists only once the scene is loaded, so the end position is set here, before
    // the hero reaches the trigger at x = 4.
    GroundController::Instance->endPos = 12;
    StartRunning();
    ASSERT_TRUE(Until([&] { return hero->isCompleted; }, 2));
    Seconds(3);
    EXPECT_NEAR(CamX(), 12, 0.01);  // the hero runs on; the camera stays on the end piece
    // The point the camera would otherwise chase is more than two units past 12, so it has really
    // stopped following.
    EXPECT_GT(HeroX() + follow->offset.x, 14);
}

TEST_F(CameraFollowTest, FollowsTheRunningHeroJustBehindItsOffset) {
    LoadWithFollow();
    StartRunning();
    Seconds(2);
    // Closing a share of the gap per step settles where the camera gains as much as the hero runs,
    // which leaves a small steady lag and not zero.
    const float gap = HeroX() + follow->offset.x - CamX();
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 1);
}
}  // namespace
