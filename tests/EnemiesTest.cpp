#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HeroWorld.h"
#include "core/CameraFollow.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/data/TiledMap.h"
#include "world/Enemy.h"
#include "world/PieceLoader.h"
#include "world/WavePrefab.h"

// Enemies built as the level stream builds them, from a one-object piece, in the hero's world.
namespace {
std::string Prop(const std::string& name, float value) {
    return R"(<property name=")" + name + R"(" type="float" value=")" + std::to_string(value) + R"("/>)";
}

struct Enemies : HeroWorld {
    void TearDown() override {
        Modules::indexTaskLevel = -1;
        HeroWorld::TearDown();
    }

    // A piece holding one enemy whose collider (w x h units, a circle when `round`) is centred
    // at `at`. The piece wakes only once built, as a laid copy of a template does.
    Enemy* Place(const std::string& kind, Vector2 at, Vector2 size, const std::string& props = "",
                 bool round = false) {
        const int w = static_cast<int>(std::lround(size.x * 100)), h = static_cast<int>(std::lround(size.y * 100));
        const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="2" height="10" tilewidth="100"
     tileheight="100" infinite="0" nextlayerid="3" nextobjectid="3">
 <objectgroup id="1" name="Ground"/>
 <objectgroup id="2" name="Objects">
  <object id="1" type="Enemy" x=")" + std::to_string(100 - w / 2) + R"(" y=")" + std::to_string(500 - h / 2) +
                                 R"(" width=")" + std::to_string(w) + R"(" height=")" + std::to_string(h) + R"(">
   <properties><property name="enemyType" value=")" + kind + R"("/>)" + props + R"(</properties>)" +
                                 (round ? "<ellipse/>" : "") + R"(
  </object>
 </objectgroup>
</map>)";
        std::string error;
        auto map = TiledMap::Parse(text, "Pieces/Enemy.tmx", &error);
        EXPECT_TRUE(map) << error;
        if (!map) return nullptr;
        GameObject* piece = GameObject::Create("Piece");
        piece->SetActive(false);
        PieceLoader::Build(*map, piece, "Enemy");
        piece->transform().SetPosition(at);
        piece->SetActive(true);
        return piece->GetComponentInChildren<Enemy>();
    }
    // Standing on the floor (top at y = -3).
    Enemy* Stand(const std::string& kind, float x, Vector2 size, const std::string& props = "", bool round = false) {
        return Place(kind, {x, -3 + size.y / 2}, size, props, round);
    }

    bool Dead() const { return hero->playerStates == PlayerStates::Dead; }
    static float X(const Enemy* e) { return e->transform().position().x; }
    static std::string Animation(const Enemy* e) { return e->animator ? e->animator->currentAnimation : ""; }

    // A level whose one goal is beating natives, so the count shows.
    void NativeGoal() {
        Modules::listTask = {{Modules::levelRun, {{TypeTaskLevel::KillNative, 5}}}};
        Modules::indexTaskLevel = 0;
    }
};

// ---------------------------------------------------------------- waking

