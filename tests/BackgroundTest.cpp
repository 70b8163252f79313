/*
 * Runs the moving backgrounds one fixed-length frame at a time and compares the result with a sum
 * worked out by hand. Scrolling layers move the texture offset of a material shared by name, so
 * their tests read the material; tiles, laid pictures and drifting pictures move or add objects,
 * so their tests read transforms. The active scene's name and the published hero decide whether a
 * layer follows the hero, so a test loads its scene first, then creates its objects, and publishes
 * the hero when it wants one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BGPrallax.h"
#include "core/BackRepeating.h"
#include "core/BackgroundController.h"
#include "core/BackgroundMoveScript.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "player/HeroFlags.h"

namespace {
constexpr const char* kFar = "Sprites/Background/far.svg";  // 1920 px: 19.2 units

struct BackgroundTest : ::testing::Test {
    // The published function returns a copy of this on each call, so a test changes a field here
    // and the next frame sees it.
    HeroFlags hero;

    void SetUp() override { Load("BackgroundTestMenu"); }  // any scene but "Play"
    // The published function captures this fixture, so it is withdrawn before the fixture goes
    // away. The shared material is forgotten too, because it carries the scroll offset.
    void TearDown() override {
        HeroFlags::Withdraw(this);
        Engine::Reset();
        Material::ForgetShared();
    }
    // The reset drops whatever the test built before, so call this before creating objects. The
    // registered scene builds nothing; only its name matters.
    void Load(const std::string& scene) {
        Engine::Reset();
        SceneManager::Register(scene, [](Scene&) {});
        SceneManager::LoadSceneNow(scene);
    }
    void PublishHero() {
        HeroFlags::Publish(this, [this] { return hero; });
    }
    // The default frame is as long as a layer's own 0.01 s step, so n frames make n steps.
    static void Frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    // A scrolling layer; the frame that starts it is taken too, so its first step comes with the next one.
    static BGPrallax* Layer(float speed, bool x = true, bool y = false) {
        GameObject* g = GameObject::Create("layer");
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = kFar;
        r->sharedMaterial = Material::Shared("Jungle");
        auto* p = g->AddComponent<BGPrallax>();
        p->speed = speed;
        p->X = x;
        p->Y = y;
        p->OrderInLayer = 3;
        // A frame of zero length starts the component without letting any time pass.
        Engine::Frame(0);
        return p;
    }
    static Vector2 Offset() { return Material::Shared("Jungle")->mainTextureOffset; }
};
}  // namespace

TEST_F(BackgroundTest, OutsidePlayALayerScrollsAtItsRateAndStartsOverPastOnePicture) {
    BGPrallax* layer = Layer(0.01f);
    EXPECT_EQ(layer->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder, 3);
    Frames(100);
    // 100 steps of 0.01 add up to about 1, which is not yet past the limit.
    EXPECT_NEAR(Offset().x, 1, 1e-4f);
    Frames(1);
    EXPECT_EQ(Offset().x, 0) << "above 1 after 101 steps: back to 0";

    // Scrolling back wraps below -1; y scrolls by the factor alone.
    Material::Shared("Jungle")->mainTextureOffset = {};
    // Two steps of -0.5 give exactly -1, which still stands; the third would give -1.5 and starts
    // over at 0.
    layer->speed = -0.5f;
    layer->Y = true;
    Frames(2);
    EXPECT_FLOAT_EQ(Offset().x, -1);
    Frames(1);
    EXPECT_EQ(Offset().x, 0);
    EXPECT_EQ(Offset().y, 0);
}

TEST_F(BackgroundTest, AtTimeScaleZeroNoLayerMovesEvenAfterRunningFasterThanItsSteps) {
    Layer(0.001f);
    // Two seconds hold 200 steps of 0.001, about 0.2. Even a single step in each of the 120 frames
    // would give 0.12, still above the 0.1 asked for below.
    Frames(120, 1.0f / 60);  // frames longer than the 0.01 s step
    const float moved = Offset().x;
    EXPECT_GT(moved, 0.1f);
    Time::timeScale = 0;
    Frames(60, 1.0f / 60);
    EXPECT_EQ(Offset().x, moved);
}

TEST_F(BackgroundTest, InPlayLayersFollowTheHerosSpeedUntilTheLevelEnds) {
    Load("Play");
    Layer(0.01f);
    Frames(5);
    EXPECT_EQ(Offset().x, 0) << "no hero: nothing to follow";
    PublishHero();
    Frames(5);
    EXPECT_EQ(Offset().x, 0) << "the hero stands still";
    hero.velocityX = 6;
    Frames(5);
    // Five steps of 0.01 times the hero's speed of 6 make 0.3.
    EXPECT_NEAR(Offset().x, 0.3f, 1e-5f);
    hero.isCompleted = true;
    Frames(5);
    EXPECT_NEAR(Offset().x, 0.3f, 1e-5f) << "stays once the end is reached";
}

TEST_F(BackgroundTest, ATileLeapfrogsItsTwinOnceItIsOutToTheLeft) {
    GameObject* tile = GameObject::Create("tile");
    tile->AddComponent<BoxCollider2D>()->SetSize({20, 1});
    tile->transform().SetPosition(Vector2{-19.9f, 0});
    tile->AddComponent<BackRepeating>();
    Frames(1);
    EXPECT_FLOAT_EQ(tile->transform().position().x, -19.9f);
    // The box is 20 wide, so -19.9 is still in and -20.5 is out. The tile then jumps two widths:
    // -20.5 + 40 = 19.5.
    tile->transform().SetPosition(Vector2{-20.5f, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(tile->transform().position().x, 19.5f);

    // The capture has to exist before the component is added, as no frame runs between that and
    // the check.
    LogCapture log;
    GameObject::Create("no box")->AddComponent<BackRepeating>();
    EXPECT_TRUE(log.Contains("no BoxCollider2D"));
}

TEST_F(BackgroundTest, PicturesAreLaidAheadOfTheHeroAndNeverPileUp) {
    GameObject* parent = GameObject::Create("Jungle");
    GameObject* g = GameObject::Create("controller", parent);
    g->transform().SetPosition(Vector2{2, 1});
    auto* controller = g->AddComponent<BackgroundController>();
    controller->sprites = {kFar};
    Frames(1);
    ASSERT_EQ(controller->pictureCount(), 1u);
    EXPECT_EQ(g->GetChild(0)->name, "Jungle");
    // Laying starts at the controller's own position, and lastPos is the place of the newest
    // picture.
    EXPECT_EQ(controller->lastPos, (Vector2{2, 1}));
    EXPECT_FLOAT_EQ(controller->lastSize, 19.2f);
    Frames(10);
    EXPECT_EQ(controller->pictureCount(), 1u) << "without a hero only the first";

    PublishHero();
    hero.x = -20;
    Frames(5);
    EXPECT_EQ(controller->pictureCount(), 1u) << "the hero is not there yet";
    hero.x = 0;  // standing still where nothing ever moves lastPos in a naive rule
    Frames(200);
    EXPECT_EQ(controller->pictureCount(), 2u) << "one more, edge to edge, then it waits";
    EXPECT_FLOAT_EQ(controller->lastPos.x, 2 + 19.2f);

    // The hero walks 200 units in steps of 0.1. The count is checked in every frame, so pictures
    // left behind must go while new ones are laid.
    for (float x = 0; x < 200; x += 0.1f) {
        hero.x = x;
        Frames(1);
        ASSERT_LE(controller->pictureCount(), 3u);
    }
    EXPECT_GT(controller->lastPos.x, 200) << "a whole picture always lies ahead";
    // Pictures stand at 2 + 19.2 k, so only the one at 213.2 (k = 11) fits between both bounds.
    EXPECT_LT(controller->lastPos.x, 200 + 19.2f + 9.7f);
}

TEST_F(BackgroundTest, AMovingPictureDriftsLeftAndStartsOverAfterItsWidth) {
    GameObject* g = GameObject::Create("clouds");
    g->AddComponent<SpriteRenderer>()->sprite = kFar;
    g->transform().SetPosition(Vector3{3, 2, 5});
    auto* move = g->AddComponent<BackgroundMoveScript>();
    move->scrollSpeed = 4;
    // Starting takes the picture's width as the scroll length, with no drift yet.
    Frames(1, 0);
    EXPECT_FLOAT_EQ(move->scrollOffset, 19.2f);
    Frames(25, 0.1f);
    // 2.5 s at speed 4 is 10 units to the left. The z of 5 set above becomes 0.
    EXPECT_NEAR(g->transform().position().x, 3 - 10, 1e-3f);
    EXPECT_EQ(g->transform().position().z, 0);
    Frames(25, 0.1f);
    EXPECT_NEAR(g->transform().position().x, 3 - (20 - 19.2f), 1e-3f) << "one width on, back near the start";
    Time::timeScale = 0;
    const float x = g->transform().position().x;
    Frames(10, 0.1f);
    EXPECT_EQ(g->transform().position().x, x);
}
