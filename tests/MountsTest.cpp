// Mounts and power-ups: the hits a mount absorbs by its upgrade level, what their contacts
// do to the ride, one mount replacing another, the timed ends, the magnet, and the deaths a
// mount takes for the hero. Contacts are handed to the mount's Sparepart directly, with
// stand-in obstacles and enemies, so only the ride's own rules are under test here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroWorld.h"
#include "audio/SoundsInGame.h"
#include "platform/physics/Collision2D.h"
#include "player/Sparepart.h"
#include "world/Enemy.h"
#include "world/Item.h"
#include "world/Obstacle.h"

namespace {

// Adds a music player to the hero's world, since rides switch the music to its special track and
// back. It is loaded after the base set-up and given one frame to start.
struct MountsTest : HeroWorld {
    SoundsInGame* music = nullptr;

    void SetUp() override {
        HeroWorld::SetUp();
        Load([this] { music = GameObject::Create("Music")->AddComponent<SoundsInGame>(); });
        Frames(1);
    }

    // Call this before the ride begins: the hit counters are taken from the levels at the moment
    // of mounting.
    static void Levels(int skateboard, int carpet, int rhino) {
        Modules::levelSkateboard = skateboard;
        Modules::levelCarpet = carpet;
        Modules::levelRhino = rhino;
    }

    // Null for an item that is not a mount. Part() and Solid() use the result without a check, so
    // they take the three mounts alone.
    GameObject* MountOf(ItemType type) const {
        switch (type) {
            case ItemType::Skateboard: return hero->skateboard.Get();
            case ItemType::FlyingCarpet: return hero->flyingCarpet.Get();
            case ItemType::Rhino: return hero->Rhino.Get();
            default: return nullptr;
        }
    }
    // Other item types are ignored without a word, which leaves the hero on foot.
    void Ride(ItemType type) {
        switch (type) {
            case ItemType::Skateboard: hero->ChangeToSkateboard(); break;
            case ItemType::FlyingCarpet: hero->ChangeToFlyingCarpet(); break;
            case ItemType::Rhino: hero->ChangeToRhino(); break;
            default: break;
        }
    }
    bool Riding(ItemType type) const {
        switch (type) {
            case ItemType::Skateboard: return hero->usingSkateboard;
            case ItemType::FlyingCarpet: return hero->usingFlyingCarpet;
            case ItemType::Rhino: return hero->usingRhino;
            default: return false;
        }
    }
    // What meets things ahead, and what the mount's solid colliders touch.
    Sparepart* Part(ItemType type) const { return MountOf(type)->FindChild("Front")->GetComponent<Sparepart>(); }
    // The front and the mount's body carry separate Spareparts with different rules, so a test
    // chooses the rule by the part it hands the contact to: triggers to the front, collisions to
    // this one.
    Sparepart* Solid(ItemType type) const { return MountOf(type)->GetComponent<Sparepart>(); }

    // Stand-ins far from the hero: the contact is delivered by hand.
    static Collider2D* Stub(const char* tag) {
        GameObject* g = GameObject::Create("Stub");
        g->tag = tag;
        g->transform().SetPosition(Vector2{500, 50});
        return g->AddComponent<BoxCollider2D>();
    }
    // The tag matters for ground, which tests pass as "Ground"; other obstacles are told apart by
    // their type.
    static Collider2D* ObstacleOf(ObstacleType type, const char* tag = "Untagged") {
        Collider2D* c = Stub(tag);
        c->gameObject()->AddComponent<Obstacle>()->obstacleType = type;
        return c;
    }
    static Collider2D* EnemyOf(EnemyType type) {
        Collider2D* c = Stub("Untagged");
        c->gameObject()->AddComponent<Enemy>()->enemyType = type;
        return c;
    }
    // A solid contact whose normal points from `other` toward the board.
    static Collision2D Hit(Collider2D* other, Vector2 normal) {
        // One contact is enough, and its normal decides the case: {0, 1} is something underfoot,
        // {-1, 0} something straight ahead.
        Collision2D c;
        c.collider = other;
        c.gameObject = other->gameObject();
        c.contacts.count = 1;
        c.contacts.items[0] = {Vector2{}, normal, 0};
        return c;
    }

