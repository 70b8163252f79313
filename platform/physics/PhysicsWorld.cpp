/*
 * Runs the Box2D world and turns its contacts into component events. A fixed step syncs transforms
 * into bodies, steps Box2D, writes the poses back, then collects and delivers events. Box2D's
 * callbacks keep two linked tables: contacts_ has a record per touching contact, pairs_ an entry
 * per two touching colliders with a count of their contacts. Events wait in queue_ until the step
 * is over, since handlers may change the world and Box2D locks it while stepping. Pair slots are
 * reused, so an event carries the slot's generation to tell whether its pair is still there.
 */
#include "platform/physics/Box2DGlue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/data/Settings.h"

using physics::ColliderOf;
using physics::FromB2;
using physics::ToB2;

namespace {
// The "not found" answer of both FindPair and FindContact; the latter returns it as a size_t, so
// compare with kNone and not with SIZE_MAX.
constexpr uint32_t kNone = 0xFFFFFFFFu;
const b2Vec2 kDefaultGravity{0.0f, -9.81f};
// A body rising into a one-way platform faster than this (units per second) passes it.
constexpr float kRiseTolerance = 0.1f;

bool Usable(const Collider2D* c) { return c->IsAwake() && c->isActiveAndEnabled(); }
}  // namespace

namespace physics {
// The body's angle follows the object's local y axis: a mirrored object (negative x scale)
// keeps its angle, and the mirror stays in the shapes.
Pose PoseOf(const Transform& t) {
    // (c, d) is the object's y axis in the world. Unturned it is (0, 1), giving 0; turned by 90
    // degrees it is (-1, 0), giving atan2(1, 0), a quarter turn.
    const Affine2D& w = t.World();
    return {{w.tx, w.ty}, std::atan2(-w.c, w.d)};
}

void WritePose(Transform& t, Vector2 position, float angle, bool writePosition, bool writeAngle) {
    if (writePosition) t.SetPosition(position);
    if (!writeAngle) return;
    // Turn the object by the difference, so its scale and mirroring stay as they were.
    float delta = (angle - PoseOf(t).angle) * Mathf::Rad2Deg;
    // Takes the short way round: a difference of 350 degrees becomes -10.
    delta = std::remainder(delta, 360.0f);
    if (std::fabs(delta) < 1e-4f) return;
    const Transform* parent = t.parent();
    // A negative determinant means the parent's world transform mirrors, and under a mirror a
    // local turn shows in the world the other way round.
    const bool mirroredParent = parent && parent->World().a * parent->World().d - parent->World().b * parent->World().c < 0;
    t.SetLocalRotation(t.localRotation() + (mirroredParent ? -delta : delta));
}

int Depth(const GameObject* g) {
    int d = 0;
    for (const GameObject* p = g->parent(); p; p = p->parent()) ++d;
    return d;
}

// A sleeping body does not notice that its support has moved; without this a resting box would
// stay hanging in the air.
void WakeTouching(b2Body* body) {
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
}
}  // namespace physics

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may still let go of their bodies while statics unwind at exit.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        Engine::AddSystem(w);
        return w;
    }();
    return *world;
}

// Box2D's callbacks, handed on to the world's own handlers.
struct PhysicsWorld::Listener final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Listener(PhysicsWorld& w) : world(w) {}
    void BeginContact(b2Contact* contact) override { world.BeginContact(contact); }
    void EndContact(b2Contact* contact) override { world.EndContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* old) override { world.PreSolve(contact, old); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world.ShouldCollide(a, b); }
    void SayGoodbye(b2Joint* joint) override { world.SayGoodbye(joint); }
    void SayGoodbye(b2Fixture*) override {}
    PhysicsWorld& world;
};

// The listener has to exist before MakeWorld, which hands it to the new Box2D world.
PhysicsWorld::PhysicsWorld() : listener_(std::make_unique<Listener>(*this)) {
    MakeWorld(nullptr);
    LoadLayerMatrix();
    pairs_.reserve(256);
    contacts_.reserve(256);
    queue_.reserve(256);
}

