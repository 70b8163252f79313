#pragma once
// Internal to platform/: the Box2D world behind the physics components.
//
// Each engine fixed step: bodies of objects that game code moved are teleported (and
// colliders refitted), Box2D steps, dynamic and kinematic bodies write their pose back into
// their transforms, and the contacts recorded during the step become events (rules in
// Collision2D.h). No game code runs inside Box2D's callbacks; the queue of events holds raw
// collider pointers, which a collider's destructor scrubs.
//
// Box2D's types are only named here: the physics sources include Box2DGlue.h, which brings
// Box2D itself and the conversions, so nothing else that includes this header sees Box2D.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collision2D.h"
#include "platform/engine/Engine.h"

class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
class b2Body;
struct b2BodyDef;
class b2Contact;
class b2Fixture;
class b2Joint;
class b2World;
struct b2Manifold;


class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;

    b2World& world() { return *world_; }
    // How many bodies and joints Box2D holds, the static anchor included.
    int BodyCount() const;
    int JointCount() const;
    b2Body* ground() { return ground_; }  // static anchor for joints without a connected body
    // A body in the world. The first one made in a world left empty (a scene gone) goes into
    // a fresh Box2D world with the same settings.
    b2Body* NewBody(const b2BodyDef& def);

    void FixedStep(float dt) override;
    void SyncTransforms();

    // Game code moved these; their bodies follow before the next step or query.
    void MarkDirty(Rigidbody2D* rb);
    void AddMover(Rigidbody2D* rb);  // before its first MovePosition of a step
    void MarkDirty(Collider2D* c);
    bool writingBack() const { return writingBack_; }
    const Rigidbody2D* writingBody() const { return writingBody_; }

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddJoint(HingeJoint2D* j);
    void RemoveJoint(HingeJoint2D* j);
    void JointsNeedRefresh() { jointsDirty_ = true; }

    // The collider's memory is about to go: drop every reference to it.
    void Forget(Collider2D* c);
    // Delivers queued events now (a collider is being destroyed and must say goodbye first).
    void DispatchPending();

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    void LoadLayerMatrix();
    void RefilterAll();
    void ResetSettings();

    int velocityIterations = 8;
    int positionIterations = 3;

private:
    PhysicsWorld();

    // Box2D callbacks, reached through the listener: record only.
    struct Listener;
    void BeginContact(b2Contact* contact);
    void EndContact(b2Contact* contact);
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b);
    void SayGoodbye(b2Joint* joint);

    enum class OneWay : uint8_t { Undecided, Solid, Passing };
    struct Manifold {
        Vector2 normal;  // from pair side a toward side b
        Vector2 points[2];
        float separations[2] = {0, 0};
        int count = 0;
    };
    // One touching collider pair; a compound or chain can touch through several contacts.
    struct Pair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        uint32_t gen = 0;
        int contacts = 0;
        int enterEvent = -1;  // queued, undelivered Enter
        int sample = -1;      // while collecting: the contact whose points the event carries
        uint64_t createdStep = 0;
        Vector2 beginVelocity;  // b's velocity minus a's when the pair formed
        bool live = false;
        bool trigger = false;
        bool active = false;    // touching and not let through, this step
        bool reported = false;  // Enter delivered (or queued)
        OneWay oneWay = OneWay::Undecided;
    };
    struct ContactRecord {
        b2Contact* contact;
        uint32_t pair;
        bool flipped;  // the contact's fixture A is the pair's side b
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        bool cancelled;
        uint32_t pair, gen;
        Collider2D* a;
        Collider2D* b;
        Manifold manifold;
        Vector2 relativeVelocity;  // b's minus a's
    };

    uint32_t FindPair(const Collider2D* a, const Collider2D* b) const;
    uint32_t NewPair(Collider2D* a, Collider2D* b, bool trigger, Vector2 relVel);
    size_t FindContact(const b2Contact* c) const;
    void EndPair(uint32_t p, Vector2 relVel);
    void ReadManifold(b2Contact* c, bool flipped, Manifold& out) const;
    void ApplyMoves(float dt);
    void RestoreMoves();
    void WriteBack();
    void CollectEvents();
    void Dispatch();
    void Deliver(size_t index, bool sideA);
    bool Intact(size_t index) const { return queue_[index].a && queue_[index].b; }

    std::unique_ptr<Listener> listener_;  // before the world, so it outlives it
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    void MakeWorld(const b2World* settingsOf);  // null: the default settings
    uint32_t matrix_[32];  // bit b of matrix_[a]: layers a and b collide

    std::vector<Rigidbody2D*> bodies_;  // every live body, parents before children
    bool bodiesUnsorted_ = false;
    std::vector<Rigidbody2D*> dirtyBodies_;
    std::vector<Rigidbody2D*> movers_;  // bodies with a MovePosition this step
    std::vector<Collider2D*> dirtyColliders_;
    std::vector<HingeJoint2D*> joints_;
    bool jointsDirty_ = false;

    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<ContactRecord> contacts_;
    std::vector<Event> queue_;
    bool dispatching_ = false;
    bool writingBack_ = false;
    const Rigidbody2D* writingBody_ = nullptr;
    uint64_t step_ = 0;
};