    // A running hero on the floor, then the mount.
    void RunOn(ItemType type) {
        // The hero has to be running before it mounts. The two frames afterwards let the ride
        // settle before a test touches it.
        StartRunning();
        Ride(type);
        Frames(2);
    }
    // Both signs are needed: the jump state together with a real upward speed separates a hop from
    // a rider who merely drops.
    bool Hopped() const { return hero->playerStates == PlayerStates::Jump && Vy() > 1; }
};

// ---------------------------------------------------------------- hit counters

TEST_F(MountsTest, HitCountersFollowTheUpgradeLevel) {
    // In these rows a board or carpet has nothing at level 1, one obstacle hit from the middle
    // levels, and at level 5 half a hit in both counters. A rhino from level 2 has -1 for
    // obstacles, which are free to it, and counts enemies: 1, then 2 at level 5.
    struct Case {
        ItemType mount;
        int level;
        float obstacle, enemy;  // a 7 obstacle count is what the last mount left
    } cases[] = {
        {ItemType::Skateboard, 0, 7, 0},   {ItemType::Skateboard, 1, 7, 0},     {ItemType::Skateboard, 2, 1, 0},
        {ItemType::Skateboard, 4, 1, 0},   {ItemType::Skateboard, 5, 0.5f, 0.5f}, {ItemType::FlyingCarpet, 1, 7, 0},
        {ItemType::FlyingCarpet, 3, 1, 0}, {ItemType::FlyingCarpet, 5, 0.5f, 0.5f}, {ItemType::Rhino, 0, 7, 0},
        {ItemType::Rhino, 2, -1, 1},       {ItemType::Rhino, 4, -1, 1},         {ItemType::Rhino, 5, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.mount)) + " level " + std::to_string(c.level));
        Levels(c.level, c.level, c.level);
        // Starting values that no mount hands out, so a counter left alone can be told from one
        // that was set. At board level 0 the 7 stays, but the 3 is cleared to 0.
        hero->counterWObstacle = 7;
        hero->counterWEnemy = 3;
        hero->SetCounterCollision(c.mount);
        EXPECT_FLOAT_EQ(hero->counterWObstacle, c.obstacle);
        EXPECT_FLOAT_EQ(hero->counterWEnemy, c.enemy);
    }
}

TEST_F(MountsTest, DurationsComeFromTheUpgradeLevels) {
    for (int level : {0, 3, 5}) {
        SCOPED_TRACE(level);
        Levels(level, level, level);
        Modules::levelMagnet = level;
        Modules::levelProtect = level;
        Modules::level2XBanana = level;
        // The times are worked out in ResetState(), so it has to run after the levels have
        // changed.
        hero->ResetState();
        // Level 0 gives 10 seconds, level 3 gives 16 and level 5 gives 20.
        const float seconds = 10 + 2 * level;
        for (float t : {hero->skaterboardTime, hero->flyingTime, hero->rhinoTime, hero->magnetTime,
                        hero->protectTime, hero->x2BananaTime})
            EXPECT_FLOAT_EQ(t, seconds);
        EXPECT_FLOAT_EQ(hero->birdTime, 10) << "not upgraded";
        EXPECT_FLOAT_EQ(hero->appleTime, 10);
    }
}

// A hit costs 1. With 2.5 and 1, an obstacle leaves 1.5 and 1, as its own counter can pay. With
// 0.5 and 0.5 neither can pay alone, so both are used up together. An enemy against 1 and 0 takes
// the obstacle's 1. The rhino's -1 is not spent: an enemy on -1 and 1 leaves -1 and 0. Counters do
// not go below 0, and an unknown cause such as "fire" changes nothing.
TEST_F(MountsTest, AHitTakesItsOwnCounterFirstThenWhatIsLeftOfBoth) {
    struct Case {
        const char* hit;
        float obstacle, enemy, obstacleAfter, enemyAfter;
    } cases[] = {
        {"obstacle", 1, 0, 0, 0},     {"obstacle", 0.5f, 0.5f, 0, 0}, {"enemy", 0.5f, 0.5f, 0, 0},
        {"enemy", -1, 2, -1, 1},      {"enemy", -1, 1, -1, 0},        {"enemy", 1, 0, 0, 0},
        {"obstacle", 0, 0, 0, 0},     {"obstacle", 2.5f, 1, 1.5f, 1}, {"fire", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hit) + " on " + std::to_string(c.obstacle) + "/" + std::to_string(c.enemy));
        hero->counterWObstacle = c.obstacle;
        hero->counterWEnemy = c.enemy;
        hero->UpdateCounterCollision(c.hit);
        EXPECT_FLOAT_EQ(hero->counterWObstacle, c.obstacleAfter);
        EXPECT_FLOAT_EQ(hero->counterWEnemy, c.enemyAfter);
    }
}