// Defined here because Listener is a complete type only in this file, and the unique_ptr needs
// that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Replaces the Box2D world, keeping the settings of `settingsOf` or starting from defaults when it
// is null. Body and joint pointers into the old world are dead afterwards.
void PhysicsWorld::MakeWorld(const b2World* settingsOf) {
    auto fresh = std::make_unique<b2World>(settingsOf ? settingsOf->GetGravity() : kDefaultGravity);
    if (settingsOf) {
        fresh->SetAllowSleeping(settingsOf->GetAllowSleeping());
        fresh->SetWarmStarting(settingsOf->GetWarmStarting());
        fresh->SetContinuousPhysics(settingsOf->GetContinuousPhysics());
        fresh->SetSubStepping(settingsOf->GetSubStepping());
    }
    // `settingsOf` may be the very world freed here, so it must not be read below this line.
    world_ = std::move(fresh);  // the old one's anchor goes with it
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // A default body is static, at the origin and unturned; hinges without a connected body hang
    // on it.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

// Creates a body, first swapping in a fresh world if the present one is empty: a body count of 1
// is just the ground. Pointers to the ground do not survive that, so ask for it again instead of
// keeping it.
b2Body* PhysicsWorld::NewBody(const b2BodyDef& def) {
    // Box2D reuses freed bodies, fixtures and contacts in the order they went, and its tree
    // keeps the shape of every scene before: a world that lived through many scenes stepped a
    // sleeping pile at 1.6 times the cost of a fresh one, for the same 790 contacts.
    if (world_->GetBodyCount() == 1 && world_->GetJointCount() == 0 && contacts_.empty() && !world_->IsLocked())
        MakeWorld(world_.get());
    return world_->CreateBody(&def);
}

// Counts the ground too: an empty world answers 1.
int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }
int PhysicsWorld::JointCount() const { return world_->GetJointCount(); }

// ---- Settings -------------------------------------------------------------------

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers outside the 32 bits of a row collide with everything.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (matrix_[a] >> b) & 1u;
}

// Sets both directions, since LayersCollide looks at one row only. Switching off 3 and 5 clears
// bit 5 of row 3 and bit 3 of row 5.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

void PhysicsWorld::LoadLayerMatrix() {
    // Starts from "everything collides", so a reload also forgets pairs that are no longer listed.
    std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
    const nlohmann::json* list = Settings::Find("layerCollisionMatrix");
    if (!list) return;
    const std::string where = "settings.json: \"layerCollisionMatrix\"";
    if (!list->is_array()) {
        Log::Error(where + " must be a list of [layer, layer] pairs that do not collide; every layer collides");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) {
            Log::Error(where + " entry " + std::to_string(i) + " is not a pair of layer names; skipped");
            continue;
        }
        const std::string na = e[0].get<std::string>(), nb = e[1].get<std::string>();
        const int a = Layers::NameToLayer(na), b = Layers::NameToLayer(nb);
        if (a < 0 || b < 0) {
            Log::Error(where + " entry " + std::to_string(i) + " names unknown layer '" + (a < 0 ? na : nb) +
                       "'; skipped");
            continue;
        }
        SetLayersCollide(a, b, false);
    }
}

// Makes Box2D ask ShouldCollide again for existing contacts at its next step, and look for pairs
// that were filtered out before.
void PhysicsWorld::RefilterAll() {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::ResetSettings() {
    world_->SetGravity(kDefaultGravity);
    world_->SetAllowSleeping(true);
    velocityIterations = 8;
    positionIterations = 3;
    LoadLayerMatrix();
    RefilterAll();
}

// ---- Registries -----------------------------------------------------------------

void PhysicsWorld::MarkDirty(Rigidbody2D* rb) {
    // The flag keeps a body from being listed twice, however often it moves between two syncs;
    // colliders work the same way.
    if (rb->rt_->dirty) return;
    rb->rt_->dirty = true;
    dirtyBodies_.push_back(rb);
}

void PhysicsWorld::MarkDirty(Collider2D* c) {
    if (c->rt_->dirty) return;
    c->rt_->dirty = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    bodies_.push_back(rb);
    if (rb->rt_->hasMove) movers_.push_back(rb);  // asked before it had a body
    bodiesUnsorted_ = true;
}

// Takes the body out of the lists that hold it, so no later pass meets a dead pointer. hasMove
// stays as it is, because AddBody reads it to list a pending move again.
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    std::erase(bodies_, rb);
    if (rb->rt_->hasMove) std::erase(movers_, rb);
    if (rb->rt_->dirty) {
        std::erase(dirtyBodies_, rb);
        rb->rt_->dirty = false;
    }
}

