/*
 * Builds small scenes in code, runs them through engine frames of 0.02 s and checks what the 2D
 * physics layer, which stands on Box2D, does with them: motion, contact events, queries, joints
 * and loading from data. A test places colliders and bodies with the fixture's helpers, steps the
 * engine, then reads transforms or the event log that a probe component has gathered. Engine,
 * settings and physics options are global, so the fixture resets them around every test. Tests
 * that loop over a table of cases call that reset by hand for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/engine/Engine.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"
#include "platform/data/Settings.h"
#include "platform/engine/Time.h"

namespace {
// Writes down every contact event it receives, as "<Event> <other object>".
struct Probe : ComponentT<Probe> {
    std::vector<std::string> log;
    std::vector<Vector2> enterNormals;  // first contact normal of each collision Enter
    // Called after the entry is in the log, so a handler may destroy or disable objects without
    // losing the record of the event that led to it.
    std::function<void(const std::string& event, Collider2D* other)> onEvent;

    void Note(const char* event, Collider2D* other) {
        // The name is copied here, so the entry stays readable after the other object has been
        // destroyed.
        log.push_back(std::string(event) + " " + other->gameObject()->name);
        if (onEvent) onEvent(event, other);
    }
    void OnTriggerEnter2D(Collider2D* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D* o) override { Note("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // A zero vector stands in when there are no contact points, which keeps one element per
        // collision Enter and makes the vector's size usable as a count.
        enterNormals.push_back(c.contacts.empty() ? Vector2{} : c.contacts[0].normal);
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider); }

    // Runs of the same entry folded into "<entry> xN".
    std::vector<std::string> Summary() const {
        std::vector<std::string> out;
        // There is no increment here: i jumps to j, the start of the next run, and j passes i at
        // least once because an entry equals itself. A log of A, B, B, B, C becomes "A", "B x3",
        // "C".
        for (size_t i = 0; i < log.size();) {
            size_t j = i;
            while (j < log.size() && log[j] == log[i]) ++j;
            // A run of one keeps its plain text, so tests can compare a lone Enter or Exit
            // directly.
            out.push_back(j - i > 1 ? log[i] + " x" + std::to_string(j - i) : log[i]);
            i = j;
        }
        return out;
    }
    // Counts exact matches over the whole log, whether or not they follow each other; the text
    // must hold both the event and the other object's name.
    size_t Count(const std::string& entry) const { return static_cast<size_t>(std::count(log.begin(), log.end(), entry)); }
};

// Gives every test an empty scene and default physics settings, and checks afterwards that the
// scene left no bodies or joints behind.
struct PhysicsTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Settings::Clear();
        Physics2D::ResetSettings();
        SceneManager::Register("Empty", [](Scene&) {});
        // The scene is loaded at once, so a test can create its objects right after this without
        // running a frame.
        SceneManager::LoadSceneNow("Empty");
    }
    void TearDown() override {
        // The reset has to come before the counts, since it is what takes the test's objects away.
        Engine::Reset();
        // A world without any rigid bodies still counts one body, so 1 is the empty value here and
        // not 0.
        EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 1) << "every body went with its scene";
        EXPECT_EQ(PhysicsWorld::Get().JointCount(), 0);
        Settings::Clear();
        Physics2D::ResetSettings();
    }
    static void Steps(int n) {
        // One frame is one physics step at time scale 1. The sums in the tests rest on this: 50
        // steps are one second, and a speed of 5 moves a body 0.1 per step.
        for (int i = 0; i < n; ++i) Engine::Frame(0.02f);
    }
    static GameObject* Object(const std::string& name, Vector2 at, const char* layer = "Default") {
        auto* g = GameObject::Create(name);
        g->transform().SetPosition(at);
        g->layer = Layers::NameToLayer(layer);
        return g;
    }
    // A static box: no body of its own.
    static BoxCollider2D* Block(const std::string& name, Vector2 centre, Vector2 size, const char* layer = "Default") {
        // The position is the centre of the box, so a ground at y -0.5 with height 1 has its top
        // at 0.
        auto* box = Object(name, centre, layer)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static Rigidbody2D* Body(const std::string& name, Vector2 centre, Vector2 size = {1, 1},
                             RigidbodyType2D type = RigidbodyType2D::Dynamic, const char* layer = "Default") {
        GameObject* g = Object(name, centre, layer);
        // The body is added before its collider, so the collider finds a body to join when it
        // arrives.
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        // Without rotation a box lands flat and its resting height is exactly half its size above
        // the floor. Tests that need a body to turn switch this off again.
        rb->SetFreezeRotation(true);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return rb;
    }
    // Reads the transform and not the body, so a check through it also covers the copying of the
    // simulated pose back to the object.
    static float Y(const Component* c) { return c->transform().position().y; }
    static float X(const Component* c) { return c->transform().position().x; }
};
}  // namespace

TEST_F(PhysicsTest, BodiesFallLandAndFollowTheirTransforms) {
    Block("ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* box = Body("box", {0, 3});
    // The fall of 2.5 units takes about 0.71 s, or 36 steps; the rest of the 100 steps lets the
    // box settle. The ground's top is at 0, so the box of height 1 rests at 0.5.
    Steps(100);
    EXPECT_NEAR(Y(box), 0.5f, 0.02f) << "rests on the ground";
    EXPECT_NEAR(box->velocity().y, 0, 0.01f);

    // Game code moves the object: the body is teleported and falls again from there.
    box->transform().SetPosition(Vector2{5, 4});
    // The box was at rest before the move, so one step of gravity lowers it by only about 9.81 *
    // 0.02 * 0.02 = 0.004. The bounds 3.9 and 4.0 thus show that it falls, and that it starts
    // slowly.
    Steps(1);
    EXPECT_NEAR(X(box), 5, 1e-4f);
    EXPECT_LT(Y(box), 4.0f);
    EXPECT_GT(Y(box), 3.9f);
    Steps(100);
    EXPECT_NEAR(Y(box), 0.5f, 0.02f);

    // A body taken out of the simulation keeps still, and comes back where it was.
    box->SetSimulated(false);
    // Velocity set while the body is out of the simulation is kept but moves nothing until the
    // body is back.
    box->SetVelocity({3, 0});
    Steps(10);
    EXPECT_NEAR(X(box), 5, 1e-4f);
    box->SetSimulated(true);
    Steps(10);
    // Ten steps at speed 3 would give 0.6 without friction; 0.2 leaves room for what the ground
    // takes away.
    EXPECT_GT(X(box), 5.2f);

    // At time scale 0 the world stands still.
    box->SetVelocity({0, 5});
    Time::timeScale = 0;
    const float y = Y(box);
    Steps(10);
    // Exact comparison, because no step may touch the position at all.
    EXPECT_EQ(Y(box), y);
    Time::timeScale = 1;
    Steps(2);
    EXPECT_GT(Y(box), y);
}

TEST_F(PhysicsTest, AWorldLeftEmptyStartsAfreshWithItsSettings) {
    Physics2D::SetGravity({0, -20});
    Rigidbody2D* first = Body("first", {0, 3});
    Steps(5);
    // Kept for comparing addresses while the first world still has bodies. It is not used once the
    // bodies are destroyed, when the world may be replaced.
    b2World* lived = &PhysicsWorld::Get().world();
    Rigidbody2D* second = Body("second", {3, 3});
    EXPECT_EQ(&PhysicsWorld::Get().world(), lived) << "a world with bodies in it is kept";
    GameObject::Destroy(first->gameObject());
    GameObject::Destroy(second->gameObject());
    // Destroyed objects go at the end of a frame, so one frame has to run before the bodies can be
    // counted.
    Steps(1);
    ASSERT_EQ(PhysicsWorld::Get().BodyCount(), 1);

    // The next scene's bodies go into a fresh world that falls and sleeps as the old one did.
    Block("ground", {0, -0.5f}, {20, 1});
    Rigidbody2D* box = Body("box", {0, 3});
    // The gravity belongs to the physics settings and has to be carried over into the new world.
    EXPECT_EQ(Physics2D::gravity().y, -20);
    Steps(10);  // 0.2 s falling at 20 units/s/s
    // The formula gives 2.6. Box2D adds gravity to the speed before it moves the body, so ten
    // steps fall 20 * 0.0004 * 55 = 0.44 and end at 2.56; the tolerance of 0.05 covers that
    // difference.
    EXPECT_NEAR(Y(box), 3 - 0.5f * 20 * 0.2f * 0.2f, 0.05f);
    Steps(200);
    EXPECT_NEAR(Y(box), 0.5f, 0.02f);
}

TEST_F(PhysicsTest, KinematicBodySwitchedToDynamicFalls) {
    Rigidbody2D* enemy = Body("enemy", {0, 5}, {1, 1}, RigidbodyType2D::Kinematic);
    Steps(20);
    EXPECT_EQ(Y(enemy), 5.0f) << "kinematic bodies ignore gravity";
    enemy->SetVelocity({2, 0});
    Steps(10);
    // 10 steps of 0.02 s at speed 2 make 0.4.
    EXPECT_NEAR(X(enemy), 0.4f, 1e-4f);
    EXPECT_EQ(Y(enemy), 5.0f);

    enemy->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(20);
    // The formula gives about 4.215, while stepping 20 times lands about 0.04 lower, just inside
    // the tolerance. More steps would need a wider one.
    EXPECT_NEAR(Y(enemy), 5.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f) << "free fall for 0.4 s";
    EXPECT_LT(enemy->velocity().y, -3.0f);

    // The enemy is falling at nearly 4 units/s at this moment, so the check below also shows that
    // a static body drops the speed it had.
    enemy->SetBodyType(RigidbodyType2D::Static);
    const Vector3 at = enemy->transform().position();
    Steps(10);
    EXPECT_EQ(enemy->transform().position(), at);
}

TEST_F(PhysicsTest, MovePositionTakesAKinematicBodyThereInOneStep) {
    Rigidbody2D* lift = Body("lift", {0, 0}, {2, 0.5f}, RigidbodyType2D::Kinematic);
    // The way is sqrt(1 + 2.25), about 1.8 units, which stays under that limit. A longer move
    // would be cut short and the checks would fail.
    lift->MovePosition({1, 1.5f});  // Box2D moves nothing more than 2 units in one step
    Steps(1);
    EXPECT_NEAR(X(lift), 1, 1e-4f);
    EXPECT_NEAR(Y(lift), 1.5f, 1e-4f);
    // If the speed were kept, the lift would rise another 1.5 per step, 7.5 in these five.
    Steps(5);
    EXPECT_NEAR(Y(lift), 1.5f, 1e-4f) << "the move's velocity lasts one step";
}

// Which way the first contact normal points, seen from the mover and from what it hit.
TEST_F(PhysicsTest, ContactNormalsPointFromTheOtherTowardTheReceiver) {
    struct Case {
        const char* name;
        Vector2 moverAt, velocity, gravity;
        Vector2 blockAt, blockSize;
        float blockRotation;
        Vector2 expected;  // as the mover sees it
    };
    // The x and y of a unit vector at 45 degrees, about 0.707.
    const float s = std::sqrt(0.5f);
    // Each expected normal points from the block to the mover. For the slope, the block's top
    // normal (0, 1) turned by -45 degrees becomes (s, s).
    const Case cases[] = {
        {"floor", {0, 2}, {0, -3}, {0, -9.81f}, {0, -0.5f}, {10, 1}, 0, {0, 1}},
        {"ceiling", {0, 0}, {0, 6}, {0, 0}, {0, 3}, {10, 1}, 0, {0, -1}},
        {"side (running into a wall)", {0, 0.5f}, {6, 0}, {0, 0}, {3, 0.5f}, {1, 4}, 0, {-1, 0}},
        {"slope rising to the left", {0, 3}, {0, -6}, {0, 0}, {0, 0}, {6, 1}, -45, {s, s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture by hand so that each case starts in an empty world. The first call
        // undoes the framework's own SetUp, and the last case is cleaned up by the framework's
        // TearDown.
        TearDown();
        SetUp();
        Physics2D::SetGravity(c.gravity);
        BoxCollider2D* block = Block("block", c.blockAt, c.blockSize);
        block->transform().SetRotation(c.blockRotation);
        auto* blockProbe = block->gameObject()->AddComponent<Probe>();
        Rigidbody2D* mover = Body("mover", c.moverAt);
        mover->SetVelocity(c.velocity);
        auto* moverProbe = mover->gameObject()->AddComponent<Probe>();
        // Stops at the first contact, before later ones can add normals. The cap of 100 steps
        // turns a contact that does not come into a failed assertion instead of an endless loop.
        for (int i = 0; i < 100 && moverProbe->enterNormals.empty(); ++i) Steps(1);
        ASSERT_EQ(moverProbe->enterNormals.size(), 1u);
        ASSERT_EQ(blockProbe->enterNormals.size(), 1u);
        const Vector2 n = moverProbe->enterNormals[0];
        EXPECT_NEAR(n.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(n.y, c.expected.y, 1e-5f);
        EXPECT_EQ(blockProbe->enterNormals[0], -n) << "the other side sees the opposite normal";
        if (c.expected.x == 0 || c.expected.y == 0) {
            // Sides are told apart by exact angles: axis-aligned contacts must be exact.
            EXPECT_EQ(n, c.expected);
        }
    }
}

// In a collision, collider, rigidbody and gameObject name the other side, while otherCollider and
// otherRigidbody are the receiver's own.
TEST_F(PhysicsTest, CollisionTellsEachSideWhoTheOtherIsAndHowFastItCame) {
    BoxCollider2D* ground = Block("ground", {0, -0.5f}, {10, 1});
    Rigidbody2D* hero = Body("hero", {0, 3});
    struct Seen : ComponentT<Seen> {
        Collision2D first;
        bool any = false;
        void OnCollisionEnter2D(const Collision2D& c) override {
            // Keeps a copy of the first Enter, since the checks run long after the handler has
            // returned; later contacts do not overwrite it.
            if (!any) first = c;
            any = true;
        }
    };
    auto* heroSeen = hero->gameObject()->AddComponent<Seen>();
    auto* groundSeen = ground->gameObject()->AddComponent<Seen>();
    Steps(60);
    ASSERT_TRUE(heroSeen->any && groundSeen->any);
    EXPECT_EQ(heroSeen->first.collider, ground);
    EXPECT_EQ(heroSeen->first.otherCollider, hero->GetComponent<BoxCollider2D>());
    EXPECT_EQ(heroSeen->first.rigidbody, nullptr) << "the ground has no body of its own";
    EXPECT_EQ(heroSeen->first.otherRigidbody, hero);
    EXPECT_EQ(heroSeen->first.gameObject, ground->gameObject());
    EXPECT_EQ(groundSeen->first.gameObject, hero->gameObject());
    // The value is the other side's velocity minus the receiver's: the ground's 0 minus the hero's
    // fall of about -7 after 2.5 units gives roughly +7.
    EXPECT_GT(heroSeen->first.relativeVelocity.y, 5.0f) << "the ground comes up at the falling hero";
    EXPECT_EQ(groundSeen->first.relativeVelocity, -heroSeen->first.relativeVelocity);
    EXPECT_GE(heroSeen->first.contactCount(), 1u);
}

TEST_F(PhysicsTest, TriggerEntersStaysEveryStepAndExitsOnce) {
    Physics2D::SetGravity({0, 0});
    BoxCollider2D* zone = Block("zone", {0, 0}, {2, 2});
    zone->SetIsTrigger(true);
    auto* zoneProbe = zone->gameObject()->AddComponent<Probe>();
    // The zone reaches from -1 to 1 and the hero is 0.5 wide, so they overlap while its centre is
    // between -1.25 and 1.25. After 80 steps it is at x 5, well past the zone.
    Rigidbody2D* hero = Body("hero", {-3, 0}, {0.5f, 0.5f});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    hero->SetVelocity({5, 0});  // 0.1 per step: crosses the 2.5 wide overlap in ~25 steps
    Steps(80);
    const auto summary = heroProbe->Summary();
    // Enter, a run of Stay, Exit. The middle entry carries a repeat count, so it is checked
    // through Count below instead of by its text.
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0], "TriggerEnter zone");
    EXPECT_EQ(summary[2], "TriggerExit zone");
    EXPECT_EQ(heroProbe->Count("TriggerStay zone"), zoneProbe->Count("TriggerStay hero"));
    // Five fewer than the 25 steps of overlap, to leave room for steps at the edges that do not
    // report a Stay.
    EXPECT_GE(heroProbe->Count("TriggerStay zone"), 20u);
    EXPECT_EQ(zoneProbe->Summary().front(), "TriggerEnter hero");
    EXPECT_EQ(zoneProbe->Summary().back(), "TriggerExit hero");
    EXPECT_EQ(X(hero) > 2.0f, true) << "a trigger does not stop anything";
}

// Which pairs report triggers: Box2D makes no contacts unless one side is dynamic.
TEST_F(PhysicsTest, TriggersSeeTheDynamicHeroFromStaticKinematicAndChildColliders) {
    struct Case {
        const char* name;
        RigidbodyType2D pickupBody;  // Static here means "no Rigidbody2D at all"
        bool heroDynamic;
        bool fires;
    };
    const Case cases[] = {
        {"pickup on the static piece", RigidbodyType2D::Static, true, true},
        {"pickup on a kinematic body", RigidbodyType2D::Kinematic, true, true},
        {"kinematic hero, static pickup", RigidbodyType2D::Static, false, false},
        {"kinematic hero, kinematic pickup", RigidbodyType2D::Kinematic, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Physics2D::SetGravity({0, 0});
        GameObject* pickup = Object("pickup", {0, 0});
        // Without a Rigidbody2D the collider belongs to the static piece of the world, which is
        // what the Static cases mean.
        if (c.pickupBody == RigidbodyType2D::Kinematic)
            pickup->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* trigger = pickup->AddComponent<CircleCollider2D>();
        trigger->SetIsTrigger(true);
        auto* pickupProbe = pickup->AddComponent<Probe>();
        Rigidbody2D* hero = Body("hero", {-2, 0}, {1, 1},
                                 c.heroDynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
        // 20 steps at 0.1 each bring the hero from -2 to 0, right onto the pickup. The two overlap
        // in every case, so a missing event comes from the body types and not from the distance.
        hero->SetVelocity({5, 0});
        Steps(20);
        EXPECT_EQ(pickupProbe->Count("TriggerEnter hero"), c.fires ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, ChildCollidersJoinTheParentBodyAndReportToItToo) {
    Physics2D::SetGravity({0, 0});
    BoxCollider2D* item = Block("item", {3, 0}, {0.5f, 0.5f});
    item->SetIsTrigger(true);
    Rigidbody2D* hero = Body("hero", {0, 0});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    // Created as a child of the hero and given no body of its own, so its collider has to look
    // upwards for one.
    GameObject* magnet = GameObject::Create("magnet", hero->gameObject());
    auto* magnetField = magnet->AddComponent<CircleCollider2D>();
    magnetField->SetRadius(2.0f);
    magnetField->SetIsTrigger(true);
    auto* magnetProbe = magnet->AddComponent<Probe>();
    EXPECT_EQ(magnetField->attachedRigidbody(), hero);
    EXPECT_EQ(item->attachedRigidbody(), nullptr);

    hero->SetVelocity({1, 0});
    Steps(40);  // at x 0.8 the field (radius 2) reaches past the item's edge at 2.75
    EXPECT_EQ(magnetProbe->Count("TriggerEnter item"), 1u);
    // The hero's own box reaches just to 0.8 + 0.5 = 1.3, far from the item, so this Enter can
    // only have come through the child's field.
    EXPECT_EQ(heroProbe->Count("TriggerEnter item"), 1u) << "the body's object hears its child's contacts";
    // The child moves with the body; its trigger adds no mass.
    EXPECT_NEAR(magnet->transform().position().x, X(hero), 1e-5f);
    // The hero's box of 1 by 1 gives the mass of 1. The field's area is about 12.6, so counting it
    // would show at once.
    EXPECT_NEAR(hero->mass(), 1.0f, 1e-5f);

    // Hidden and shown again, the body comes back with its colliders.
    hero->gameObject()->SetActive(false);
    EXPECT_FALSE(magnetField->isInWorld());
    hero->gameObject()->SetActive(true);
    EXPECT_EQ(magnetField->attachedRigidbody(), hero);
    EXPECT_NEAR(hero->velocity().x, 1, 1e-5f) << "and with its motion";

    // Without the body its colliders stay, each standing on its own.
    GameObject::Destroy(hero);
    Steps(1);
    EXPECT_EQ(magnetField->attachedRigidbody(), nullptr);
    EXPECT_TRUE(magnetField->isInWorld());
    const float x = magnet->transform().position().x;
    Steps(10);
    // The body moved at speed 1 until it went; nothing of that motion may be left in the magnet.
    EXPECT_EQ(magnet->transform().position().x, x);
}

TEST_F(PhysicsTest, HandlerDestroyingObjectsMidEventIsSafe) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* hero = Body("hero", {0, 0}, {2, 2});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    // A handle tests false once its object is gone, so it can be asked after the destruction, when
    // a plain pointer would dangle.
    std::vector<Handle<GameObject>> bananas;
    std::vector<std::string> bananaLog;  // outlives the bananas
    for (int i = 0; i < 3; ++i) {
        // The centres are at -0.5, 0 and 0.5, all inside the hero's box of 2 by 2 from the start,
        // so all three Enters fall into the same step.
        BoxCollider2D* b = Block("banana", {-0.5f + 0.5f * i, 0}, {0.3f, 0.3f});
        b->SetIsTrigger(true);
        b->gameObject()->AddComponent<Probe>()->onEvent = [&bananaLog](const std::string& event, Collider2D*) {
            bananaLog.push_back(event);
        };
        bananas.push_back(b->gameObject());
    }
    heroProbe->onEvent = [](const std::string& event, Collider2D* other) {
        // Destroys the other side while the step's remaining events are still being handed out.
        if (event == "TriggerEnter") GameObject::Destroy(other->gameObject());
    };
    Steps(1);
    EXPECT_EQ(heroProbe->Count("TriggerEnter banana"), 3u);
    EXPECT_EQ(heroProbe->Count("TriggerExit banana"), 3u) << "each goes with its goodbye at the frame's end";
    for (auto& h : bananas) EXPECT_FALSE(h);
    // A banana heard its Enter only if its side came first; nothing once it was doomed.
    EXPECT_LE(bananaLog.size(), 3u);
    for (const auto& e : bananaLog) EXPECT_EQ(e, "TriggerEnter");
    Steps(3);
    // Three Enters and three Exits; the further steps may add nothing.
    EXPECT_EQ(heroProbe->log.size(), 6u) << "no event for what is gone";
}

TEST_F(PhysicsTest, BananaThatDestroysItselfAndTheHeroInItsHandler) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* hero = Body("hero", {0, 0});
    std::vector<std::string> heroLog;  // outlives the hero
    hero->gameObject()->AddComponent<Probe>()->onEvent = [&heroLog](const std::string& e, Collider2D*) {
        heroLog.push_back(e);
    };
    BoxCollider2D* banana = Block("banana", {0, 0}, {0.3f, 0.3f});
    banana->SetIsTrigger(true);
    auto* bananaProbe = banana->gameObject()->AddComponent<Probe>();
    Handle<GameObject> heroHandle(hero->gameObject());
    // Both objects are still used after Destroy, which works because the destruction waits until
    // the end of the frame. Disabling them as well takes their colliders away while the event is
    // still being delivered.
    bananaProbe->onEvent = [banana, hero](const std::string&, Collider2D*) {
        GameObject::Destroy(banana->gameObject());
        GameObject::Destroy(hero->gameObject());
        hero->gameObject()->SetActive(false);
        banana->SetEnabled(false);
    };
    Steps(2);
    EXPECT_FALSE(heroHandle);
    // None if the banana's handler ran first, one if the hero's side was told first.
    EXPECT_LE(heroLog.size(), 1u) << "the hero hears at most its own Enter";
}

TEST_F(PhysicsTest, EnemyDisarmedInItsOwnHandlerLetsTheHeroThrough) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* enemy = Body("enemy", {2, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* enemyProbe = enemy->gameObject()->AddComponent<Probe>();
    enemyProbe->onEvent = [enemy](const std::string& event, Collider2D*) {
        if (event != "CollisionEnter") return;
        // Hit once: it stops blocking.
        enemy->SetBodyType(RigidbodyType2D::Static);
        // Turning solid into trigger ends the collision and begins a trigger contact, which is why
        // the hero's log has one Exit of the first kind and one Enter of the second.
        enemy->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    };
    Rigidbody2D* hero = Body("hero", {0, 0});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    for (int i = 0; i < 60; ++i) {
        // The collision takes the hero's speed away, so it has to be set again before each step
        // for the hero to go on.
        hero->SetVelocity({4, 0});  // runs, as the hero does every frame
        Steps(1);
    }
    EXPECT_EQ(heroProbe->Summary().front(), "CollisionEnter enemy");
    EXPECT_EQ(heroProbe->Count("CollisionEnter enemy"), 1u);
    EXPECT_EQ(heroProbe->Count("CollisionExit enemy"), 1u);
    EXPECT_EQ(heroProbe->Count("TriggerEnter enemy"), 1u);
    EXPECT_EQ(heroProbe->Count("TriggerExit enemy"), 1u);
    // The boxes meet with the hero at x 1, where a solid enemy would hold it, and part at x 3.
    // Sixty steps of 0.08 make 4.8, so 3.5 leaves room for the steps lost in the hit.
    EXPECT_GT(X(hero), 3.5f) << "through the disarmed enemy";
}

TEST_F(PhysicsTest, HidingOrDisablingAColliderEndsItsContacts) {
    BoxCollider2D* platform = Block("platform", {0, -0.5f}, {4, 1});
    auto* platformProbe = platform->gameObject()->AddComponent<Probe>();
    Rigidbody2D* hero = Body("hero", {0, 1});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    Steps(30);
    ASSERT_EQ(heroProbe->Count("CollisionEnter platform"), 1u);

    platform->gameObject()->SetActive(false);
    Steps(1);
    EXPECT_EQ(heroProbe->log.back(), "CollisionExit platform");
    EXPECT_EQ(platformProbe->Count("CollisionExit hero"), 0u) << "a hidden object hears nothing";
    Steps(30);
    // Free fall for 31 steps takes the hero from 0.5 down to about -1.4.
    EXPECT_LT(Y(hero), -1.0f) << "falls through where the platform was";

    platform->gameObject()->SetActive(true);
    hero->transform().SetPosition(Vector2{0, 1});
    // The hero was falling at about 6 units/s, and setting the position alone would leave it that
    // speed.
    hero->SetVelocity({});
    Steps(30);
    EXPECT_NEAR(Y(hero), 0.5f, 0.02f);
    // The earlier contact ended with an Exit, so landing again counts as a new Enter.
    EXPECT_EQ(heroProbe->Count("CollisionEnter platform"), 2u);

    // A disabled collider on an active object: both sides hear the Exit.
    platform->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(heroProbe->log.back(), "CollisionExit platform");
    EXPECT_EQ(platformProbe->log.back(), "CollisionExit hero");
    Steps(30);
    EXPECT_LT(Y(hero), -1.0f);
}

TEST_F(PhysicsTest, RiverTurnsIntoATriggerForASecond) {
    BoxCollider2D* river = Block("river", {0, -0.5f}, {6, 1}, "Water");
    Rigidbody2D* hero = Body("hero", {0, 1});
    auto* heroProbe = hero->gameObject()->AddComponent<Probe>();
    Steps(30);
    ASSERT_NEAR(Y(hero), 0.5f, 0.02f);

    river->SetIsTrigger(true);
    Steps(1);
    // One step reports both changes, the end of the solid contact first and the trigger contact
    // after it, so they are the last two entries.
    EXPECT_EQ(heroProbe->log[heroProbe->log.size() - 2], "CollisionExit river");
    EXPECT_EQ(heroProbe->log.back(), "TriggerEnter river");
    Steps(49);
    EXPECT_LT(Y(hero), -1.5f) << "the hero sinks";

    river->SetIsTrigger(false);
    // The first hero has sunk far below by now, so a new body tests the river. At x 2 it is still
    // above the river, which reaches to 3.
    Rigidbody2D* next = Body("next", {2, 2});
    Steps(60);
    EXPECT_NEAR(Y(next), 0.5f, 0.02f) << "solid again";
}

TEST_F(PhysicsTest, OneWayPlatform) {
    struct Case {
        const char* name;
        Vector2 start, velocity;
        bool dropLayer;  // the hero's layer leaves the mask once it rests on top
        bool endsOnTop;
    };
    const Case cases[] = {
        {"falling from above lands", {0, 3}, {0, 0}, false, true},
        {"rising from below passes and lands on top", {0, -1}, {0, 9}, false, true},
        {"coming from the side passes", {-4, 0.1f}, {8, 0}, false, false},
        {"resting hero drops through when its layer leaves the mask", {0, 3}, {0, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The top is at 0.2 and the hero is 0.5 high, so a hero standing on it has its centre at
        // 0.45, the height used in the checks below.
        BoxCollider2D* platform = Block("platform", {0, 0}, {4, 0.4f});
        auto* effector = platform->gameObject()->AddComponent<PlatformEffector2D>();
        Rigidbody2D* hero = Body("hero", c.start, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, "Player");
        // Without gravity the sideways hero keeps its height of 0.1 and goes straight through the
        // platform instead of falling past it.
        if (c.velocity.x != 0) hero->SetGravityScale(0);
        hero->SetVelocity(c.velocity);
        auto* probe = hero->gameObject()->AddComponent<Probe>();
        // Time enough for the longest case: the rising hero climbs for about 0.92 s and lands
        // after about 1.7 s of the 2.4.
        Steps(120);
        if (c.dropLayer) {
            ASSERT_NEAR(Y(hero), 0.45f, 0.02f);
            effector->RemoveLayers(Layers::Mask({"Player", "Skateboard", "Transform"}));
            Steps(50);
            // After a second the hero is several units below, so putting the layers back cannot
            // catch it.
            effector->AddLayers(Layers::Mask({"Player", "Skateboard", "Transform"}));
            Steps(10);
        }
        const bool onTop = std::fabs(Y(hero) - 0.45f) < 0.03f && std::fabs(X(hero)) < 2;
        EXPECT_EQ(onTop, c.endsOnTop) << "hero at " << X(hero) << ", " << Y(hero);
        if (!c.endsOnTop && !c.dropLayer) {
            // Left out for the dropping hero, whose log rightly holds its landing.
            EXPECT_EQ(probe->log.size(), 0u) << "passing is no collision";
        }
    }
}

TEST_F(PhysicsTest, QueriesHonourTheLayerMaskAndSkipTriggers) {
    Block("ground", {0, -2}, {4, 1}, "Ground");
    Block("water", {0, -1}, {4, 0.2f}, "Water");
    BoxCollider2D* item = Block("item", {0, 0}, {0.4f, 0.4f}, "Item");
    item->SetIsTrigger(true);
    item->gameObject()->tag = "Item";
    const int ground = Layers::Mask({"Ground"}), water = Layers::Mask({"Water"}), items = Layers::Mask({"Item"});

    struct Ray {
        const char* name;
        Vector2 origin;
        int mask;
        const char* hit;  // nullptr: none
        float distance;
    };
    // The distances run from the origin to the top edge that is hit: the ground's top is at -1.5,
    // so from y 1 it is 2.5 away, and the water's top at -0.9 is 1.9 away. From y 10 the ground
    // would be 11.5 away, past the ray's length of 5.
    const Ray rays[] = {
        {"ground only", {0, 1}, ground, "ground", 2.5f},
        {"water before ground", {0, 1}, ground | water, "water", 1.9f},
        {"trigger skipped", {0, 1}, items | water, "water", 1.9f},
        {"nothing on the layer", {0, 1}, Layers::Mask({"Enemy"}), nullptr, 0},
        {"starting inside", {0, -2}, ground, "ground", 0},
        {"out of reach", {0, 10}, ground, nullptr, 0},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.name);
        const RaycastHit2D hit = Physics2D::Raycast(r.origin, {0, -1}, 5, r.mask);
        if (!r.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject->name, r.hit);
        EXPECT_NEAR(hit.distance, r.distance, 1e-4f);
        EXPECT_EQ(hit.normal, (Vector2{0, 1})) << "facing the ray, also from inside";
    }
    Physics2D::queriesHitTriggers = true;
    const RaycastHit2D hit = Physics2D::Raycast({0, 1}, {0, -1}, 5, items | water);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.tag(), "Item");
    // The item's top is at 0.2, so the ray travels 0.8 of its 5 units: the fraction is of the
    // ray's length, not a distance.
    EXPECT_FLOAT_EQ(hit.fraction, 0.8f / 5);
    // The flag is global, and the overlap checks below expect triggers to be skipped.
    Physics2D::queriesHitTriggers = false;

    // The gap runs from the ground's top at -1.5 to the water's underside at -1.1. Its middle is
    // 0.2 from both, so a radius of 0.1 touches neither and 0.3 touches both.
    EXPECT_EQ(Physics2D::OverlapCircle({0, -1.3f}, 0.1f, ground | water), nullptr) << "between the two";
    ASSERT_NE(Physics2D::OverlapCircle({0, -1.3f}, 0.3f, ground), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, -1.3f}, 0.3f, ground)->gameObject()->name, "ground");
    EXPECT_EQ(Physics2D::OverlapCircle({0, -1.3f}, 0.3f, water)->gameObject()->name, "water");
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, -1.3f}, 0.3f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f), nullptr) << "the item is a trigger";

    // A moved collider is found where it now is, before any physics step.
    item->SetIsTrigger(false);
    item->transform().SetPosition(Vector2{10, 0});
    EXPECT_EQ(Physics2D::OverlapCircle({10, 0}, 0.1f, items), item);
}

TEST_F(PhysicsTest, HingeSwingsAndLetsGo) {
    // A vine hangs from a fixed point; the hero hangs on the vine's end.
    Rigidbody2D* vine = Body("vine", {2, 0}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    // The anchor lies away from the vine's centre, so the vine can swing only if it may turn.
    vine->SetFreezeRotation(false);
    auto* pivot = vine->gameObject()->AddComponent<HingeJoint2D>();
    pivot->SetConnectedAnchor({0, 0});  // the world point it hangs from
    // In the vine's own space: from its centre at x 2 this is the world origin, the same point as
    // the connected anchor. The joint thus starts without a gap, with an arm of length 2.
    pivot->SetAnchor({-2, 0});
    Steps(10);
    EXPECT_EQ(X(vine), 2.0f) << "kinematic: waits";

    vine->SetBodyType(RigidbodyType2D::Dynamic);  // grabbed
    float lowest = 0;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        const Vector2 p = vine->transform().position().xy();
        // The pivot is the origin, so the length of the position is the distance to it.
        EXPECT_NEAR(p.Length(), 2.0f, 0.05f) << "stays on the circle around the pivot";
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -1.5f) << "it swings down";
    EXPECT_GT(std::fabs(pivot->jointAngle()), 45.0f);

    pivot->SetEnabled(false);
    // Switching the component off has to remove the joint at once, without waiting for a step.
    EXPECT_FALSE(pivot->isConnected());
    Steps(30);
    EXPECT_GT(vine->transform().position().xy().Length(), 2.5f) << "let go, it flies off";
}

TEST_F(PhysicsTest, HeroHingeConnectsToAVineAndDisconnects) {
    Physics2D::SetGravity({0, -20});
    Rigidbody2D* vine = Body("vine", {0, 2}, {0.2f, 2}, RigidbodyType2D::Kinematic);
    vine->SetFreezeRotation(false);
    auto* top = vine->gameObject()->AddComponent<HingeJoint2D>();
    top->SetAnchor({0, 1});
    Rigidbody2D* hero = Body("hero", {0.5f, 1}, {0.5f, 0.5f});
    auto* hands = hero->gameObject()->AddComponent<HingeJoint2D>();
    // Off until the grab, so the hero moves freely in the first step.
    hands->SetEnabled(false);
    hero->SetVelocity({5, 0});
    Steps(1);

    vine->SetBodyType(RigidbodyType2D::Dynamic);
    // The body is set before the hinge is switched on. A hinge without a connected body hangs from
    // a point in the world, as the vine's own does, and would pin the hero in the air.
    hands->SetConnectedBody(vine);
    hands->SetEnabled(true);
    ASSERT_TRUE(hands->isConnected());
    // A point in the vine's own space, so it can be turned into a world position later, wherever
    // the vine has swung.
    const Vector2 grip = hands->connectedAnchor();
    Steps(25);
    // The hero's anchor and the vine's stay together while the vine swings.
    const Vector2 onVine = vine->transform().TransformPoint(grip);
    // The anchor of the hero's hinge was left as it was, at the hero's centre, so the hero's
    // position is what has to stay on the grip.
    EXPECT_NEAR(Vector2::Distance(onVine, hero->transform().position().xy()), 0, 0.05f);
    EXPECT_GT(X(vine) + 0.0f, -10.0f);
    EXPECT_NE(vine->transform().rotation(), 0.0f) << "the vine swings";

    hands->SetEnabled(false);
    hands->SetConnectedBody(nullptr);
    Steps(30);
    EXPECT_GT(Vector2::Distance(vine->transform().TransformPoint(grip), hero->transform().position().xy()), 1.0f);
}

TEST_F(PhysicsTest, LayerMatrixFromSettings) {
    // One good pair, one entry with a single name and one with an unknown layer. A listed pair is
    // one whose layers ignore each other.
    Settings::Set("layerCollisionMatrix", nlohmann::json::parse(R"([["Player", "Item"], ["Player"], ["Nope", "Item"]])"));
    LogCapture capture;
    Physics2D::ReloadLayerCollisionMatrix();
    EXPECT_EQ(capture.Errors().size(), 2u) << "the malformed and the unknown entry";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::NameToLayer("Player"), Layers::NameToLayer("Item")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layers::NameToLayer("Player"), Layers::NameToLayer("Ground")));

    Block("crate", {0, -0.5f}, {4, 1}, "Item");
    Block("ground", {0, -3.5f}, {4, 1}, "Ground");
    Rigidbody2D* hero = Body("hero", {0, 1}, {1, 1}, RigidbodyType2D::Dynamic, "Player");
    Rigidbody2D* other = Body("other", {1.5f, 1}, {1, 1});
    Steps(60);
    // The ground's top is at -3, so the hero rests at -2.5; had the crate stopped it, it would be
    // at 0.5. The fall of 3.5 units takes about 42 of the 60 steps.
    EXPECT_NEAR(Y(hero), -2.5f, 0.02f) << "through the crate onto the ground";
    EXPECT_NEAR(Y(other), 0.5f, 0.02f) << "other layers still land on it";
}

TEST_F(PhysicsTest, CollidersAndBodiesFromData) {
    SceneManager::Register("Data", [](Scene&) {
        SceneManager::BuildFromData(nlohmann::json::parse(R"([
            {"name": "ledge", "position": [0, 0], "components": [
                {"type": "EdgeCollider2D", "points": [[-3, 0], [0, 0], [3, 1]]},
                {"type": "PlatformEffector2D", "colliderMask": ["Player"]}]},
            {"name": "crate", "position": [0, 2], "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "freezeRotation": true},
                {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "isTrigger": true, "friction": 0.1}]},
            {"name": "ramp", "position": [5, 0], "components": [
                {"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [2, 2], [1, 0.5], [0, 2]]},
                {"type": "CircleCollider2D", "radius": "big"},
                {"type": "PolygonCollider2D", "points": [[0, 0], [1, 1]]}]}
        ])"), nullptr, "test data");
    });
    // Capturing starts before the scene is loaded, because the bad entries are reported while it
    // is being built.
    LogCapture capture;
    SceneManager::LoadSceneNow("Data");
    auto* crate = GameObject::Find("crate");
    auto* rb = crate->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    auto* box = crate->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), (Vector2{2, 1}));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->attachedRigidbody(), rb);
    const Rect b = box->bounds();
    // The object is at y 2 and the offset lifts the box's centre to 2.5; with a height of 1 its
    // lower edge is at 2. The bounds' y is that lower edge.
    EXPECT_NEAR(b.y, 2.0f, 0.02f);
    EXPECT_NEAR(b.height, 1.0f, 0.03f);
    EXPECT_EQ(GameObject::Find("ledge")->GetComponent<PlatformEffector2D>()->colliderMask(), Layers::Mask({"Player"}));

    // The concave ramp is solid in its two arms and open in its notch.
    auto* ramp = GameObject::Find("ramp")->GetComponent<PolygonCollider2D>();
    // The ramp stands at x 5, so this is (0.2, 1.5) in its own space. The notch's edge from (0, 2)
    // to (1, 0.5) is at 1.7 there, above the point. At x 6 the notch goes down to 0.5, so the
    // third point is in the open.
    EXPECT_TRUE(ramp->OverlapPoint({5.2f, 1.5f}));
    EXPECT_TRUE(ramp->OverlapPoint({6.8f, 1.5f}));
    EXPECT_FALSE(ramp->OverlapPoint({6.0f, 1.5f}));
    // The wrong radius kept its default; the two-point polygon made no shape: each logged.
    EXPECT_GE(capture.Errors().size(), 2u);

    // It comes down at x -2 on the flat part of the edge, at height 0, and rests at half its
    // height of 0.4. Its layer is in the ledge's mask, so the effector lets it land.
    Rigidbody2D* ball = Body("ball", {-2, 2}, {0.4f, 0.4f}, RigidbodyType2D::Dynamic, "Player");
    Steps(60);
    EXPECT_NEAR(Y(ball), 0.2f, 0.05f) << "lands on the edge";
}

TEST_F(PhysicsTest, MirroredBodyKeepsItsScaleAndMirrorsItsShape) {
    Block("ground", {0, -0.5f}, {20, 1});
    GameObject* enemy = Object("enemy", {0, 3});
    enemy->transform().SetLocalScale({-1, 1});
    auto* rb = enemy->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    auto* foot = enemy->AddComponent<BoxCollider2D>();
    foot->SetOffset({1, 0});
    Steps(80);
    // A step writes the body's pose back to the transform. A body has no scale, so the mirroring
    // must survive that untouched and must not turn into a rotation.
    EXPECT_EQ(enemy->transform().localScale(), (Vector2{-1, 1}));
    EXPECT_EQ(enemy->transform().localRotation(), 0.0f);
    // The bounds' x is the left edge, so half the width is added to get the centre. The offset of
    // 1 times the scale of -1 puts it at -1.
    EXPECT_NEAR(foot->bounds().x + foot->bounds().width / 2, -1.0f, 0.02f) << "the offset is mirrored too";
    EXPECT_NEAR(Y(rb), 0.5f, 0.02f);
}

TEST_F(PhysicsTest, HingeLimitsAndMotor) {
    struct Case {
        const char* name;
        Vector2 gravity;
        bool limits, motor;
        float minAngle, maxAngle;  // what the joint angle stays within over two seconds
        float endAngle;            // roughly where it ends; NAN for anywhere
    };
    // The limits of 30 degrees get half a degree of slack for the solver. The motor runs at 90
    // degrees per second for two seconds, so it ends near 180.
    const Case cases[] = {
        {"limited swing", {0, -9.81f}, true, false, -30.5f, 30.5f, NAN},
        {"motor turns it at its speed", {0, 0}, false, true, -1, 200, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Physics2D::SetGravity(c.gravity);
        Rigidbody2D* arm = Body("arm", {1, 0}, {2, 0.2f});
        arm->SetFreezeRotation(false);
        auto* hinge = arm->gameObject()->AddComponent<HingeJoint2D>();
        HingeJoint2D::Config s;
        // The arm is 2 long and centred at x 1, so this anchor is its left end, at the world
        // origin.
        s.anchor = {-1, 0};
        s.useLimits = c.limits;
        s.lowerAngle = -30;
        s.upperAngle = 30;
        s.useMotor = c.motor;
        s.motorSpeed = 90;
        s.maxMotorTorque = 1000;
        hinge->SetConfig(s);
        // Both start at 0, the angle the joint has when it is made, so the range includes the
        // start.
        float lo = 0, hi = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            lo = std::min(lo, hinge->jointAngle());
            hi = std::max(hi, hinge->jointAngle());
        }
        EXPECT_GE(lo, c.minAngle);
        EXPECT_LE(hi, c.maxAngle);
        // Nothing compares as near to NAN, so the check has to be skipped for cases that may end
        // anywhere.
        if (!std::isnan(c.endAngle)) {
            EXPECT_NEAR(hinge->jointAngle(), c.endAngle, 3);
        }
        if (c.limits) {
            // Staying inside the limits would also hold for an arm that did not move, so this asks
            // for a real swing. Gravity pulls the arm clockwise, which counts as negative.
            EXPECT_LT(lo, -25.0f) << "it did swing to the limit";
        }
    }
}

TEST_F(PhysicsTest, BodiesUnderAMovingBody) {
    Rigidbody2D* carrier = Body("carrier", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    carrier->SetVelocity({2, 0});
    GameObject* riderObject = GameObject::Create("rider", carrier->gameObject());
    riderObject->transform().SetLocalPosition({0, 2, 0});
    // The rider is given no velocity of its own; what moves it is the parent's transform.
    riderObject->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* rider = riderObject->GetComponent<Rigidbody2D>();
    riderObject->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    GameObject* fallerObject = GameObject::Create("faller", carrier->gameObject());
    fallerObject->transform().SetLocalPosition({0, 5, 0});
    auto* faller = fallerObject->AddComponent<Rigidbody2D>();
    fallerObject->AddComponent<BoxCollider2D>();

    Steps(25);  // half a second: the carrier is at x 1
    EXPECT_NEAR(X(carrier), 1, 1e-4f);
    // A kinematic child is carried along (its body a step behind at most).
    EXPECT_NEAR(riderObject->transform().position().x, 1, 1e-4f);
    // One step of the carrier is 2 * 0.02 = 0.04, so a tolerance of 0.05 allows the body to be one
    // step late and no more.
    EXPECT_NEAR(rider->position().x, 1, 0.05f);
    // A dynamic child goes its own way: the simulation, not the parent, places it.
    EXPECT_NEAR(fallerObject->transform().position().x, 0, 1e-4f);
    // Half a second of free fall is about 1.23, so the expected height is near 3.77.
    EXPECT_NEAR(fallerObject->transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(faller->position().x, 0, 1e-4f);
}