// ---------------------------------------------------------------- mount contacts

// What a run of hits does to a ride started at an upgrade level: after each hit the ride
// goes on, ends with a hop off, or ends with the rider simply falling off.
enum class After { Rides, Hop, Drop };

// One line of the table below. The two lists run side by side, so `after` needs an entry for every
// hit.
struct HitCase {
    const char* name;
    ItemType mount;
    int level;
    std::vector<std::pair<bool, ObstacleType>> hits;  // (enemy: a native; else the obstacle)
    std::vector<After> after;
};

TEST_F(MountsTest, MountsAbsorbHitsByUpgradeLevel) {
    // The pair's second half counts only for obstacles; for a native it is a mere filler.
    const auto rock = std::make_pair(false, ObstacleType::Rock);
    const auto native = std::make_pair(true, ObstacleType::Forceground);
    // A hit that can be paid but empties the counter ends the ride with a hop; a hit that cannot
    // be paid drops the rider. Rhino 5 starts with 2 for enemies: the first native leaves 1 and it
    // rides on, the second leaves 0 and it hops. Board 5 has 0.5 and 0.5, so a single hit of
    // either kind uses up everything.
    const HitCase cases[] = {
        {"board 3 smashes a rock and hops", ItemType::Skateboard, 3, {rock}, {After::Hop}},
        {"board 0 drops the rider at a rock", ItemType::Skateboard, 0, {rock}, {After::Drop}},
        {"board 5 takes one rock", ItemType::Skateboard, 5, {rock}, {After::Hop}},
        {"board 5 takes one native", ItemType::Skateboard, 5, {native}, {After::Hop}},
        {"board 3 has nothing for natives", ItemType::Skateboard, 3, {native}, {After::Drop}},
        {"rhino 5 tramples two natives", ItemType::Rhino, 5, {native, native}, {After::Rides, After::Hop}},
        {"rhino 2 tramples one", ItemType::Rhino, 2, {native}, {After::Hop}},
        {"rhino 1 throws the rider", ItemType::Rhino, 1, {native}, {After::Drop}},
        {"rhino 0 throws the rider", ItemType::Rhino, 0, {native}, {After::Drop}},
        {"rhino smashes rocks for free", ItemType::Rhino, 2, {rock, rock, native}, {After::Rides, After::Rides, After::Hop}},
    };
    // Once the rider is off, a stand-in's answer to the hero may be a death blow; the charm
    // keeps the run going so that every case starts alike.
    Modules::luckyCharm = true;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, so the charm cannot run out partway through the table.
        hero->totalLuckyCharm = 100;
        Levels(c.level, c.level, c.level);
        // Low levels leave the obstacle counter as they find it, so a remainder from the last case
        // would pay for a hit that should drop the rider.
        hero->counterWObstacle = 0;
        RunOn(c.mount);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            Collider2D* other = c.hits[i].first ? EnemyOf(EnemyType::Native) : ObstacleOf(c.hits[i].second);
            Part(c.mount)->OnTriggerEnter2D(other);
            // Riding is asked first, since the other two answers make sense only for a rider who
            // is off.
            const After got = Riding(c.mount) ? After::Rides : Hopped() ? After::Hop : After::Drop;
            EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.after[i])) << "after hit " << i;
        }
        // Takes off whatever mount is still there and sets the hero running, so the next case does
        // not inherit this one's state.
        hero->CancelAllTranform(true, false);
        StartRunning();
    }
    Modules::luckyCharm = false;
}