void PhysicsWorld::AddJoint(HingeJoint2D* j) { joints_.push_back(j); }
void PhysicsWorld::RemoveJoint(HingeJoint2D* j) { std::erase(joints_, j); }

// Drops what the world still holds about a collider. Its events are blanked and not erased: pairs
// remember their Enter by its index in the queue, and Dispatch may be walking the queue right now.
void PhysicsWorld::Forget(Collider2D* c) {
    for (Event& e : queue_) {
        if (e.a == c || e.b == c) e.a = e.b = nullptr;
    }
    if (c->rt_->dirty) {
        std::erase(dirtyColliders_, c);
        c->rt_->dirty = false;
    }
}

// ---- Syncing transforms and bodies -------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody2D* rb = dirtyBodies_[i];
        auto& rt = *rb->rt_;
        // Cleared before the work, so that a change made from here on can list the body again.
        rt.dirty = false;
        if (!rt.body) continue;
        const physics::Pose pose = physics::PoseOf(rb->transform());
        // The turn nearest to the body's own angle: joint angles and limits must not jump a full turn.
        const float angle = rt.lastAngle + std::remainder(pose.angle - rt.lastAngle, 2 * Mathf::PI);
        // Compares with the pose last exchanged, so an object still standing where its body put it
        // causes no SetTransform. In degrees, a body at 350 whose object now reads 10 goes to 370,
        // a turn of 20 and not of -340.
        if (pose.position.x != rt.lastPosition.x || pose.position.y != rt.lastPosition.y ||
            std::fabs(angle - rt.lastAngle) > 1e-6f) {
            rt.body->SetTransform(ToB2(pose.position), angle);
            rt.lastPosition = pose.position;
            rt.lastAngle = angle;
            if (rt.body->GetType() != b2_staticBody) rt.body->SetAwake(true);
            physics::WakeTouching(rt.body);
        }
        // A new parent changes the depth, which WriteBack sorts by.
        const int depth = physics::Depth(rb->gameObject());
        if (depth != rt.depth) {
            rt.depth = depth;
            bodiesUnsorted_ = true;
        }
    }
    dirtyBodies_.clear();
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider2D* c = dirtyColliders_[i];
        c->rt_->dirty = false;
        c->SyncFromTransform();
    }
    dirtyColliders_.clear();
    if (jointsDirty_) {
        // Reset before the loop, so a joint lost during the pass asks for another one.
        jointsDirty_ = false;
        for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->Refresh();
    }
}

// Call this before setting hasMove: the flag tells whether the body is already listed.
void PhysicsWorld::AddMover(Rigidbody2D* rb) {
    if (!rb->rt_->hasMove) movers_.push_back(rb);
}

// Turns a requested position into the velocity that covers the distance in one step, so the body
// meets obstacles on its way. One unit with dt 0.02 gives 50 units per second. The velocity it had
// is kept for RestoreMoves; dt must not be zero.
void PhysicsWorld::ApplyMoves(float dt) {
    for (Rigidbody2D* rb : movers_) {
        auto& rt = *rb->rt_;
        if (!rt.body || rt.body->GetType() == b2_staticBody) {
            // Also tells RestoreMoves that there is no saved velocity to put back.
            rt.hasMove = false;
            continue;
        }
        rt.savedVelocity = FromB2(rt.body->GetLinearVelocity());
        rt.body->SetLinearVelocity(ToB2((rt.movePosition - FromB2(rt.body->GetPosition())) / dt));
        rt.body->SetAwake(true);
    }
}

