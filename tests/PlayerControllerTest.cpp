/*
 * Drives the hero through small simulated worlds and checks speed, state, physics, animation,
 * sound and popups after each action. A typical test sets the static run options in Modules, calls
 * Load() to build the world, calls StartRunning(), acts on the hero, then steps time with Frames,
 * Seconds or Until and reads the result from hero, body and page. Options that the hero takes up
 * while loading, such as the level or the upgrades, have to be set before Load(). Tests that build
 * several worlds in a row mostly call Engine::Reset() between them, and those that switch on a
 * static option put it back. Checks made right after a call, with no frame in between, also pin
 * down that the effect is immediate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HeroWorld.h"
#include "world/Obstacle.h"
#include "world/PieceLoader.h"
#include "core/GroundController.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoadData.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "player/AnimationControl.h"
#include "progression/Achievements.h"

namespace {
using HeroTest = HeroWorld;

// ---------------------------------------------------------------- run speed

TEST(HeroSpeedStep, EndlessStepsOfFiveHundredMetres) {
    struct Case { float metres; int step; };
    // The step is the number of whole 500 m stretches, held at the last of four steps. So 1499
    // gives 2, while 2400 would give 4 by division alone and is capped at 3, as is 100000.
    for (const Case& c : {Case{0, 0}, {499, 0}, {499.9f, 0}, {500, 1}, {999, 1}, {1000, 2}, {1499, 2},
                          {1500, 3}, {2400, 3}, {100000, 3}}) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(PlayerController::SpeedStep(c.metres, 500, 4), c.step);
    }
}

TEST_F(HeroTest, SavedEndlessDistanceIsResumedOnceAndCleared) {
    Modules::runEndless = true;
    // The distance is stored as text and must be in the store before Load(), because the hero
    // picks it up while the world is built.
    SaveLoadData::SaveData("EndlessMetter", "1200", true);
    Load();
    EXPECT_EQ(hero->startPoint, 1200);
    // Loading uses the saved distance up: the store reads "0" afterwards, so the next run would
    // not start at 1200 again.
    EXPECT_EQ(SaveLoadData::LoadData("EndlessMetter", true), "0");
    // 1200 m holds two whole 500 m stretches, so the resumed run starts at speed index 2 and not
    // at the slowest one.
    EXPECT_FLOAT_EQ(hero->runSpeed, hero->runSpeeds[2]);

    StartRunning();
    Seconds(1);
    EXPECT_GT(HeroX(), 3);
    EXPECT_EQ(page->numMetter, 1200 + static_cast<int>(HeroX()));
    // The thousands separator is part of the text. Gluing "1,20" to the metres run works only
    // while those are a single digit: at x = 7.3 the counter is 1207 and the text "1,207m". A
    // longer run here would need another way to build the expected text.
    EXPECT_EQ(page->textMetter, "1,20" + std::to_string(static_cast<int>(HeroX())) + "m");
    // Only the metres run in this scene count for the marathon task.
    EXPECT_EQ(Achievements::numRunMarathon, static_cast<int>(HeroX()) - 0);
}

TEST_F(HeroTest, UnreadableSavedDistanceStartsFromZero) {
    // Text that is not wholly a number counts as no distance at all: "12m" must not be read as 12.
    for (const char* stored : {"", "12m", "abc"}) {
        SCOPED_TRACE(stored);
        Modules::runEndless = true;
        SaveLoadData::SaveData("EndlessMetter", stored, true);
        Load();
        EXPECT_EQ(hero->startPoint, 0);
        EXPECT_FLOAT_EQ(hero->runSpeed, hero->runSpeeds[0]);
        // Each stored text needs a world of its own, since the saved distance is looked at during
        // Load().
        Engine::Reset();
    }
}

TEST_F(HeroTest, EndlessMetresGoToTheCounterOfWhatTheHeroRides) {
    Modules::runEndless = true;
    Load();
    Achievements::maxRunStupidBird = 1000;  // an active bird task
    // The mount flag decides which counter gets the metres. Idle keeps the hero from running, so
    // the distance comes from the position set by hand.
    hero->usingBird = true;
    hero->playerStates = PlayerStates::Idle;
    hero->transform().SetPosition(Vector2{7.5f, -3});
    Frames(2);
    // Metres are cut down to whole ones, so 7.5 counts as 7, and they go to one counter only: the
    // marathon count stays at zero during the ride.
    EXPECT_EQ(Achievements::numRunStupidBird, 7);
    EXPECT_EQ(Achievements::numRunMarathon, 0);
}

TEST_F(HeroTest, CampaignLevelTwentyRunsAtSixWithTheRunAnimationAtOnePointSeven) {
    Modules::levelRun = 20;
    Load();
    EXPECT_FLOAT_EQ(hero->updateSpeed, 1.0f);
    StartRunning();
    EXPECT_FLOAT_EQ(hero->runSpeed, 6);
    EXPECT_NEAR(body->velocity().x, 6, 1e-4);
    EXPECT_EQ(hero->animator->currentAnimation, "run");
    EXPECT_NEAR(AnimationSpeed(), 1.7f, 1e-5);
    const float x = HeroX();
    Seconds(1);
    // The distance covered is measured as well as the velocity, so a hero that has the right speed
    // but is held back by the floor would fail here.
    EXPECT_NEAR(HeroX() - x, 6, 0.15);
}

TEST_F(HeroTest, CampaignProgressIsTheShareOfTheLevelRun) {
    Load([] { GameObject::Create("GroundController")->AddComponent<GroundController>(); });
    // The length is set by hand after loading, which makes the share easy to follow: x = 10 of 40
    // is 25 percent.
    GroundController::Instance->mapLenght = 40;
    hero->transform().SetPosition(Vector2{10, -3});
    Frames(1);
    EXPECT_NEAR(page->numProcess, 25, 0.01);
    EXPECT_EQ(page->textProcess, "25");
    hero->transform().SetPosition(Vector2{60, -3});
    Frames(1);
    // 60 of 40 would be 150 percent; progress stops at 100 once the hero is past the end of the
    // level.
    EXPECT_FLOAT_EQ(page->numProcess, 100);
}

TEST_F(HeroTest, WaitsInIdleUntilTheRunStarts) {
    Load();
    Seconds(0.5f);
    EXPECT_EQ(hero->playerStates, PlayerStates::Idle);
    EXPECT_NEAR(HeroX(), 0, 1e-3);
    EXPECT_NEAR(HeroY(), -3, 0.02);
}

// ---------------------------------------------------------------- jumps

TEST_F(HeroTest, JumpRulesWithAndWithoutTheExtraJump) {
    // secondJumps is the expected outcome: either the apple or the air bounce alone is enough to
    // allow one more jump in the air.
    struct Case { const char* name; bool apple; bool airBounce; bool secondJumps; };
    for (const Case& c : {Case{"plain", false, false, false}, {"apple", true, false, true},
                          {"air bounce", false, true, true}}) {
        SCOPED_TRACE(c.name);
        Load();
        Modules::airBounce = c.airBounce;
        hero->usingApple = c.apple;
        StartRunning();

        hero->Jump();
        EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
        // Jump() sets the vertical speed at once, without waiting for a frame, which is why it can
        // be compared exactly.
        EXPECT_FLOAT_EQ(Vy(), hero->jumpSpeed);
        Seconds(0.3f);
        ASSERT_FALSE(hero->isGrounded());
        const float before = Vy();

        hero->Jump();  // in the air
        // A refused jump must leave the fall untouched, so the speed is compared with the one read
        // just before the tap. An allowed one replaces it with the full jump speed instead of
        // adding to it.
        EXPECT_FLOAT_EQ(Vy(), c.secondJumps ? hero->jumpSpeed : before);
        EXPECT_EQ(hero->jumpCount, c.secondJumps ? 2 : 1);
        // Gravity changes the speed during these frames, so a wrongly accepted third jump would
        // show as a return to jumpSpeed.
        Frames(3);
        const float later = Vy();
        hero->Jump();  // a third tap never jumps
        EXPECT_FLOAT_EQ(Vy(), later);

        // Both conditions are needed: touching the ground is not enough until the state is back to
        // Run, from which the next jump counts as the first again.
        ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run && hero->isGrounded(); }, 4));
        hero->Jump();  // landed: a jump again
        EXPECT_FLOAT_EQ(Vy(), hero->jumpSpeed);
        EXPECT_EQ(hero->jumpCount, 1);

        // Switched off before the next world is built, because the next case sets its own value
        // only after Load().
        Modules::airBounce = false;
        Engine::Reset();
    }
}

TEST_F(HeroTest, AJumpReachesAboutThreeUnitsAndLandsRunning) {
    Load();
    StartRunning();
    const float x0 = HeroX();
    hero->Jump();
    float top = HeroY();
    // Gives the hero time to leave the floor, so that the wait below ends at the landing and not
    // at the take-off.
    Frames(2);
    ASSERT_TRUE(Until([&] {
        // The peak is gathered inside the wait's condition, which runs again as time is stepped.
        // The hero starts at y = -3, so a top near 0 is the expected rise of three units.
        top = std::max(top, HeroY());
        return hero->isGrounded() && hero->playerStates == PlayerStates::Run;
    }, 3));
    EXPECT_NEAR(top - (-3), 3, 0.2);
    EXPECT_NEAR(HeroX() - x0, 5.5f, 0.8f);
    EXPECT_EQ(hero->animator->currentAnimation, "run");
}

TEST_F(HeroTest, OnTheSkateboardOrRhinoJumpsAreThreeHigherAndTheMountTakesTheBlow) {
    for (bool rhino : {false, true}) {
        SCOPED_TRACE(rhino ? "rhino" : "skateboard");
        Load();
        // The conditional below yields the flag itself, not a copy, so the assignment mounts the
        // hero on the rhino or the skateboard.
        StartRunning();
        (rhino ? hero->usingRhino : hero->usingSkateboard) = true;
        hero->Jump();
        EXPECT_FLOAT_EQ(Vy(), hero->jumpSpeed + 3);
        // A deadly hit while mounted costs the mount and leaves the hero alive; both flags are
        // checked because the loop covers either mount.
        hero->Dead("Rock");
        EXPECT_NE(hero->playerStates, PlayerStates::Dead);
        EXPECT_FALSE(hero->usingRhino || hero->usingSkateboard);
        Engine::Reset();
    }
}

TEST_F(HeroTest, JumpSoundIsPlayedAtTheCameraWithTheSoundSetting) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        Load();
        Modules::soundSetting = setting;
        StartRunning();
        // Cleared just before the jump so that the log holds this one sound and nothing from
        // loading or from the start of the run.
        AudioDebug::ClearLog();
        hero->Jump();
        // With the sound setting at 0 the clip is still started, at volume 0, so one record is
        // expected in both cases.
        ASSERT_EQ(AudioDebug::OneShots().size(), 1u);
        const OneShotRecord& shot = AudioDebug::OneShots()[0];
        EXPECT_EQ(shot.clip, "Sounds/jump");
        EXPECT_FLOAT_EQ(shot.volume, static_cast<float>(setting));
        EXPECT_FLOAT_EQ(shot.position.x, camera->transform().position().x);
        EXPECT_FLOAT_EQ(shot.position.z, -10);
        Modules::soundSetting = 1;
        Engine::Reset();
    }
}

TEST_F(HeroTest, HoldingAfterTheApexGlidesUntilReleased) {
    Load();
    StartRunning();
    hero->Jump();
    hero->Parachute();  // still rising: no glide yet
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
    ASSERT_TRUE(Until([&] {
        // Holding is imitated by calling Parachute() over and over. Calls made while the hero
        // still rises have no effect, and the first one accepted after the apex changes the state.
        hero->Parachute();
        return hero->playerStates == PlayerStates::Parachute;
    }, 1));
    EXPECT_EQ(hero->animator->currentAnimation, "fly");
    // The state changes within the call, but gravity and the visible parachute are checked only
    // after the next frame.
    Frames(1);
    EXPECT_FLOAT_EQ(body->gravityScale(), hero->parachuteScale);
    EXPECT_TRUE(hero->parachute->activeSelf());
    const float y = HeroY();
    Seconds(0.5f);
    EXPECT_GT(HeroY(), y - 0.2f);  // barely sinks
    EXPECT_NEAR(body->velocity().x, hero->runSpeed, 1e-4);

    hero->InputRelease();
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
    // Letting go replaces the slow sinking speed with a fixed fall of 1 unit per second and
    // restores full gravity at once; the parachute object is hidden a frame later.
    EXPECT_FLOAT_EQ(Vy(), -1);
    EXPECT_FLOAT_EQ(body->gravityScale(), 1);
    Frames(1);
    EXPECT_FALSE(hero->parachute->activeSelf());
}

// ---------------------------------------------------------------- drops, rolls, vines, water

TEST_F(HeroTest, SwipeDownOnAOneWayPlatformDropsThroughAndItClosesASecondLater) {
    Load();
    PlaceHero(kPlatformX - 2, kPlatformTop);
    ASSERT_TRUE(hero->isGrounded());
    const int player = Layers::NameToLayer("Player");
    // Makes sure the platform is closed to the player first, otherwise the check after the swipe
    // would prove nothing.
    ASSERT_FALSE(effector->PassesLayer(player));
    StartRunning();
    AudioDebug::ClearLog();

    hero->InputDrag(Direction::DOWN);
    // The drop works by opening the platform's effector to three layers, so whichever of them the
    // hero is on falls through.
    EXPECT_TRUE(effector->PassesLayer(player));
    EXPECT_TRUE(effector->PassesLayer(Layers::NameToLayer("Skateboard")));
    EXPECT_TRUE(effector->PassesLayer(Layers::NameToLayer("Transform")));
    EXPECT_FALSE(passThrough->resetMask);
    EXPECT_TRUE(passThrough->wasEnable);
    ASSERT_EQ(AudioDebug::OneShots().size(), 1u);
    EXPECT_EQ(AudioDebug::OneShots()[0].clip, "Sounds/roll");

    // The two waits enclose the one-second limit: at 0.9 s the platform is still open, at 1.1 s it
    // has closed again. Closing it before the hero is clear would leave him caught in it.
    Seconds(0.9f);
    EXPECT_LT(HeroY(), -2.9f);  // fell through to the floor
    EXPECT_TRUE(effector->PassesLayer(player));
    Seconds(0.2f);
    EXPECT_TRUE(passThrough->resetMask);
    EXPECT_FALSE(effector->PassesLayer(player));
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
}

TEST_F(HeroTest, SwipeDownOnTheFloorRollsForThreeQuartersOfASecond) {
    Load();
    StartRunning();
    hero->InputDrag(Direction::DOWN);
    EXPECT_EQ(hero->playerStates, PlayerStates::Down);
    Frames(1);
    EXPECT_TRUE(hero->isRolling);
    EXPECT_EQ(hero->animator->currentAnimation, "jump_down");
    hero->InputDrag(Direction::DOWN);  // already down: ignored
    // One frame plus 0.7 s is still inside the 0.75 s roll; another 0.1 s takes it to about 0.82
    // s, past the end.
    Seconds(0.7f);
    EXPECT_TRUE(hero->isRolling);
    Seconds(0.1f);
    EXPECT_FALSE(hero->isRolling);
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
}

TEST_F(HeroTest, AVineIsGrabbedOnceAndLetGoUpwardHalfASecondLater) {
    Modules::listTask = {{Modules::levelRun, {{TypeTaskLevel::Teeter, 5}}}};  // swings count toward a goal
    Load();
    PlaceHero(29.7f, -1.5f);  // in the air at the rope's end
    StartRunning();
    // The count is compared with its value before the grab, so the test does not depend on where
    // the counter starts.
    const int teeter = page->numTeeter;
    hero->ChangeToVines(vine);
    EXPECT_TRUE(hero->usingVines);
    EXPECT_TRUE(vine->isDynamic());
    auto* hinge = hero->GetComponent<HingeJoint2D>();
    EXPECT_TRUE(hinge->enabled());
    EXPECT_EQ(hinge->connectedBody(), vine);
    // On the rope the hero's forward speed gets an extra part through addRate; it has to be back
    // at 0 after the let-go, or the run would stay too fast.
    EXPECT_FLOAT_EQ(hero->addRate, hero->speedXVines);
    EXPECT_EQ(page->numTeeter, teeter + 1);
    EXPECT_EQ(hero->animator->currentAnimation, "swing");

    hero->ChangeToVines(vine);  // the same vine again: no second swing
    EXPECT_EQ(page->numTeeter, teeter + 1);

    // The rope turns on its hinge and carries the hero forward, its hands on the rope all the way.
    const float x = HeroX();
    float off = 0;
    for (int i = 0; i < 18; ++i) {
        Frames(1);
        // The hinge anchor is the hands' place in the hero's own space. Taken to the world and
        // then into the vine's space, its x is the sideways distance from the rope, whatever angle
        // the rope has reached.
        const Vector2 hands = hero->transform().TransformPoint(hinge->anchor());
        off = std::max(off, std::fabs(vine->transform().InverseTransformPoint(hands).x));
    }
    EXPECT_TRUE(hero->usingVines);
    EXPECT_LT(off, 0.08f) << "the hands left the rope";
    EXPECT_GT(HeroX(), x + 1);
    EXPECT_GT(std::fabs(vine->rotation()), 10);

    // Falling at the moment of release gets the upward launch.
    auto* nudge = hero->gameObject()->AddComponent<AfterHeroUpdate>();
    nudge->action = [&] { body->SetVelocity({body->velocity().x, -1}); };
    // About 0.3 s of the swing has passed in the loop, so this brings it to 0.45 s, just before
    // the let-go at half a second.
    Seconds(0.15f);
    EXPECT_TRUE(hero->usingVines);
    ASSERT_TRUE(Until([&] { return !hero->usingVines; }, 0.2f));
    nudge->action = {};
    EXPECT_FALSE(hinge->enabled());
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_FLOAT_EQ(hero->addRate, 0);
    // The launch sets the vertical speed to speedYVines and does not add it to the fall of -1 that
    // was forced on the body.
    EXPECT_FLOAT_EQ(Vy(), hero->speedYVines);
    EXPECT_EQ(hero->playerStates, PlayerStates::Jump);
}

// The rope as drawn: the vine's skeleton from its hook down to its grip, in the world.
std::vector<Vector2> DrawnRope(const GameObject* vine) {
    std::vector<Vector2> points;
    const auto* art = vine->GetComponentInChildren<SkeletonAnimation>();
    // A vine without a skeleton gives no points. DistanceToLine then returns its huge starting
    // value, so a missing drawing fails the distance check and cannot pass as a perfect fit.
    if (!art) return points;
    // The order matters, since neighbouring points are joined into the line. Each bone's origin is
    // taken through the skeleton's space into the world, and a bone that is not found is left out.
    for (const char* bone : {"vine1", "vine2", "vine3", "grip"})
        if (const Affine2* t = art->skeleton().BoneTransform(bone))
            points.push_back(art->transform().TransformPoint(t->Apply({0, 0})));
    return points;
}

float DistanceToLine(Vector2 p, const std::vector<Vector2>& line) {
    float best = 1e9f;
    for (size_t i = 1; i < line.size(); ++i) {
        const Vector2 a = line[i - 1], ab = line[i] - a, ap = p - a;
        // The share of the segment at which p is nearest, held to 0..1 so that points beyond an
        // end are measured to that end. For p = (1, 1) and a segment from (0, 0) to (0, -2) it is
        // -0.5, held at 0, which gives a distance of about 1.41 and not 1.
        const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        const Vector2 d = ap - ab * t;
        best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return best;
}

TEST_F(HeroTest, TheHandsStayOnTheDrawnVineOfARealPieceThroughTheSwing) {
    // The rope's own wobble once bent the drawn rope a third of a unit away from the hands
    // the hinge holds, while the body stayed right under them.
    GameObject* piece = nullptr;
    // The piece is loaded within Load() so that it belongs to the scene the hero is built in.
    Load([&] {
        piece = PieceLoader::Load("Pieces/TwinVines.tmx", nullptr, "TwinVines");
        if (piece) piece->SetActive(true);  // a template is built hidden
    });
    ASSERT_NE(piece, nullptr);
    Obstacle* rope = nullptr;
    // The first vine found is the one used; later ones in the piece are passed over.
    for (Obstacle* o : piece->GetComponentsInChildren<Obstacle>())
        if (o->obstacleType == ObstacleType::Vines && !rope) rope = o;
    ASSERT_NE(rope, nullptr);
    const Vector2 top = rope->transform().TransformPoint(Vector2{0, 1.85f});
    const Vector2 hands = HeroPrefabDefaults{}.hands;
    // The hands sit hands.y above the hero's own position, so that offset is taken off to bring
    // them, and not the feet, to the wanted height.
    PlaceHero(top.x - 0.2f, top.y - 1 - hands.y);  // the hands a unit under the hook
    StartRunning();
    ASSERT_GE(DrawnRope(rope->gameObject()).size(), 2u) << "the rope's art is shown near the hero";
    hero->playerStates = PlayerStates::Jump;
    hero->ChangeToVines(rope->GetComponent<Rigidbody2D>());
    ASSERT_TRUE(hero->usingVines);
    auto* hinge = hero->GetComponent<HingeJoint2D>();
    // The drawn hands: the middle of the skeleton's two, where the picture of the hero holds on.
    const auto* art = hero->animator->gameObject()->GetComponent<SkeletonAnimation>();
    // Bone positions are in the skeleton's space, so the midpoint is worked out there and taken to
    // the world once. It is read anew on each call because the pose and the hero both move.
    auto drawnHands = [&] {
        const Vector2 a = art->skeleton().BoneTransform("hand_front")->Apply({0, 0});
        const Vector2 b = art->skeleton().BoneTransform("hand_back")->Apply({0, 0});
        return art->transform().TransformPoint((a + b) * 0.5f);
    };
    // Keeps the worst value of each measure: hinge hands to drawn rope, drawn hands to the hold
    // point, and the rope's turn. The two distances can fail separately, since the body may be
    // held correctly while the picture is off.
    float off = 0, drawnOff = 0, turned = 0;
    for (int i = 0; i < 28 && hero->usingVines; ++i) {
        Frames(1);
        // The let-go may come within this frame, and the hinge then no longer describes a hold
        // worth measuring.
        if (!hero->usingVines) break;
        off = std::max(off, DistanceToLine(hero->transform().TransformPoint(hinge->anchor()), DrawnRope(rope->gameObject())));
        const Vector2 hold = rope->transform().TransformPoint(hinge->connectedAnchor());
        drawnOff = std::max(drawnOff, Vector2::Distance(drawnHands(), hold));
        turned = std::max(turned, std::fabs(rope->GetComponent<Rigidbody2D>()->rotation()));
    }
    // Guards the two distance checks: a rope that hardly moved would pass them without testing
    // anything.
    EXPECT_GT(turned, 20) << "the rope swung";
    EXPECT_LT(off, 0.12f) << "the hands left the drawn rope by " << off << " units";
    EXPECT_LT(drawnOff, 0.02f) << "the hero was drawn " << drawnOff << " units off the rope's hold point";
    Seconds(0.6f);
    ASSERT_FALSE(hero->usingVines);
    // While he hangs, the picture is shifted against the body to meet the rope. A shift left over
    // after the let-go would show him beside his collider for the rest of the run.
    EXPECT_EQ(art->transform().localPosition().xy(), Vector2{}) << "let go, the hero is drawn on its feet again";
}

TEST_F(HeroTest, AVineLetGoWhileRisingGivesNoLaunch) {
    Load();
    StartRunning();
    hero->ChangeToVines(vine);
    auto* nudge = hero->gameObject()->AddComponent<AfterHeroUpdate>();
    // Forces a rise of 1 while he is on the rope. The let-go must keep that speed, unlike the
    // falling case, where it is replaced by the launch speed.
    nudge->action = [&] { body->SetVelocity({body->velocity().x, 1}); };
    ASSERT_TRUE(Until([&] { return !hero->usingVines; }, 0.6f));
    EXPECT_FLOAT_EQ(Vy(), 1);
}

TEST_F(HeroTest, AVineTakenWhileGlidingSwingsUnderFullGravity) {
    // Gliding falls at a twentieth of gravity; kept on the rope, the launch at the let-go
    // would carry the hero far above the screen.
    Load();
    PlaceHero(29.7f, -1.5f);
    StartRunning();
    hero->playerStates = PlayerStates::Jump;
    // A downward speed is needed here, because Parachute() does nothing while the hero rises.
    body->SetVelocity({5, -1});
    hero->Parachute();
    ASSERT_EQ(hero->playerStates, PlayerStates::Parachute);
    hero->ChangeToVines(vine);
    EXPECT_FLOAT_EQ(body->gravityScale(), 1);
    ASSERT_TRUE(Until([&] { return !hero->usingVines; }, 0.6f));
    float top = HeroY();
    // Follows the whole flight after the let-go, since the peak comes well after the launch
    // itself.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        top = std::max(top, HeroY());
    }
    EXPECT_LT(top, 6) << "a let-go lifts the hero a few units, not off the screen";
}

TEST_F(HeroTest, WaterBounceWindow) {
    Load();
    EXPECT_FALSE(hero->CheckWaterJump());
    hero->WaitWaterJump();  // a bounce window opens even without the purchase
    EXPECT_TRUE(hero->CheckWaterJump());
    Seconds(1.05f);
    EXPECT_FALSE(hero->CheckWaterJump());
    // The count goes up by the time the window has closed, which marks the bounce as used.
    EXPECT_EQ(hero->jumpWaterCount, 1);
    Engine::Reset();

    // Set before Load(), because the hero's ground mask is checked straight after loading and must
    // already include water.
    Modules::waterBounce = true;
    Load();
    // The layer's number is turned into its bit, the form in which whatIsGround keeps its layers.
    const int water = 1 << Layers::NameToLayer("Water");
    EXPECT_TRUE(hero->whatIsGround & water) << "the first bounce stands on water";
    EXPECT_TRUE(hero->CheckWaterJump());
    hero->WaitWaterJump();
    Seconds(0.5f);
    EXPECT_TRUE(hero->CheckWaterJump());  // bounce as often as needed inside the window
    // Together with the half second before, this is 1.05 s after the window opened, just past its
    // one-second length. Asking in between neither uses it up nor extends it.
    Seconds(0.55f);
    EXPECT_FALSE(hero->CheckWaterJump());  // one window per run
    Modules::waterBounce = false;
}

TEST_F(HeroTest, CutRateSlowsForItsTimeThenEnds) {
    Load();
    StartRunning();
    hero->CutRate(-2, 0.5f);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, hero->runSpeed - 2, 1e-4);
    hero->CutRate(-1, 0.5f);  // a new cut replaces the old one and its end
    // The cuts do not add up: the speed is runSpeed - 1 here, not runSpeed - 3. The new one still
    // holds after 0.3 s and is gone after 0.6 s, past its own half second.
    Seconds(0.3f);
    EXPECT_NEAR(body->velocity().x, hero->runSpeed - 1, 1e-4);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(hero->cutRate, 0);
}

// ---------------------------------------------------------------- surfing, death, revival, level end

TEST_F(HeroTest, SurfNeedsAFullMeterThenDashesForASecondAndShields) {
    Load();
    StartRunning();
    for (int i = 0; i < 4; ++i) hero->EatBanana();
    // Five bananas fill the meter, so four give 0.8, and a swipe to the right is ignored until the
    // fifth.
    EXPECT_FLOAT_EQ(page->suftFill, 0.8f);
    hero->InputDrag(Direction::RIGHT);
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);

    hero->EatBanana();
    EXPECT_TRUE(hero->canbeSuft);
    EXPECT_EQ(page->numCoin, 5);
    hero->InputDrag(Direction::RIGHT);
    EXPECT_EQ(hero->playerStates, PlayerStates::Surf);
    // Starting the dash spends the whole meter, so another one needs five new bananas; the coins
    // counted on the page are a separate total.
    EXPECT_EQ(hero->sBananaCount, 0);
    EXPECT_FALSE(hero->canbeSuft);
    Frames(1);
    EXPECT_NEAR(body->velocity().x, hero->speedSuft, 1e-4);
    EXPECT_TRUE(hero->fxSurt->activeSelf());
    Seconds(1);
    EXPECT_NE(hero->playerStates, PlayerStates::Surf);
    // The shield outlasts the dash. It is still on about a second after the start and has ended,
    // along with the effect, by about 2.6 s.
    EXPECT_TRUE(hero->usingProtect);
    Seconds(1.55f);
    EXPECT_FALSE(hero->usingProtect);
    EXPECT_FALSE(hero->fxSurt->activeSelf());
}

TEST_F(HeroTest, DeathPlaysItsAnimationThenOpensTheReviveBox) {
    Load();
    StartRunning();
    // Has to exist before Dead() is called, as the message is written during that call.
    LogCapture log;
    hero->Dead("Fire");
    EXPECT_EQ(hero->playerStates, PlayerStates::Dead);
    EXPECT_EQ(hero->animator->currentAnimation, "die1");
    EXPECT_TRUE(log.Contains("call dead by Fire"));
    Frames(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 0);
    EXPECT_FALSE(page->WasOpened(PlayPopup::SaveMe));
    // The box opens only after the death animation has had its time, and opening it stops the game
    // clock.
    ASSERT_TRUE(Until([&] { return page->WasOpened(PlayPopup::SaveMe); }, 1.5f));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(log.Contains("recall"));
    EXPECT_NEAR(page->timePlay, Time::time, 0.05);

    hero->Dead("Rock");  // already dead: nothing more
    // A second hit while dead must not open another revive box over the first.
    EXPECT_EQ(std::count(page->opened.begin(), page->opened.end(), PlayPopup::SaveMe), 1);
}

TEST_F(HeroTest, AHeroFallenOutOfTheWorldDies) {
    Load();
    StartRunning();
    LogCapture log;
    PlaceHero(200, 0);  // past the floor's end, nothing below
    ASSERT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Dead; }, 4));
    EXPECT_TRUE(log.Contains("call dead by Fall"));
}

TEST_F(HeroTest, LuckyCharmSavesOncePerRunWithAnInvisibleHalfSecondShield) {
    // The charm is counted into totalLuckyCharm during loading, so owning it later would not help
    // this run.
    Modules::luckyCharm = true;
    Load();
    StartRunning();
    EXPECT_FLOAT_EQ(hero->totalLuckyCharm, 1);
    hero->Dead("Spider");
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
    EXPECT_TRUE(hero->usingProtect);
    Seconds(0.55f);
    EXPECT_FALSE(hero->usingProtect);
    // The shield has run out and the single charm is spent, so the same hit now kills.
    hero->Dead("Spider");
    EXPECT_EQ(hero->playerStates, PlayerStates::Dead);
    Modules::luckyCharm = false;
}

TEST_F(HeroTest, RevivalPutsTheHeroBackRunningWithAShield) {
    Load();
    StartRunning();
    hero->Dead("Native");
    ASSERT_TRUE(Until([&] { return page->WasOpened(PlayPopup::SaveMe); }, 1.5f));
    // Opening the box left the time scale at 0. Without this the frames below would not move the
    // hero.
    Time::timeScale = 1;  // the revive box resumes the game
    AudioDebug::ClearLog();
    hero->UsingRevival();
    Frames(1);
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
    EXPECT_TRUE(hero->usingProtect);
    EXPECT_GT(HeroY(), 1);  // dropped back in from above
    ASSERT_FALSE(AudioDebug::OneShots().empty());
    EXPECT_EQ(AudioDebug::OneShots().back().clip, "Sounds/revive");
    ASSERT_TRUE(Until([&] { return hero->isGrounded(); }, 2));
    Seconds(0.5f);
    EXPECT_NEAR(body->velocity().x, hero->runSpeed, 1e-4);
    // With the half second above and the time of the fall, at least three seconds have passed
    // since the revival, which is longer than its shield lasts.
    Seconds(2.5f);
    EXPECT_FALSE(hero->usingProtect);
}

TEST_F(HeroTest, TheEndTriggerRunsTheHeroOutThenOpensAResultFourSecondsLater) {
    Load([] {
        GameObject* end = HeroWorld::Solid("Finish", {6, -1}, {1, 4});
        end->tag = "EndGame";
        // As a trigger the finish reports the touch without blocking the way, so the hero can run
        // on through it.
        end->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    });
    StartRunning();
    ASSERT_TRUE(Until([&] { return hero->isCompleted; }, 2));
    // Finishing uses the Dead state too; isCompleted tells it apart, and with it set the hero
    // keeps his speed and run animation.
    EXPECT_EQ(hero->playerStates, PlayerStates::Dead);
    const float reached = Time::time;
    Seconds(1);
    EXPECT_NEAR(body->velocity().x, hero->runSpeed, 1e-4);  // runs out
    EXPECT_EQ(hero->animator->currentAnimation, "run");
    EXPECT_TRUE(page->opened.empty());
    ASSERT_TRUE(Until([&] { return !page->opened.empty(); }, 3.5f));
    EXPECT_NEAR(Time::time - reached, 4, 0.05);
    ASSERT_EQ(page->opened.size(), 1u);
    // Either result screen is accepted, and the expected time scale depends on which one opened: a
    // full stop for the level result, a tiny non-zero scale for the spin.
    const bool complete = page->opened[0] == PlayPopup::CompleteLevel;
    EXPECT_TRUE(complete || page->opened[0] == PlayPopup::LuckySpin);
    EXPECT_FLOAT_EQ(Time::timeScale, complete ? 0.0f : 0.00001f);
    EXPECT_FALSE(hero->isCompleted);
    EXPECT_EQ(DataManager::Instance->game_Finish, GAME_FINISH::Victory);
    // The play time is taken when the finish is touched. Taken when the result opens, it would be
    // four seconds too long and miss the 0.1 tolerance.
    EXPECT_NEAR(page->timePlay, reached, 0.1);
}

TEST_F(HeroTest, LevelSeventyTwoAlsoShowsTheLastCongratulation) {
    Modules::levelRun = 72;
    Load([] {
        GameObject* end = HeroWorld::Solid("Finish", {3, -1}, {1, 4});
        end->tag = "EndGame";
        end->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    });
    StartRunning();
    // Six seconds cover the short run to the finish and the four-second wait. The congratulation
    // has to come first, with the usual result after it.
    ASSERT_TRUE(Until([&] { return page->opened.size() == 2; }, 6));
    EXPECT_EQ(page->opened[0], PlayPopup::CongrateLevel72);
}

TEST_F(HeroTest, ResetEndsMountsAndPowerUpsAndReadsTheUpgradeDurations) {
    Modules::levelMagnet = 2;
    Load();
    // The upgrade level is used as an index into the list of magnet levels, so level 2 takes its
    // duration from entry 2.
    EXPECT_FLOAT_EQ(hero->magnetTime, Modules::listLevelMagnet[2].effectItem);
    // Sets what a run could leave behind, so that ResetState() has something to clear in each
    // group: mounts, power-ups, extra speed and the banana meter.
    hero->usingSkateboard = hero->usingApple = hero->usingMagnet = hero->usingProtect = true;
    hero->addRate = 1;
    hero->sBananaCount = 3;
    hero->ResetState();
    EXPECT_FALSE(hero->usingSkateboard || hero->usingApple || hero->usingMagnet || hero->usingProtect);
    EXPECT_FLOAT_EQ(hero->addRate, 0);
    EXPECT_EQ(hero->sBananaCount, 0);
    EXPECT_EQ(hero->playerStates, PlayerStates::Idle);  // the override ends make no hop
    Modules::levelMagnet = 0;
}
}  // namespace

// Dying on a rope before its half-second let-go, then reviving: the rope is let go of,
// or the hero would hang in Jump for the rest of the run.
TEST_F(HeroTest, ARevivalAfterDyingOnAVineLetsGoOfIt) {
    Load();
    StartRunning();
    hero->ChangeToVines(vine);
    Frames(5);
    hero->Dead("Fire");
    // Five frames on the rope plus this second go well past the half-second let-go, so the revival
    // itself has to free the hero.
    Seconds(1);  // the let-go came and went while dead
    hero->UsingRevival();
    Frames(2);
    auto* hinge = hero->GetComponent<HingeJoint2D>();
    EXPECT_FALSE(hero->usingVines);
    EXPECT_FALSE(hinge->enabled());
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_EQ(hero->playerStates, PlayerStates::Run);
}

TEST_F(HeroTest, AVineCaughtAnywhereAlongItCarriesTheHeroOn) {
    // Held where it was caught near the hook, the hero swung on a short radius and hardly
    // moved on in the half second of the swing (a third of a unit), and the wave caught it.
    // Driven at the run's speed all the way, the rope turned past level (to 121 degrees).
    const Vector2 hands = HeroPrefabDefaults{}.hands;
    // Distances below the hook: the hands start at y = 1.8, 0.5 and -0.9, which covers a grip near
    // the top, in the middle and near the end.
    for (float below : {0.2f, 1.5f, 2.9f}) {  // the fixture's rope hangs from (30, 2) to (30, -1)
        SCOPED_TRACE(below);
        Load();
        PlaceHero(29.8f, 2 - below - hands.y);
        StartRunning();
        hero->playerStates = PlayerStates::Jump;
        body->SetVelocity({hero->runSpeed, 0});
        const float x = HeroX(), run = hero->runSpeed * 0.5f;  // what running on would have made of the swing's time
        hero->ChangeToVines(vine);
        auto* hinge = hero->GetComponent<HingeJoint2D>();
        float off = 0, turned = 0;
        // The frame limit only stops a swing that never ends; the check after the loop then
        // reports it.
        for (int i = 0; i < 60 && hero->usingVines; ++i) {
            Frames(1);
            if (!hero->usingVines) break;
            turned = std::max(turned, std::fabs(vine->rotation()));
            const Vector2 held = vine->transform().InverseTransformPoint(hero->transform().TransformPoint(hinge->anchor()));
            off = std::max(off, std::fabs(held.x));
        }
        EXPECT_FALSE(hero->usingVines);
        // At a run speed of 6, for example, half a second of running is 3 units, and the swing has
        // to carry the hero more than 2.25.
        EXPECT_GT(HeroX() - x, 0.75f * run) << "the swing carried the hero on";
        EXPECT_LT(off, 0.08f) << "the hands left the rope";
        // The vine's rotation is 0 when it hangs straight down, so 90 degrees is the point where
        // it would lie level.
        EXPECT_LT(turned, 90) << "the rope swung past level";
    }
}