TEST_F(MountsTest, CarpetSmashesARockAndEndsWithoutACounterLeft) {
    Levels(0, 0, 0);
    // At level 0 mounting does not touch this counter, so it is emptied by hand to leave the
    // carpet with nothing.
    hero->counterWObstacle = 0;
    hero->ChangeToFlyingCarpet();
    Part(ItemType::FlyingCarpet)->OnTriggerEnter2D(ObstacleOf(ObstacleType::Bush));
    EXPECT_TRUE(hero->usingFlyingCarpet) << "a bush is no business of the carpet";
    Part(ItemType::FlyingCarpet)->OnTriggerEnter2D(ObstacleOf(ObstacleType::Rock));
    EXPECT_FALSE(hero->usingFlyingCarpet);

    Levels(0, 3, 0);
    // Mounting at level 3 sets the counter to 1. The fire uses it up, so this ride ends as well,
    // but with the hit paid for.
    hero->ChangeToFlyingCarpet();
    EXPECT_FLOAT_EQ(hero->counterWObstacle, 1);
    Part(ItemType::FlyingCarpet)->OnTriggerEnter2D(ObstacleOf(ObstacleType::Fire));
    EXPECT_FALSE(hero->usingFlyingCarpet);
    EXPECT_FLOAT_EQ(hero->counterWObstacle, 0);
}

TEST_F(MountsTest, BoardCollisionsCountOnlyHeadOn) {
    Levels(3, 0, 0);
    RunOn(ItemType::Skateboard);
    Sparepart* board = Solid(ItemType::Skateboard);
    // An obstacle that is also ground, so the normal alone decides whether the board is standing
    // on it or running into it.
    Collider2D* ground = ObstacleOf(ObstacleType::Forceground, "Ground");
    board->OnCollisionEnter2D(Hit(ground, {0, 1}));  // landing on it
    EXPECT_TRUE(hero->usingSkateboard);
    board->OnCollisionEnter2D(Hit(ObstacleOf(ObstacleType::Bush), {-1, 0}));  // nothing a board breaks
    EXPECT_TRUE(hero->usingSkateboard);
    // Delivered as a stay: a board already touching this ground gets no new enter when the same
    // collider turns into a wall ahead.
    board->OnCollisionStay2D(Hit(ground, {-1, 0}));  // a wall of it ahead
    EXPECT_FALSE(hero->usingSkateboard);
    EXPECT_TRUE(Hopped());
    // Level 3 gave one hit and it is still there. The solid body's rule ends the ride without
    // charging the counter, unlike the front's.
    EXPECT_FLOAT_EQ(hero->counterWObstacle, 1) << "a head-on hit smashes nothing";
}

TEST_F(MountsTest, AnEnemyAlreadyHitIsNoHitForTheRhino) {
    Levels(0, 0, 5);
    RunOn(ItemType::Rhino);
    Collider2D* native = EnemyOf(EnemyType::Native);
    // Marks the enemy as already dealt with. One enemy can touch the rhino more than once and must
    // not be charged twice.
    native->gameObject()->GetComponent<Enemy>()->wasEnable = true;
    Part(ItemType::Rhino)->OnTriggerEnter2D(native);
    EXPECT_TRUE(hero->usingRhino);
    // Still the full 2 of level 5.
    EXPECT_FLOAT_EQ(hero->counterWEnemy, 2);
}

TEST_F(MountsTest, RhinoStandingInWaterThrowsItsRider) {
    RunOn(ItemType::Rhino);
    Collider2D* water = Stub("Water");
    // The same water is touched from the side first, to show that the direction of the contact
    // matters and not the touch alone.
    Solid(ItemType::Rhino)->OnCollisionEnter2D(Hit(water, {-1, 0}));
    EXPECT_TRUE(hero->usingRhino) << "only standing in it";
    Solid(ItemType::Rhino)->OnCollisionEnter2D(Hit(water, {0, 1}));
    EXPECT_FALSE(hero->usingRhino);
    EXPECT_TRUE(Hopped());
}