// Puts back the velocity from before the move, or the body would fly on at the speed made up for
// that one step.
void PhysicsWorld::RestoreMoves() {
    for (Rigidbody2D* rb : movers_) {
        auto& rt = *rb->rt_;
        if (rt.body && rt.hasMove) rt.body->SetLinearVelocity(ToB2(rt.savedVelocity));
        rt.hasMove = false;
    }
    movers_.clear();
}

void PhysicsWorld::WriteBack() {
    if (bodiesUnsorted_) {
        // Parents go first: writing a parent's pose carries its children along, so a child body's
        // own pose has to be written after it.
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->rt_->depth < y->rt_->depth; });
        bodiesUnsorted_ = false;
    }
    writingBack_ = true;
    for (Rigidbody2D* rb : bodies_) {
        auto& rt = *rb->rt_;
        b2Body* b = rt.body;
        // A sleeping body has not moved: its transform needs nothing (the common case, asked first).
        if (b && !rt.forceWrite && !b->IsAwake()) continue;
        // Bodies that the step does not move follow their objects, not the other way round.
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) {
            rt.forceWrite = false;
            continue;
        }
        const Vector2 p = FromB2(b->GetPosition());
        const float angle = b->GetAngle();
        const bool moved = p.x != rt.lastPosition.x || p.y != rt.lastPosition.y;
        const bool turned = angle != rt.lastAngle;
        // Position and turn are written separately, so a body that merely slides leaves the
        // object's rotation untouched.
        if (moved || turned || rt.forceWrite) {
            writingBody_ = rb;
            physics::WritePose(rb->transform(), p, angle, moved || rt.forceWrite, turned || rt.forceWrite);
        }
        rt.forceWrite = false;
        // Stored as the body has them, so the next SyncTransforms can tell a move by game code
        // from this one.
        rt.lastPosition = p;
        rt.lastAngle = angle;
    }
    writingBody_ = nullptr;
    writingBack_ = false;
}

// The order matters. Moves are measured from synced positions; step_ goes up before Step so that
// pairs begun inside it carry its number; velocities are restored before CollectEvents reads them;
// and poses are written back before handlers run, so they see objects where the step left them.
void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    ApplyMoves(dt);
    ++step_;
    world_->Step(dt, velocityIterations, positionIterations);
    RestoreMoves();
    WriteBack();
    CollectEvents();
    Dispatch();
}

// ---- Box2D callbacks ---------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    // A fixture without a collider has no layer to filter by.
    if (!a || !b) return true;
    return LayersCollide(a->gameObject()->layer, b->gameObject()->layer);
}

// Finds the live pair in either order, because Box2D may name the two colliders the other way
// round in another contact.
uint32_t PhysicsWorld::FindPair(const Collider2D* a, const Collider2D* b) const {
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        if (p.live && ((p.a == a && p.b == b) || (p.a == b && p.b == a))) return i;
    }
    return kNone;
}

// Takes a free slot or adds one. Adding may move the whole table, so a Pair reference held from
// before the call is no longer valid.
uint32_t PhysicsWorld::NewPair(Collider2D* a, Collider2D* b, bool trigger, Vector2 relVel) {
    uint32_t i;
    if (!freePairs_.empty()) {
        i = freePairs_.back();
        freePairs_.pop_back();
    } else {
        i = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
    }
    Pair& p = pairs_[i];
    // The generation outlives the reset; starting over would let old events match the slot's new
    // pair.
    const uint32_t gen = p.gen;
    p = Pair{};
    p.gen = gen;
    p.a = a;
    p.b = b;
    p.live = true;
    p.trigger = trigger;
    p.createdStep = step_;
    p.beginVelocity = relVel;
    return i;
}