TEST_F(Enemies, EachKindWakesAtItsOwnDistance) {
    struct Case {
        const char* kind;
        float x;      // the enemy's; the hero stands at 0
        Vector2 size;
        bool awake;
        const char* why;
    };
    const Case cases[] = {
        {"Mole", 5.5f, {1.1f, 0.35f}, true, "a mole ahead within 6"},
        {"Mole", -5.5f, {1.1f, 0.35f}, true, "a mole behind within 6"},
        {"Mole", 7, {1.1f, 0.35f}, false, "a mole ahead beyond 6"},
        {"Native", 9.5f, {0.7f, 1.4f}, true, "a native within 10"},
        {"Native", 11, {0.7f, 1.4f}, false, "a native beyond 10"},
        {"Gorilla", 5, {1.2f, 1.9f}, false, "a gorilla ahead, not passed yet"},
        {"Gorilla", -5, {1.2f, 1.9f}, false, "a gorilla passed by less than 6"},
        {"Gorilla", -6.5f, {1.2f, 1.9f}, true, "a gorilla passed by 6 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Load();
        Enemy* e = Stand(c.kind, c.x, c.size);
        ASSERT_NE(e, nullptr);
        Frames(3);
        EXPECT_EQ(e->isEnabled, c.awake);
        EXPECT_EQ(e->isChecking, !c.awake);
        Engine::Reset();
    }
}

TEST_F(Enemies, AWokenGorillaLeavesItsPieceAndShowsItself) {
    Load();
    Enemy* gorilla = Stand("Gorilla", -6.5f, {1.2f, 1.9f});
    GameObject* piece = gorilla->gameObject()->parent();
    EXPECT_FALSE(gorilla->fbx->activeSelf());
    Frames(2);
    EXPECT_EQ(gorilla->gameObject()->parent(), nullptr);
    EXPECT_TRUE(gorilla->fbx->activeSelf());
    piece->transform().SetPosition(Vector2{40, 0});  // the piece moving on no longer carries it
    Frames(1);
    EXPECT_NEAR(X(gorilla), -6.5f, 0.5f);
}

// ---------------------------------------------------------------- hits

TEST_F(Enemies, ANativeIsBeatenUnderProtectionAndKillsOtherwise) {
    struct Case {
        const char* what;
        std::function<void(PlayerController&)> protect;
        bool beaten;
    };
    const Case cases[] = {
        {"on foot", [](PlayerController&) {}, false},
        {"shielded", [](PlayerController& h) { h.usingProtect = true; }, true},
        {"surfing", [](PlayerController& h) { h.Surf(true); }, true},
        {"on the skateboard", [](PlayerController& h) { h.usingSkateboard = true; }, true},
        {"on the rhino", [](PlayerController& h) { h.usingRhino = true; }, true},
        {"on the flying carpet", [](PlayerController& h) { h.usingFlyingCarpet = true; }, true},
        {"on the bird", [](PlayerController& h) { h.usingBird = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Load();
        NativeGoal();
        Enemy* native = Stand("Native", 3, {0.7f, 1.4f});
        StartRunning();
        c.protect(*hero);
        ASSERT_TRUE(Until([&] { return native->wasEnable; }, 2));
        EXPECT_EQ(page->numKillNative, c.beaten ? 1 : 0);
        EXPECT_EQ(Animation(native), c.beaten ? "chet" : "tan cong");
        EXPECT_EQ(log.Contains("call dead by Native"), !c.beaten);
        EXPECT_EQ(native->rigid->bodyType(), RigidbodyType2D::Static);
        // Disarmed: it no longer blocks, and touching it again counts nothing.
        Seconds(0.5f);
        EXPECT_EQ(page->numKillNative, c.beaten ? 1 : 0);
        if (c.beaten) {
            EXPECT_GT(HeroX(), X(native));
        }
        Engine::Reset();
    }
}

TEST_F(Enemies, ARollingStoneStrikesOnlyTheSideItRollsInto) {
    const std::string still = Prop("speedRun", -0.01f);  // barely rolling, so the hero meets it where placed
    {
        SCOPED_TRACE("run into from the left");
        LogCapture log;
        Load();
        Enemy* stone = Stand("RollingStone", 3, {1.6f, 1.6f}, still, true);
        StartRunning();
        ASSERT_TRUE(Until([&] { return stone->wasEnable; }, 2));
        EXPECT_TRUE(log.Contains("call dead by RollingStone"));
        EXPECT_EQ(Animation(stone), "explode");
        Engine::Reset();
    }
    {
        SCOPED_TRACE("landed on from above");
        Load();
        Enemy* stone = Stand("RollingStone", 0, {1.6f, 1.6f}, still, true);
        PlaceHero(0, 0);
        Seconds(0.6f);
        EXPECT_GT(HeroY(), -1.5f);  // resting on it
        EXPECT_FALSE(stone->wasEnable);
        EXPECT_FALSE(Dead());
        EXPECT_EQ(Animation(stone), "rotate");
    }
}

// The child colliders (a spider's body, a mole's attack) reach the enemy they belong to.
TEST_F(Enemies, SpidersMolesAndGorillasKillAnUnprotectedHeroByName) {
    struct Case {
        const char* kind;
        Vector2 at;
        Vector2 size;
    };
    const Case cases[] = {
        {"Spider", {5, -1.3f}, {0.8f, 0.6f}},        // hanging at the hero's head height
        {"Mole", {4, -3 + 0.175f}, {1.1f, 0.35f}},  // rises in the hero's way
        {"Gorilla", {-6.2f, -3 + 0.95f}, {1.2f, 1.9f}},  // runs it down from behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LogCapture log;
        Load();
        Enemy* e = Place(c.kind, c.at, c.size);
        StartRunning();
        ASSERT_TRUE(Until([&] { return Dead(); }, 10));
        EXPECT_TRUE(log.Contains(std::string("call dead by ") + c.kind));
        EXPECT_TRUE(e->wasEnable);
        Engine::Reset();
    }
}

TEST_F(Enemies, AMountRunsPastAWaitingGorillaUntouched) {
    // Hidden until the hero has passed it, a waiting gorilla is nothing to a mount either.
    Load();
    Enemy* gorilla = Stand("Gorilla", 4, {1.2f, 1.9f});
    hero->ChangeToSkateboard();
    StartRunning();
    ASSERT_TRUE(Until([&] { return HeroX() > X(gorilla) + 2; }, 3));
    EXPECT_TRUE(hero->usingSkateboard);
    EXPECT_FALSE(Dead());
    EXPECT_FALSE(gorilla->wasEnable);
}

TEST_F(Enemies, ABeatenMoleSinksAndItsAttackColliderGoes) {
    Load();
    Enemy* mole = Stand("Mole", 4, {1.1f, 0.35f});
    hero->usingProtect = true;
    StartRunning();
    ASSERT_TRUE(Until([&] { return mole->wasEnable; }, 3));
    EXPECT_FALSE(Dead());
    EXPECT_FALSE(mole->gameObject()->GetChild(1)->activeSelf());
    EXPECT_EQ(Animation(mole), "down");
    Seconds(1);
    EXPECT_EQ(Animation(mole), "prepare");
}

// ---------------------------------------------------------------- moving

TEST_F(Enemies, AGorillaChasesFasterOnceAheadAndStopsForGoodWhenTheHeroDies) {
    Load();
    Enemy* gorilla = Stand("Gorilla", -6.5f, {1.2f, 1.9f});
    StartRunning();
    Seconds(0.5f);
    const float run = hero->runSpeed;
    EXPECT_NEAR(gorilla->rigid->velocity().x, run + 1, 1e-3f);

    gorilla->transform().SetPosition(Vector2{HeroX() + 2, -2});  // overtaken
    Frames(3);
    EXPECT_NEAR(gorilla->rigid->velocity().x, run + 4, 1e-3f);

    gorilla->transform().SetPosition(Vector2{HeroX() - 4, -2});
    hero->Dead("Fire");
    Frames(3);
    EXPECT_NEAR(gorilla->rigid->velocity().x, 0, 1e-3f);
    EXPECT_TRUE(gorilla->wasEnable);
    hero->playerStates = PlayerStates::Run;  // back on its feet: the gorilla stays put, harmless
    Seconds(0.5f);
    EXPECT_NEAR(gorilla->rigid->velocity().x, 0, 1e-3f);
}

TEST_F(Enemies, AGorillaLeftFarBehindIsRemoved) {
    Load();
    Enemy* gorilla = Stand("Gorilla", -6.5f, {1.2f, 1.9f});
    Handle<Enemy> handle(gorilla);
    Frames(2);
    ASSERT_TRUE(gorilla->isEnabled);
    PlaceHero(HeroX() + 2, -3);  // 8.5 ahead: more than its distance and one
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(Enemies, ASpiderBobsBetweenItsHookAndItsDepthWithTheThreadFollowing) {
    Load();
    Enemy* spider = Place("Spider", {5, 2}, {0.8f, 0.6f}, Prop("speedRun", 1.5f));
    GameObject* body = spider->fbx.Get();
    auto* silk = spider->gameObject()->GetChild(1)->GetComponent<SpriteRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(silk, nullptr);
    float lowest = 0, highest = -10, worstLag = 0;
    int turns = 0;
    float last = 0, lastStep = 0;
    for (int i = 0; i < 8 * 60; ++i) {
        Frames(1);
        const float y = body->transform().localPosition().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        worstLag = std::max(worstLag, std::fabs(silk->size.y + y));
        const float step = y - last;
        if (step * lastStep < 0) ++turns;
        if (step != 0) lastStep = step;
        last = y;
    }
    EXPECT_NEAR(lowest, -1.5f, 1e-3f);
    EXPECT_NEAR(highest, 0, 1e-3f);
    EXPECT_GE(turns, 3);          // down, up, down, up: over and over
    EXPECT_LT(worstLag, 0.06f);   // the thread is at most a frame behind
}

// ---------------------------------------------------------------- the wave

struct Wave : Enemies {
    Enemy* wave = nullptr;
    // The play scene's wave at `x`, a following camera, the hero at 0.
    void LoadWave(float x) {
        Load([this] {
            camera->gameObject()->AddComponent<CameraFollow>();
            BuildWave(nullptr)->transform().SetPosition(Vector2{0, WavePrefabDefaults{}.position.y});
        });
        wave = Enemy::Wave;
        ASSERT_NE(wave, nullptr);
        wave->transform().SetPosition(Vector2{x, wave->transform().position().y});
        Seconds(0.5f);  // the camera settles 5 ahead of the standing hero
    }
    float D() const { return HeroX() - X(wave); }
    void Bananas(int n) {
        for (int i = 0; i < n; ++i) hero->EatBanana();
    }
};

TEST_F(Wave, WakesOnlyOnceTheLevelHasStartedAndThenKeepsTheHerosSpeed) {
    LoadWave(-8);
    const float x = X(wave);
    Seconds(1);  // the hero stands at the start, far enough ahead
    EXPECT_TRUE(wave->isChecking);
    EXPECT_FLOAT_EQ(X(wave), x);
    StartRunning();
    EXPECT_TRUE(wave->isEnabled);
    EXPECT_FALSE(wave->isChecking);
    EXPECT_EQ(wave->animator->skeletonAnimation->skeleton().CurrentAnimation(), "run");
    Seconds(0.5f);
    EXPECT_NEAR(wave->rigid->velocity().x, hero->runSpeed, 1e-4f);
    const float d = D();
    Seconds(2);
    EXPECT_NEAR(D(), d, 0.05f);
}

TEST_F(Wave, TheSurfMeterSetsHowCloseItComes) {
    struct Case {
        int bananas;  // of 5
        float creep;  // once caught up
    };
    for (const Case& c : {Case{1, 0}, {2, 0.1f}, {3, 0.1f}, {4, 0.25f}, {5, 0.4f}}) {
        SCOPED_TRACE(c.bananas);
        LoadWave(-10);  // the camera 5 ahead of the hero: 15 behind it
        StartRunning();
        Bananas(c.bananas);
        if (c.creep == 0) {
            EXPECT_EQ(wave->speedAdd, 0);
        } else {
            // The last 10 units of the 15 close within 2 to 3 s.
            EXPECT_GE(wave->speedAdd, 10.0f / 3 - 0.1f);
            EXPECT_LE(wave->speedAdd, 10.0f / 2 + 0.1f);
            const float d = D();
            Seconds(3.05f);
            EXPECT_FLOAT_EQ(wave->speedAdd, c.creep);
            EXPECT_NEAR(d - D(), 10, 0.6f);
        }
        Engine::Reset();
    }
}

TEST_F(Wave, ARunningHeroIsNeverCaughtButOneThatStopsIs) {
    LoadWave(-3);
    StartRunning();
    ASSERT_TRUE(Until([&] { return wave->isEnabled; }, 1));
    Bananas(5);
    Seconds(10);  // caught up, crept in and held there
    EXPECT_FALSE(Dead());
    const float hold = WavePrefabDefaults{}.deactiveDistance;
    EXPECT_NEAR(D(), hold, 0.1f);
    EXPECT_NEAR(wave->speedAdd, 0, 0.01f);

    // Bumped 2 units closer (a slow surf, a knock), it drops back to where it held.
    wave->transform().SetPosition(Vector2{X(wave) + 2, WavePrefabDefaults{}.position.y});
    Frames(1);
    EXPECT_NEAR(wave->speedAdd, -1, 0.01f);
    Seconds(4);
    EXPECT_FALSE(Dead());
    EXPECT_NEAR(D(), hold, 0.1f);

    LogCapture log;
    hero->CutRate(-hero->runSpeed, 3);  // brought to a stand
    ASSERT_TRUE(Until([&] { return Dead(); }, 3));
    EXPECT_TRUE(log.Contains("call dead by Wave"));
    Frames(3);
    EXPECT_EQ(wave->rigid->velocity().x, 0);  // waits while the hero lies there
}

TEST_F(Wave, ARevivalSendsItBackHalfAScreenWithNoExtraSpeed) {
    LoadWave(-3);
    StartRunning();
    Bananas(5);
    Seconds(4);
    hero->Dead("Fire");
    Frames(2);
    const float still = X(wave);
    Frames(10);
    EXPECT_FLOAT_EQ(X(wave), still);
    hero->UsingRevival();
    Frames(2);
    EXPECT_NEAR(D(), camera->orthographicSize, 0.2f);
    EXPECT_EQ(wave->speedAdd, 0);
    Seconds(1);
    EXPECT_NEAR(wave->rigid->velocity().x, hero->runSpeed, 1e-4f);
}

TEST_F(Wave, AShieldedHeroInsideItIsCaughtWhenTheShieldEnds) {
    LoadWave(-3);
    StartRunning();
    hero->usingProtect = true;
    wave->transform().SetPosition(Vector2{HeroX() + WavePrefabDefaults{}.back + 1, WavePrefabDefaults{}.position.y});
    Frames(5);
    EXPECT_FALSE(Dead());
    hero->usingProtect = false;
    Frames(3);
    EXPECT_TRUE(Dead());
}

TEST_F(Wave, IsTheScenesWaveOnlyWhileItExists) {
    LoadWave(-3);
    GameObject::Destroy(wave->gameObject());
    Frames(1);
    EXPECT_EQ(Enemy::Wave, nullptr);
    hero->EatBanana();  // the meter still works without a wave
    EXPECT_EQ(hero->sBananaCount, 1);
}
}  // namespace

// The play scene's own wave: behind the hero at the start, still behind the level's
// information panel, chasing once the level has started.
TEST(WaveInPlay, WaitsOutTheInformationPanelThenChases) {
    Engine::Reset();
    Physics2D::ResetSettings();
    Modules::runEndless = false;
    Modules::levelRun = 2;
    SceneManager::LoadSceneNow("Play");
    Engine::Frame(1.0f / 60);
    Enemy* wave = Enemy::Wave;
    PlayerController* hero = PlayerController::Instance;
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(hero, nullptr);
    const float x = wave->transform().position().x;
    EXPECT_LT(x, hero->transform().position().x);
    for (int i = 0; i < 120; ++i) Engine::Frame(1.0f / 60);
    EXPECT_TRUE(wave->isChecking);
    EXPECT_FLOAT_EQ(wave->transform().position().x, x);

    PagePlay::Instance->ButStartGame();
    for (int i = 0; i < 60 && !wave->isEnabled; ++i) Engine::Frame(1.0f / 60);
    EXPECT_TRUE(wave->isEnabled);
    for (int i = 0; i < 180; ++i) Engine::Frame(1.0f / 60);
    EXPECT_GT(wave->transform().position().x, x + 5);
    EXPECT_NE(hero->playerStates, PlayerStates::Dead);
    Engine::Reset();
    Modules::levelRun = 1;
}