// Here the contact is not handed over: the board runs into a real collider, which shows that the
// front reaches the rock before the solid body does.
TEST_F(MountsTest, TheBoardMeetsARockAheadWithItsFrontFirst) {
    Levels(3, 0, 0);
    PlaceHero(40, -3);
    RunOn(ItemType::Skateboard);
    GameObject* rock = ObstacleOf(ObstacleType::Rock)->gameObject();
    rock->layer = Layers::NameToLayer("Obstacle");
    // Three units ahead and half a unit above the floor, in the board's path and close enough to
    // be reached within the two seconds allowed.
    rock->transform().SetPosition(Vector2{HeroX() + 3, -2.5f});
    ASSERT_TRUE(Until([&] { return !hero->usingSkateboard; }, 2));
    EXPECT_TRUE(Hopped());
    // This tells the two rules apart: the front charges the hit, 1 - 1 = 0, while a head-on hit of
    // the body would have left 1.
    EXPECT_FLOAT_EQ(hero->counterWObstacle, 0) << "the front's rule took the hit";
}

// ---------------------------------------------------------------- riding on the ground

TEST_F(MountsTest, BoardAndRhinoCarryTheHeroOnTheGround) {
    for (ItemType mount : {ItemType::Skateboard, ItemType::Rhino}) {
        SCOPED_TRACE(Name(mount));
        PlaceHero(40, -3);  // past the platform and the vine
        // Measured before mounting, because the ride lifts the shield together with the rider.
        const float shieldAt = hero->protect->transform().localPosition().y;
        RunOn(mount);
        // The mount's colliders carry the hero now, so the hero's own body collider is switched
        // off for the ride.
        EXPECT_FALSE(hero->bodyCollider->gameObject()->activeSelf());
        Seconds(0.5f);
        EXPECT_NEAR(HeroY(), -3, 0.05f) << "stands on its wheels or feet";
        EXPECT_TRUE(hero->isGrounded());
        const float x = HeroX();
        Seconds(0.5f);
        EXPECT_GT(HeroX(), x + 2.5f) << "runs";
        const float seat = hero->animator->gameObject()->transform().localPosition().y;
        EXPECT_GT(seat, 0.2f) << "the rider sits up";
        EXPECT_FLOAT_EQ(hero->protect->transform().localPosition().y, shieldAt + seat) << "and wears its shield up there";
        hero->Jump();
        // A jump from a mount is faster by 3 than one on foot.
        EXPECT_FLOAT_EQ(Vy(), hero->jumpSpeed + 3);
        EXPECT_TRUE(Until([&] { return hero->playerStates == PlayerStates::Run; }, 3)) << "lands again";
        Seconds(0.5f);  // the rhino counts as landed a little above the ground
        EXPECT_NEAR(HeroY(), -3, 0.05f);
        EXPECT_EQ(hero->playerStates, PlayerStates::Run);
        // Dismounting has to undo what the ride changed: the collider comes back on, and the rider
        // and the shield return to their old heights.
        hero->CancelAllTranform(true, false);
        EXPECT_TRUE(hero->bodyCollider->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(hero->animator->gameObject()->transform().localPosition().y, 0);
        EXPECT_FLOAT_EQ(hero->protect->transform().localPosition().y, shieldAt);
    }
}

// ---------------------------------------------------------------- one after another

TEST_F(MountsTest, ANewMountReplacesTheOldOneQuietly) {
    RunOn(ItemType::FlyingCarpet);
    ASSERT_TRUE(music->isSpecial);
    hero->ChangeToRhino();
    EXPECT_FALSE(hero->usingFlyingCarpet);
    EXPECT_FALSE(hero->flyingCarpet->activeSelf());
    EXPECT_TRUE(hero->usingRhino);
    // The carpet's normal end launches the rider. During a change of mounts that would throw the
    // hero into the air just as the rhino takes over.
    EXPECT_NE(hero->playerStates, PlayerStates::Jump) << "no launch off the carpet";
    EXPECT_LT(Vy(), 1);

    hero->ChangeToSkateboard();
    EXPECT_FALSE(hero->usingRhino);
    EXPECT_FALSE(hero->Rhino->activeSelf());
    EXPECT_TRUE(hero->usingSkateboard);
    EXPECT_NE(hero->playerStates, PlayerStates::Jump) << "no hop off the rhino";
    // The old mount's end must not bring back the normal music while the new ride goes on.
    EXPECT_TRUE(music->isSpecial);
    // Order matters in a change: the old mount's end switches the body collider on, so it has to
    // come before the new mount switches it off.
    EXPECT_FALSE(hero->bodyCollider->gameObject()->activeSelf()) << "the board carries the hero now";
}

TEST_F(MountsTest, TimedEndsLeaveAShortShieldAndTheNormalMusic) {
    Levels(0, 0, 0);
    RunOn(ItemType::Rhino);
    // Stops just short of the end. The next 0.3 seconds carry the ride past it, to rhinoTime +
    // 0.1.
    Seconds(hero->rhinoTime - 0.2f);
    EXPECT_TRUE(hero->usingRhino);
    Seconds(0.3f);
    EXPECT_FALSE(hero->usingRhino);
    EXPECT_TRUE(Hopped()) << "the rhino throws its rider";
    EXPECT_TRUE(hero->usingProtect);
    EXPECT_FALSE(music->isSpecial);
    // The shield left by a ride is brief: it is over by this point, long before a pickup's
    // protectTime would be.
    Seconds(1.6f);
    EXPECT_FALSE(hero->usingProtect);
}

TEST_F(MountsTest, AShieldIsNeverShortenedAndAPickupRestartsIt) {
    // The second flag marks a pickup, which restarts the time; without it a running shield is left
    // as it is. The -1 asks for the default length.
    hero->UsingProtect(false, true, -1);  // a pickup: protectTime
    const float full = hero->protectTime;
    Seconds(full - 2);
    hero->UsingProtect(false, false, -1);  // a mount's end: changes nothing
    // Now at full - 0.2 since the pickup, so the shield is still on; 0.4 later, at full + 0.2, it
    // is off. The call in between neither cut it short nor made it longer.
    Seconds(1.8f);
    EXPECT_TRUE(hero->usingProtect);
    Seconds(0.4f);
    EXPECT_FALSE(hero->usingProtect);

    hero->UsingProtect(false, true, -1);
    Seconds(full - 2);
    hero->UsingProtect(false, true, -1);  // a second pickup: the full time again
    // At 2 * full - 2.2 after the first pickup, well beyond its end, so the shield lives from the
    // second one alone.
    Seconds(full - 0.2f);
    EXPECT_TRUE(hero->usingProtect);
    Seconds(0.4f);
    EXPECT_FALSE(hero->usingProtect);
}

TEST_F(MountsTest, ABirdLastsItsFirstSecondOnTheGround) {
    StartRunning();
    hero->ChangeToBird();
    EXPECT_TRUE(hero->isWaitingBird);
    // A landing asks for this. While isWaitingBird is set the request has to be ignored, or a bird
    // taken on the ground would end at once.
    hero->CancelBird(false, false);
    hero->Roll();
    Seconds(0.9f);
    EXPECT_TRUE(hero->usingBird) << "neither a landing nor a roll ends the boarding second";
    // This floor is plain "Ground", which the bird does not fly over: the first landing ends it.
    Seconds(0.3f);
    // At 1.2 seconds the boarding second is over, and from then on touching the ground counts.
    EXPECT_FALSE(hero->usingBird);
    EXPECT_FALSE(hero->Bird->activeSelf());
}

TEST_F(MountsTest, BirdEndedWhileBoardingNeverStartsItsTimer) {
    StartRunning();
    hero->ChangeToBird();
    // Halfway through the boarding second, so its delayed end is still pending when the apple
    // takes over.
    Seconds(0.5f);
    hero->ChangeToApple();  // replaces the bird, even now
    EXPECT_FALSE(hero->usingBird);
    // The end of boarding changes what counts as ground. The mask is noted here and must be the
    // same at 1.5 seconds, after that end would have come.
    const int ground = hero->whatIsGround;
    Seconds(1);
    EXPECT_EQ(hero->whatIsGround, ground) << "the boarding second's end went with the bird";
    EXPECT_TRUE(hero->usingApple);
}

TEST_F(MountsTest, AMagnetPickupRestartsTheFullTimeAndPullsNearItems) {
    auto item = [](Vector2 at) {
        GameObject* g = GameObject::Create("Banana");
        g->tag = "Item";
        g->layer = Layers::NameToLayer("Item");
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(0.2f);
        // A trigger on the item layer, so the item can be noticed by the magnet without blocking
        // the hero.
        c->SetIsTrigger(true);
        auto* i = g->AddComponent<Item>();
        i->itemType = ItemType::Banana;
        // A handle rather than a pointer, since an item may be collected and destroyed while
        // frames run; the tests for it below rely on that.
        return Handle<Item>(i);
    };
    const Vector2 at = hero->transform().position().xy();
    // About 3.2 and 6.1 units away, one on either side of the magnet's reach.
    Handle<Item> near = item(at + Vector2{3, 1}), far = item(at + Vector2{6, 1});
    hero->UsingMagnet();
    EXPECT_TRUE(hero->magnet->activeSelf());
    Frames(2);
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->flowPlayer);
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->flowPlayer);

    Seconds(hero->magnetTime - 3);
    hero->UsingMagnet();
    // The first pickup would have run out 3 seconds after the second one, so a magnet still
    // working here shows that the time was restarted.
    Seconds(hero->magnetTime - 0.2f);
    EXPECT_TRUE(hero->usingMagnet);
    Seconds(0.4f);
    EXPECT_FALSE(hero->usingMagnet);
    EXPECT_FALSE(hero->magnet->activeSelf());
}