size_t PhysicsWorld::FindContact(const b2Contact* c) const {
    for (size_t i = 0; i < contacts_.size(); ++i)
        if (contacts_[i].contact == c) return i;
    return kNone;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    // Only colliders made of several shapes can touch through more than one contact.
    const bool compound = a->rt_->fixtures.size() > 1 || b->rt_->fixtures.size() > 1;
    // Two single-shape colliders cannot have a pair yet, so the search through the table is
    // skipped.
    uint32_t p = compound ? FindPair(a, b) : kNone;
    if (p == kNone) {
        const Vector2 rel = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
        p = NewPair(a, b, fa->IsSensor() || fb->IsSensor(), rel);
    }
    ++pairs_[p].contacts;
    // The last field, flipped, is set when this contact's A is the pair's b, which happens when a
    // later contact joins an existing pair.
    contacts_.push_back({contact, p, pairs_[p].a != a});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    const size_t i = FindContact(contact);
    if (i == kNone) return;
    const uint32_t p = contacts_[i].pair;
    // Fills the gap with the last record, so the order changes; an index into contacts_ is good
    // only until a contact ends.
    contacts_[i] = contacts_.back();
    contacts_.pop_back();
    // Other shapes of the two still touch: going from 2 contacts to 1 ends nothing.
    if (--pairs_[p].contacts > 0) return;
    const Pair& pair = pairs_[p];
    const b2Body* ba = contact->GetFixtureA()->GetBody();
    const b2Body* bb = contact->GetFixtureB()->GetBody();
    Vector2 rel = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    // Brings the velocity into the pair's order, b minus a.
    if (ColliderOf(contact->GetFixtureA()) != pair.a) rel = -rel;
    EndPair(p, rel);
}

// Closes a pair and frees its slot. With its Enter still queued, that is cancelled; if the Enter
// has been handled and the pair is reported, an Exit is queued; a pair that was not reported, such
// as one passing a platform, ends silently.
void PhysicsWorld::EndPair(uint32_t p, Vector2 relVel) {
    Pair& pair = pairs_[p];
    if (pair.enterEvent >= 0) {
        // Its Enter never went out: the pair leaves no trace.
        queue_[static_cast<size_t>(pair.enterEvent)].cancelled = true;
    } else if (pair.reported) {
        Event e{};
        e.kind = Kind::Exit;
        e.trigger = pair.trigger;
        e.pair = p;
        e.gen = pair.gen;
        e.a = pair.a;
        e.b = pair.b;
        e.relativeVelocity = relVel;
        queue_.push_back(e);
    }
    pair.live = false;
    pair.a = pair.b = nullptr;
    // From now on queued events of the old pair no longer match this slot.
    ++pair.gen;
    freePairs_.push_back(p);
}

// Decides whether a platform stops a body. Box2D enables a contact again at each update, so a
// passing one has to be switched off step by step; the decision itself stays in the pair until the
// colliders part, which keeps a body from turning solid halfway through.
void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    if (!ca->rt_->effector.Id() && !cb->rt_->effector.Id()) return;
    PlatformEffector2D* e = ca->rt_->effector.Get();
    // If both sides have an active effector, A's is used.
    bool platformIsA = e && e->isActiveAndEnabled();
    if (!platformIsA) {
        e = cb->rt_->effector.Get();
        if (!e || !e->isActiveAndEnabled()) return;
    }
    const Collider2D* platform = platformIsA ? ca : cb;
    const Collider2D* other = platformIsA ? cb : ca;
    const size_t ci = FindContact(contact);
    if (ci == kNone) return;
    Pair& pair = pairs_[contacts_[ci].pair];

    // Checked ahead of the one-way rule, so it also applies with useOneWay off and overrides an
    // earlier Solid.
    if (e->PassesLayer(other->gameObject()->layer)) {
        pair.oneWay = OneWay::Passing;
        contact->SetEnabled(false);
        return;
    }
    if (!e->config().useOneWay || pair.oneWay == OneWay::Solid) return;
    if (pair.oneWay == OneWay::Passing) {
        contact->SetEnabled(false);
        return;
    }
    // Without points there is no normal to judge by; the pair stays undecided until a later step.
    if (contact->GetManifold()->pointCount == 0) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    Vector2 normal = FromB2(wm.normal);  // Box2D's points from A to B
    if (!platformIsA) normal = -normal;  // now out of the platform
    const float upRad = (physics::PoseOf(platform->transform()).angle) + e->config().rotationalOffset * Mathf::Deg2Rad;
    // The platform's y axis after its turn: 0 gives (0, 1), 90 degrees gives (-1, 0).
    const Vector2 up{-std::sin(upRad), std::cos(upRad)};
    const float halfArc = Mathf::Clamp(e->config().surfaceArc, 0.0f, 360.0f) * 0.5f * Mathf::Deg2Rad;
    // An arc of 180 gives a half arc of 90 degrees and a cosine of 0: a top hit (1) is inside, a
    // side hit (0) is kept out by the small margin.
    const bool withinArc = Vector2::Dot(normal, up) > std::cos(halfArc) + 1e-4f;
    const b2Body* pb = platformIsA ? contact->GetFixtureA()->GetBody() : contact->GetFixtureB()->GetBody();
    const b2Body* ob = platformIsA ? contact->GetFixtureB()->GetBody() : contact->GetFixtureA()->GetBody();
    // Velocity at the contact point, so the spin of either body counts too.
    const Vector2 rel = FromB2(ob->GetLinearVelocityFromWorldPoint(wm.points[0]) -
                               pb->GetLinearVelocityFromWorldPoint(wm.points[0]));
    const bool rising = Vector2::Dot(rel, up) > kRiseTolerance;
    // Falling onto the top at 3 units per second gives -3 along `up`, so it is Solid; a jump from
    // below meets a normal pointing down and passes.
    pair.oneWay = withinArc && !rising ? OneWay::Solid : OneWay::Passing;
    if (pair.oneWay == OneWay::Passing) contact->SetEnabled(false);
}

