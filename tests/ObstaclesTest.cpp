/*
 * Puts the hero of a small physics world against single obstacles and checks what each does to the
 * hero, to itself and to the level's task counts. A test builds its obstacle in code, then lets
 * the hero run or fall into it, or calls the obstacle's handler directly where contact would add
 * nothing. Results are read from the hero's state, the page's counters, the obstacle's colliders
 * and the captured log, which names the cause of a death. Tests with several cases either rebuild
 * the world between them or move the hero on along the floor. The last test loads the game's own
 * pieces and checks how their obstacles are equipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroWorld.h"
#include "core/TaskLevel.h"
#include "platform/physics/Collision2D.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "world/Obstacle.h"
#include "world/PieceLoader.h"

// Obstacles met by the hero of a small play world: the floor's top is at y = -3 and the
// hero stands at x = 0.
namespace {
using K = TypeTaskLevel;

// The log is a member, so it lives for the whole test, even where a test calls TearDown and SetUp
// again to get a new world. Deaths logged before such a rebuild can still be found after it.
struct ObstaclesTest : HeroWorld {
    LogCapture log;

    void SetUp() override {
        HeroWorld::SetUp();
        Load();
        // Room for every goal an obstacle counts.
        Modules::listTask = {{Modules::levelRun,
                              {{K::BreakBarrel, 9}, {K::PassQuagmire, 9}, {K::BreakCobweb, 9}, {K::JumpMushrooms, 9}}}};
        // Points at the single entry of the list above. TearDown sets it back to -1, as the index
        // is global and would outlive the test.
        Modules::indexTaskLevel = 0;
    }
    void TearDown() override {
        Modules::indexTaskLevel = -1;
        Modules::waterBounce = false;
        HeroWorld::TearDown();
    }

    // No frame runs in here, so the type, and whatever a caller sets on the result right away, is
    // in place before the obstacle's first frame. The position is the centre of the box: a 1 by 1
    // box at y = -2.5 stands on the floor at -3.
    static Obstacle* Make(ObstacleType type, Vector2 centre, Vector2 size, bool trigger,
                          const char* layer = "Obstacle") {
        GameObject* g = GameObject::Create(std::string(Name(type)));
        g->layer = Layers::NameToLayer(layer);
        g->transform().SetPosition(centre);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        auto* o = g->AddComponent<Obstacle>();
        o->obstacleType = type;
        return o;
    }
    // A broken obstacle keeps its object but has its colliders off, so one enabled collider is
    // enough to call it whole. The object must still exist.
    static bool CollidersOn(const Obstacle* o) {
        for (Collider2D* c : o->gameObject()->GetComponents<Collider2D>())
            if (c->enabled()) return true;
        return false;
    }
    bool Dead() const { return hero->playerStates == PlayerStates::Dead; }
    // Both parts are needed: the log may hold the death of an earlier case, while the state
    // belongs to the present hero.
    bool DiedBy(const std::string& cause) const { return Dead() && log.Contains("call dead by " + cause); }
    // The highest upward speed over the next `seconds`.
    float TopVy(float seconds) {
        // Starts from the speed at the moment of the call, so a launch already under way counts.
        // The world moves on while it measures, and the cast drops a part of a frame.
        float top = Vy();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            top = std::max(top, Vy());
        }
        return top;
    }
    // Clears any sideways speed, so the hero comes straight down at first. A negative vy starts it
    // already falling.
    void Drop(float x, float y, float vy = 0) {
        hero->transform().SetPosition(Vector2{x, y});
        body->SetVelocity({0, vy});
    }
};
}  // namespace

// The cases share one world: each spring is placed 3 ahead of wherever the hero then is. A plain
// landing launches at the spring's cutRate of 14, and a dropping hero at 14 * 1.3 = 18.2.
TEST_F(ObstaclesTest, ASpringLaunchesOnlyAHeroComingFromAboveAndHarderWhenDropping) {
    struct Case {
        const char* what;
        bool fromAbove, dropping;
        float launch;  // 0: none
        ItemType mount = ItemType::None;
    } cases[] = {
        {"landing on it", true, false, 14},
        {"dropping onto it", true, true, 14 * 1.3f},
        {"running into its side", false, false, 0},
        {"landing on it on the skateboard", true, false, 14, ItemType::Skateboard},
        {"landing on it on the rhino", true, false, 14, ItemType::Rhino},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obstacle* spring = Make(ObstacleType::Springs, {HeroX() + 3, -2.8f}, {1.2f, 0.4f}, false);
        spring->cutRate = 14;
        if (c.fromAbove) {
            // The spring covers 2.4 to 3.6 ahead of the hero's old place and its top is at -2.6,
            // so this point is 0.4 above it and near its left edge.
            Drop(HeroX() + 2.6f, -2.2f);
            if (c.mount == ItemType::Skateboard) hero->ChangeToSkateboard();
            if (c.mount == ItemType::Rhino) hero->ChangeToRhino();
            if (c.dropping) hero->playerStates = PlayerStates::Down;  // a dropping hero moves on as it falls
        } else {
            StartRunning();
        }
        const float top = TopVy(1.2f);
        if (c.launch > 0) {
            EXPECT_NEAR(top, c.launch, 0.4f);
        } else {
            EXPECT_LT(top, 4);
        }
        EXPECT_EQ(spring->wasEnable, c.launch > 0);
        // Spring, mount and state are cleared and the hero is moved 8 on, so the next case begins
        // on empty floor.
        GameObject::Destroy(spring->gameObject());
        hero->CancelAllTranform(true, false);
        hero->playerStates = PlayerStates::Idle;
        PlaceHero(HeroX() + 8, -3);
    }
    // One for each of the four launches; running into the side counts nothing.
    EXPECT_EQ(page->numJumpMushrooms, 4);
}

TEST_F(ObstaclesTest, AWoodBoxBreaksOnceSlowingTheHeroForThreeSeconds) {
    Obstacle* box = Make(ObstacleType::WoodBox, {4, -2.5f}, {1, 1}, true);
    StartRunning();
    ASSERT_TRUE(Until([&] { return box->wasEnable; }, 2));
    EXPECT_FLOAT_EQ(hero->cutRate, -1);
    EXPECT_FALSE(CollidersOn(box)) << "broken, the hero runs on";
    EXPECT_EQ(page->numBreakBarrel, 1);
    // 2.8 s and then 0.3 s more put one check on each side of the 3 s for which the slowdown
    // lasts.
    Seconds(2.8f);
    EXPECT_FLOAT_EQ(hero->cutRate, -1);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(hero->cutRate, 0);

    // A second touch, made by calling the handler since the colliders are off. The box has already
    // been used, so it must neither slow the hero again nor count again.
    box->OnTriggerEnter2D(hero->bodyCollider.Get());
    EXPECT_FLOAT_EQ(hero->cutRate, 0);
    EXPECT_EQ(page->numBreakBarrel, 1);
    EXPECT_FALSE(Dead());
}

TEST_F(ObstaclesTest, ABushSlowsTheHeroOnceAndTheShieldPassesItToo) {
    Obstacle* bush = Make(ObstacleType::Bush, {4, -2.6f}, {1.6f, 0.8f}, true);
    StartRunning();
    // The bush ends at x = 4.8, so at 6 the hero has passed through it, and the slowdown checked
    // below outlasts the contact.
    ASSERT_TRUE(Until([&] { return HeroX() > 6; }, 3));
    EXPECT_TRUE(bush->wasEnable);
    EXPECT_EQ(page->numPassQuagmire, 1) << "staying in it counts nothing more";
    EXPECT_FLOAT_EQ(hero->cutRate, -1);
    EXPECT_TRUE(CollidersOn(bush)) << "a bush is not broken";

    auto* shield = hero->protect->AddComponent<CircleCollider2D>();
    shield->SetIsTrigger(true);
    auto* ground = Solid("Stone", {80, -8}, {1, 1})->GetComponent<Collider2D>();
    // Placed at x = 60, far from the running hero, so only the direct calls below can set it off.
    // The stone is tried first, because a bush already set off could not show that the stone is
    // ignored.
    Obstacle* far = Make(ObstacleType::Bush, {60, -2.6f}, {1.6f, 0.8f}, true);
    far->OnTriggerEnter2D(ground);
    EXPECT_FALSE(far->wasEnable) << "only the hero and its shield";
    far->OnTriggerEnter2D(shield);
    EXPECT_TRUE(far->wasEnable);
    EXPECT_EQ(page->numPassQuagmire, 2);
}

TEST_F(ObstaclesTest, ASpiderWebSlowsAndCountsOnEveryEntry) {
    Obstacle* web = Make(ObstacleType::Spiderweb, {4, -2.25f}, {1.3f, 1.5f}, true);
    for (int pass = 1; pass <= 2; ++pass) {
        PlaceHero(0, -3);
        // Cleared before each pass, so the -1 found below comes from this entry and not from the
        // one before.
        hero->cutRate = 0;
        StartRunning();
        ASSERT_TRUE(Until([&] { return HeroX() > 6; }, 3));
        EXPECT_EQ(page->numBreakCobweb, pass) << "once an entry, however many colliders the hero has";
        EXPECT_FLOAT_EQ(hero->cutRate, -1);
    }
    EXPECT_TRUE(CollidersOn(web));
}

// Calls the hit handler directly on an obstacle far off at x = 50, so the result depends on the
// type and the hero's protection alone. With no death and nothing broken, the hit leaves both as
// they were. The wood box on foot is such a row: it breaks when the hero enters its trigger, not
// through this call.
TEST_F(ObstaclesTest, HittingBreakablesKillsOnFootAndSmashesThemUnderProtection) {
    enum class Hero { Foot, Shield, Skateboard, Rhino, Surfing };
    struct Case {
        ObstacleType type;
        Hero hero;
        const char* death;  // null: alive
        bool broken;
    } cases[] = {
        {ObstacleType::Rock, Hero::Foot, "Rock", false},
        {ObstacleType::Fire, Hero::Foot, "Fire", false},
        {ObstacleType::StoneColumn, Hero::Foot, nullptr, false},
        {ObstacleType::Cliff, Hero::Foot, nullptr, false},
        {ObstacleType::WoodBox, Hero::Foot, nullptr, false},
        {ObstacleType::Rock, Hero::Shield, nullptr, true},
        {ObstacleType::Fire, Hero::Shield, nullptr, true},
        {ObstacleType::Rock, Hero::Skateboard, nullptr, true},
        {ObstacleType::Fire, Hero::Skateboard, nullptr, true},
        {ObstacleType::Cliff, Hero::Rhino, nullptr, true},
        {ObstacleType::StoneColumn, Hero::Surfing, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.type)) + " hero " + std::to_string(static_cast<int>(c.hero)));
        // A dead hero would spoil the next row, so each row gets a new world. The log stays, which
        // is why the two deaths have different causes.
        TearDown();
        SetUp();
        hero->usingProtect = c.hero == Hero::Shield;
        hero->usingSkateboard = c.hero == Hero::Skateboard;
        hero->usingRhino = c.hero == Hero::Rhino;
        if (c.hero == Hero::Surfing) hero->playerStates = PlayerStates::Surf;
        Obstacle* o = Make(c.type, {50, -2.5f}, {1, 1}, false);
        o->PlayerThowHandle();
        EXPECT_EQ(Dead(), c.death != nullptr);
        if (c.death) {
            EXPECT_TRUE(DiedBy(c.death));
        }
        EXPECT_EQ(CollidersOn(o), !c.broken);
    }
}

// The rock is solid and the fire is a trigger, so the two cases cover both kinds of contact.
TEST_F(ObstaclesTest, RunningIntoRockAndFireOnFootKills) {
    struct Case {
        ObstacleType type;
        bool trigger;
    } cases[] = {{ObstacleType::Rock, false}, {ObstacleType::Fire, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.type)));
        TearDown();
        SetUp();
        Make(c.type, {4, -2.5f}, {1, 1}, c.trigger);
        StartRunning();
        ASSERT_TRUE(Until([&] { return Dead(); }, 2));
        EXPECT_TRUE(DiedBy(std::string(Name(c.type))));
    }
}

TEST_F(ObstaclesTest, ARockIsSmashedByTheSkateboardAndStoodOnFromAbove) {
    Obstacle* top = Make(ObstacleType::Rock, {0, -2.6f}, {1, 0.8f}, false);
    PlaceHero(0, -1.5f);
    Seconds(1);
    EXPECT_FALSE(Dead()) << "landing on a rock is standing on it";
    EXPECT_TRUE(CollidersOn(top));
    // The rock's top is at -2.6 + 0.4 = -2.2, so a height above -2.3 means the hero rests on it
    // and has not sunk through to the floor at -3.
    EXPECT_GT(HeroY(), -2.3f);

    GameObject::Destroy(top->gameObject());
    PlaceHero(0, -3);
    hero->usingSkateboard = true;
    Obstacle* rock = Make(ObstacleType::Rock, {4, -2.6f}, {1, 0.8f}, false);
    StartRunning();
    ASSERT_TRUE(Until([&] { return !CollidersOn(rock); }, 2));
    EXPECT_FALSE(Dead());
    Seconds(0.5f);
    // The rock reached to x = 4.5, so passing 5 shows that its remains do not hold the hero up.
    EXPECT_GT(HeroX(), 5) << "the hero runs through the broken rock";
}

TEST_F(ObstaclesTest, ColumnsAndCliffsOnlyBlockAHeroOnFoot) {
    for (ObstacleType type : {ObstacleType::StoneColumn, ObstacleType::Cliff}) {
        SCOPED_TRACE(std::string(Name(type)));
        TearDown();
        SetUp();
        Obstacle* o = Make(type, {4, -2}, {0.9f, 2}, false);
        StartRunning();
        Seconds(2);
        EXPECT_FALSE(Dead());
        EXPECT_TRUE(CollidersOn(o));
        // The near face is at 4 - 0.45 = 3.55. After 2 s of running the hero is still short of it.
        EXPECT_LT(HeroX(), 4 - 0.45f);
    }
}

TEST_F(ObstaclesTest, ARiverDrownsTheHeroAndIsSolidAgainASecondLater) {
    // The water's surface is at -3.5 + 0.5 = -3, level with the floor's top.
    Obstacle* river = Make(ObstacleType::River, {5, -3.5f}, {4, 1}, false, "Water");
    river->gameObject()->tag = "Water";
    auto* water = river->GetComponent<Collider2D>();
    Drop(5, -1.5f);
    ASSERT_TRUE(Until([&] { return Dead(); }, 2));
    EXPECT_TRUE(DiedBy("River"));
    EXPECT_TRUE(water->isTrigger()) << "the hero sinks";
    // The checks at 0.9 s and 1.1 s after the death lie on both sides of the second after which
    // the water turns solid.
    Seconds(0.9f);
    EXPECT_TRUE(water->isTrigger());
    Seconds(0.2f);
    EXPECT_FALSE(water->isTrigger());
}

// The window runs from the first touch and a second bounce does not extend it. The last drop
// begins about 0.3 + 0.3 + 0.6 = 1.2 s after the first, but only about 0.9 s after the second, so
// a window restarted by the second bounce would still be open and the hero would live.
TEST_F(ObstaclesTest, TheWaterBounceLiftsTheHeroForOneSecondThenTheRiverKills) {
    Modules::waterBounce = true;
    Obstacle* river = Make(ObstacleType::River, {5, -3.5f}, {4, 1}, false, "Water");
    river->gameObject()->tag = "Water";
    Drop(5, -2.5f, -3);
    const float first = TopVy(0.3f);
    EXPECT_NEAR(first, hero->jumpSpeed + 5, 0.4f);
    EXPECT_FALSE(Dead());

    Drop(5, -2.5f, -3);  // back on the water within the second
    EXPECT_NEAR(TopVy(0.3f), hero->jumpSpeed + 5, 0.4f);
    EXPECT_FALSE(Dead());

    Seconds(0.6f);  // the window has closed
    Drop(5, -2.5f, -3);
    ASSERT_TRUE(Until([&] { return Dead(); }, 1));
    EXPECT_TRUE(DiedBy("River"));
}

TEST_F(ObstaclesTest, UnderAShieldTheRiverKeepsItsOwnRule) {
    // The shield breaks what it touches, but water is not broken: the board still rides it
    // and a hero on foot still drowns.
    struct Case {
        const char* what;
        bool board;
        bool drowns;
    } cases[] = {{"on the skateboard", true, false}, {"on foot", false, true}};  // the log keeps the first death
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Obstacle* river = Make(ObstacleType::River, {HeroX() + 5, -3.5f}, {4, 1}, false, "Water");
        river->gameObject()->tag = "Water";
        hero->playerStates = PlayerStates::Run;
        if (c.board) hero->ChangeToSkateboard();
        hero->UsingProtect(false, true, -1);
        Drop(HeroX() + 5, -2.5f, -3);
        // Ample time for the fall: from 0.5 above the surface at a speed of 3 it takes less than
        // 0.2 s.
        Seconds(0.5f);
        EXPECT_EQ(Dead(), c.drowns);
        EXPECT_EQ(DiedBy("River"), c.drowns);
        GameObject::Destroy(river->gameObject());
        // Loads the world again, so the next case does not begin with this one's hero, who may be
        // dead or mounted.
        Load();
    }
}

TEST_F(ObstaclesTest, AClosedDoorKillsAndAKeyOpensEveryDoorForHalfASecond) {
    Make(ObstacleType::Door, {4, -1.75f}, {1, 2.5f}, true);
    StartRunning();
    ASSERT_TRUE(Until([&] { return Dead(); }, 2));
    EXPECT_TRUE(DiedBy("Door"));

    TearDown();
    SetUp();
    // Handles are kept because the doors are about to be destroyed: a handle then tests false,
    // where a plain pointer would dangle.
    Handle<GameObject> near = Make(ObstacleType::Door, {4, -1.75f}, {1, 2.5f}, true)->gameObject();
    Handle<GameObject> far = Make(ObstacleType::Door, {40, -1.75f}, {1, 2.5f}, true)->gameObject();
    hero->haveKey = true;
    Frames(2);
    EXPECT_FALSE(near) << "removed before the hero gets there";
    EXPECT_FALSE(far);
    // The late door is made about 0.3 s after the key is first used, inside its half second. The
    // further 0.2 s and the frames between carry the time past the end.
    Seconds(0.3f);
    EXPECT_TRUE(hero->haveKey);
    Handle<GameObject> late = Make(ObstacleType::Door, {60, -1.75f}, {1, 2.5f}, true)->gameObject();
    Frames(2);
    EXPECT_FALSE(late) << "within the half second the key still opens doors";
    Seconds(0.2f);
    EXPECT_FALSE(hero->haveKey);

    Make(ObstacleType::Door, {4, -1.75f}, {1, 2.5f}, true);
    StartRunning();
    // Checks only the state, since the log already holds a death by a door from the first part of
    // the test.
    ASSERT_TRUE(Until([&] { return Dead(); }, 2)) << "the key is spent";
}

TEST_F(ObstaclesTest, ASwitchIsRemovedAfterItsDelayLeavingAnEffectForItsLifetime) {
    Obstacle* button = Make(ObstacleType::Switch, {3, -2.75f}, {0.6f, 0.5f}, true);
    // Two separate times: m_timeDestroy is the delay before the switch itself goes, and
    // timeDestroy is how long its effect lives.
    button->m_timeDestroy = 0.5f;
    button->fxShattered = "Skeletons/explosion_puff.json";
    button->timeDestroy = 0.3f;
    Handle<GameObject> object = button->gameObject();
    StartRunning();
    ASSERT_TRUE(Until([&] { return GameObject::Find("explosion_puff") != nullptr; }, 2));
    Handle<GameObject> puff = GameObject::Find("explosion_puff");
    EXPECT_NEAR(puff->transform().position().x, 3, 1e-4f) << "where the switch is";
    // At 0.4 s the effect, with its 0.3 s, is gone while the switch, with 0.5 s, is still there.
    // At 0.6 s both are gone.
    Seconds(0.4f);
    EXPECT_TRUE(object);
    EXPECT_FALSE(puff);
    Seconds(0.2f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(Dead());
}

TEST_F(ObstaclesTest, ACollapsingBridgeFallsTenAfterADelayAndIsGoneAtOneAndAHalfSeconds) {
    Obstacle* bridge = Make(ObstacleType::BridgeCollapsed, {3, -1.5f}, {4, 0.35f}, false);
    Handle<GameObject> object = bridge->gameObject();
    Drop(3, -0.8f);
    ASSERT_TRUE(Until([&] { return bridge->wasEnable; }, 2));
    // Times count from the moment the bridge is set off. It still holds at 0.3 s, is 10 lower at
    // 1.15 s, from -1.5 to -11.5, and has been removed by 1.55 s.
    Seconds(0.3f);
    EXPECT_NEAR(object->transform().position().y, -1.5f, 0.01f) << "it holds a moment";
    Seconds(0.85f);
    EXPECT_NEAR(object->transform().position().y, -11.5f, 0.01f);
    Seconds(0.4f);
    EXPECT_FALSE(object);
}

TEST_F(ObstaclesTest, AVineIsTakenOnFootButNotMounted) {
    enum class Hero { Foot, Skateboard };
    for (Hero mount : {Hero::Foot, Hero::Skateboard}) {
        SCOPED_TRACE(static_cast<int>(mount));
        TearDown();
        SetUp();
        Obstacle* vine = Make(ObstacleType::Vines, {3, -1}, {0.2f, 3}, true, "Vines");
        auto* rope = vine->gameObject()->AddComponent<Rigidbody2D>();
        rope->SetBodyType(RigidbodyType2D::Kinematic);
        // The vine is 3 long, so an anchor 1.5 above its centre hangs it from its top end.
        vine->gameObject()->AddComponent<HingeJoint2D>()->SetAnchor({0, 1.5f});
        hero->usingSkateboard = mount == Hero::Skateboard;
        StartRunning();
        Seconds(1);
        const bool grabbed = mount == Hero::Foot;
        EXPECT_EQ(vine->wasEnable, grabbed);
        // The hero remembers the body of the vine it took, so on the skateboard this must not be
        // the rope.
        EXPECT_EQ(hero->lastVines.Get() == rope, grabbed);
    }
}

// Every obstacle of the game's pieces gets its own look, its sound, and an animator where it
// animates; a spring that names no launch still throws the hero.
TEST_F(ObstaclesTest, EveryObstacleInThePiecesIsDressed) {
    int seen = 0;
    for (const char* piece : {"Pieces/Rocks.tmx", "Pieces/Obstacles.tmx", "Pieces/River.tmx", "Pieces/Vines.tmx",
                              "Pieces/DropDown.tmx", "Pieces/Springs.tmx"}) {
        SCOPED_TRACE(piece);
        GameObject* root = PieceLoader::Load(piece, nullptr);
        ASSERT_NE(root, nullptr);
        // One frame lets the obstacles start before their sound, look and animator are checked.
        Frames(1);
        for (Obstacle* o : root->GetComponentsInChildren<Obstacle>(true)) {
            ++seen;
            SCOPED_TRACE(o->gameObject()->name);
            EXPECT_FALSE(o->soundCash.empty());
            if (GameObject* g = o->gameObject()->FindChild("Graphics")) {
                if (auto* r = g->GetComponent<SpriteRenderer>()) {
                    EXPECT_EQ(r->sprite.find("marker"), std::string::npos) << "no stand-in";
                }
            }
            // The river is the one type expected to have no animator.
            const bool animates = o->obstacleType != ObstacleType::River;
            EXPECT_EQ(static_cast<bool>(o->animator), animates);
            if (o->obstacleType == ObstacleType::Springs) {
                EXPECT_GT(o->cutRate, 0);
            }
            if (o->obstacleType == ObstacleType::River) {
                EXPECT_FALSE(o->fxShattered.empty());
            }
        }
    }
    // Without this, pieces that loaded with no obstacles would pass, as the loop would check
    // nothing.
    EXPECT_GT(seen, 8);
    // The message after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