// ---------------------------------------------------------------- deaths

TEST_F(MountsTest, ADeathBlowOnTheBoardOrRhinoEndsOnlyTheMount) {
    for (ItemType mount : {ItemType::Skateboard, ItemType::Rhino}) {
        SCOPED_TRACE(Name(mount));
        RunOn(mount);
        // A power-up is put on beside the mount to show that the blow takes the mount and leaves
        // the rest.
        hero->UsingMagnet();
        hero->Dead("Rock");
        EXPECT_FALSE(Riding(mount));
        EXPECT_NE(hero->playerStates, PlayerStates::Dead);
        EXPECT_TRUE(hero->usingMagnet) << "power-ups stay";
        // The blow left the hero off its mount, so it is set running again for what follows.
        StartRunning();
    }
    // The contrast to the loop above: a bird gives no protection, so the same kind of blow kills
    // the hero and ends the bird with it.
    hero->ChangeToBird();
    hero->Dead("Spider");
    EXPECT_EQ(hero->playerStates, PlayerStates::Dead) << "the bird takes no blow";
    EXPECT_FALSE(hero->usingBird);
}

TEST_F(MountsTest, DeathLooksFollowTheCause) {
    struct Case {
        const char* cause;
        // Where two looks are listed, either one is accepted.
        std::vector<std::string> looks;
        int drawOrder;
    } cases[] = {
        {"Spider", {"die1"}, 2}, {"Fire", {"die1"}, 2},          {"River", {"die4"}, -7},
        {"Wave", {"die4"}, -7},  {"Rock", {"die2", "die3"}, 2}, {"RollingStone", {"die2", "die3"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        StartRunning();
        hero->Dead(c.cause);
        ASSERT_EQ(hero->playerStates, PlayerStates::Dead);
        const std::string& look = hero->animator->currentAnimation;
        EXPECT_TRUE(std::find(c.looks.begin(), c.looks.end(), look) != c.looks.end()) << look;
        // The deaths in water are drawn at -7 and the others at 2, so the order has to be set at
        // each death and not only for the water.
        EXPECT_EQ(hero->animator->skeletonAnimation->skeleton().DrawOrder(), c.drawOrder);
        // Brings the hero back, since the next cause has to strike a living one.
        hero->UsingRevival();
        Frames(2);
    }
}

TEST_F(MountsTest, TheLuckyCharmSurfsTheHeroAwayFromTheWave) {
    Modules::luckyCharm = true;
    // Called after the charm is switched on, so the run begins with the charm in effect.
    hero->ResetState();
    StartRunning();
    hero->Dead("Wave");
    // The wave would otherwise be a death, as the causes above show. With the charm the hero
    // surfs, under a shield.
    EXPECT_EQ(hero->playerStates, PlayerStates::Surf);
    EXPECT_TRUE(hero->usingProtect);
    Modules::luckyCharm = false;
}

}  // namespace