// Box2D calls this when a joint goes down with one of its bodies. The pointer must be cleared, or
// the hinge would destroy the joint a second time; the flag has the next sync refresh the hinges.
void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) h->joint_.value = nullptr;
    jointsDirty_ = true;
}

// ---- Events ----------------------------------------------------------------------

void PhysicsWorld::ReadManifold(b2Contact* c, bool flipped, Manifold& out) const {
    const int n = std::min(c->GetManifold()->pointCount, 2);
    out.count = n;
    if (n == 0) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Turned into the pair's order: the normal points from a to b.
    out.normal = flipped ? -FromB2(wm.normal) : FromB2(wm.normal);
    for (int i = 0; i < n; ++i) {
        out.points[i] = FromB2(wm.points[i]);
        out.separations[i] = wm.separations[i];
    }
}

// Compares what touches now with what was reported, and queues Enter, Stay or Exit. The first loop
// marks the pairs with an effective contact and picks one contact as their sample; the second
// makes at most one event per pair.
void PhysicsWorld::CollectEvents() {
    // Which pairs touch for real this step (one-way platforms let some through).
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const ContactRecord& r = contacts_[i];
        Pair& p = pairs_[r.pair];
        if (p.active) continue;
        // Contacts that a platform lets through are disabled and do not count; for triggers the
        // enabled flag is not asked.
        if (p.trigger || r.contact->IsEnabled()) {
            p.active = true;
            p.sample = static_cast<int>(i);
        }
    }
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (!p.live) continue;
        const bool active = p.active;
        // Cleared for the next step, now that the value is copied.
        p.active = false;
        if (!active && !p.reported) continue;
        const b2Body* ba = p.a->rt_->body;
        const b2Body* bb = p.b->rt_->body;
        // Like common engines: nothing stays news while both sides sleep.
        if (active && p.reported && !ba->IsAwake() && !bb->IsAwake()) continue;
        Event e{};
        e.trigger = p.trigger;
        e.pair = i;
        e.gen = p.gen;
        e.a = p.a;
        e.b = p.b;
        const Vector2 rel = FromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        if (active) {
            const ContactRecord& r = contacts_[static_cast<size_t>(p.sample)];
            if (!p.trigger) ReadManifold(r.contact, r.flipped, e.manifold);
            if (!p.reported) {
                e.kind = Kind::Enter;
                // For a pair begun in this step, the velocity from BeginContact still shows the
                // impact; by now the solver has changed it. A pair that turned effective later
                // uses the current one.
                e.relativeVelocity = p.createdStep == step_ ? p.beginVelocity : rel;
                p.reported = true;
                // Taken before push_back, so it is the index this event is about to get.
                p.enterEvent = static_cast<int>(queue_.size());
            } else {
                e.kind = Kind::Stay;
                e.relativeVelocity = rel;
            }
        } else {
            // Still touching in Box2D, but a one-way platform now lets it through.
            e.kind = Kind::Exit;
            e.relativeVelocity = rel;
            // If the platform stops it again later, that is a new Enter.
            p.reported = false;
        }
        queue_.push_back(e);
    }
}

// Delivers what was queued outside a step, without waiting for the next one.
void PhysicsWorld::DispatchPending() {
    if (!queue_.empty()) Dispatch();
}

void PhysicsWorld::Dispatch() {
    if (dispatching_) return;  // the running pass picks up what was added
    dispatching_ = true;
    // The size is read anew each round, because handlers can add events while the loop runs.
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Event& e = queue_[i];
        if (e.kind == Kind::Enter) {
            // The slot may have gone to another pair since the event was queued; a different
            // generation shows that.
            Pair* p = e.pair < pairs_.size() && pairs_[e.pair].gen == e.gen ? &pairs_[e.pair] : nullptr;
            // Past the point of cancelling: if the pair ends from here on, EndPair queues an Exit.
            if (p) p->enterEvent = -1;
            if (e.cancelled) continue;
            if (!Intact(i) || !Usable(e.a) || !Usable(e.b)) {
                // If the two still touch at the next step, CollectEvents queues a new Enter.
                if (p) p->reported = false;  // never entered, so no Exit either
                continue;
            }
        } else if (e.kind == Kind::Stay) {
            if (!Intact(i) || !Usable(e.a) || !Usable(e.b)) continue;
        } else if (!Intact(i)) {
            // Unlike the others, an Exit is not held back for a disabled collider, so the other
            // side still hears it.
            continue;
        }
        Deliver(i, true);
        Deliver(i, false);
    }
    queue_.clear();
    dispatching_ = false;
}

void PhysicsWorld::Deliver(size_t index, bool sideA) {
    // Handlers of the first side may have destroyed a collider, which blanks the event.
    if (!Intact(index)) return;
    // Copy what handlers may disturb: the queue can grow (and move) while they run.
    const Event e = queue_[index];
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;

    Collision2D col;
    if (!e.trigger) {
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->attachedRigidbody();
        col.otherRigidbody = self->attachedRigidbody();
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
        col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
        // The stored normal runs from a to b. With a hero as a and the floor as b it is (0, -1):
        // the hero is given (0, 1), the floor (0, -1).
        const Vector2 normal = sideA ? -e.manifold.normal : e.manifold.normal;
        col.contacts.count = static_cast<size_t>(e.manifold.count);
        for (int k = 0; k < e.manifold.count; ++k)
            col.contacts.items[k] = {e.manifold.points[k], normal, e.manifold.separations[k]};
    }

    GameObject* receivers[2] = {self->gameObject(), nullptr};
    // The body's object is added only if it is a different one, so no component hears the same
    // event twice.
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != receivers[0])
        receivers[1] = rb->gameObject();
    for (GameObject* g : receivers) {
        if (!g) continue;
        // Components added by a handler come after this count and do not get the event; the check
        // inside the loop covers a list that has shrunk.
        const size_t n = g->components().size();
        for (size_t k = 0; k < n && Intact(index); ++k) {
            if (k >= g->components().size()) break;
            Component* c = g->components()[k].get();
            // Asked right before the call, since an earlier handler may have switched this
            // component off.
            if (!c->IsAwake() || !c->isActiveAndEnabled()) continue;
            if (e.trigger) {
                switch (e.kind) {
                    case Kind::Enter: c->OnTriggerEnter2D(other); break;
                    case Kind::Stay: c->OnTriggerStay2D(other); break;
                    case Kind::Exit: c->OnTriggerExit2D(other); break;
                }
            } else {
                switch (e.kind) {
                    case Kind::Enter: c->OnCollisionEnter2D(col); break;
                    case Kind::Stay: c->OnCollisionStay2D(col); break;
                    case Kind::Exit: c->OnCollisionExit2D(col); break;
                }
            }
        }
    }
}
