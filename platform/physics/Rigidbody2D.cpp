/*
 * Ties a component on a game object to a body in the Box2D world. Refresh decides whether a body
 * should exist: CreateBody builds it from config_ and the transform and gathers the colliders,
 * DestroyBody saves its motion and lets the colliders go. While there is a body, velocity and pose
 * are read from it; without one, config_ and the transform answer. Transform changes reach the
 * body through PhysicsWorld's dirty marks.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/physics/Box2DGlue.h"
#include "platform/engine/Scene.h"

using physics::FromB2;
using physics::ToB2;

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    rt_->gone = true;
    if (rt_->body) DestroyBody();
}

void Rigidbody2D::OnDestroy() {
    // With gone set, Refresh takes the body down whatever the object's state. That ends the
    // contacts of its colliders, and DispatchPending delivers the resulting events before
    // destruction goes on.
    rt_->gone = true;
    Refresh();
    PhysicsWorld::Get().DispatchPending();
}

bool Rigidbody2D::CanHostColliders() const { return rt_->body && !rt_->gone; }

void Rigidbody2D::Refresh() {
    // Being disabled or not simulated doesn't cost the body its existence; ApplyEnabled merely
    // switches it off. An inactive object loses its body altogether.
    const bool want = IsAwake() && !rt_->gone && gameObject() && gameObject()->activeInHierarchy();
    if (want && !rt_->body) CreateBody();
    else if (!want && rt_->body) DestroyBody();
    if (rt_->body) ApplyEnabled();
}

void Rigidbody2D::CreateBody() {
    PhysicsWorld& w = PhysicsWorld::Get();
    auto& rt = *rt_;
    const physics::Pose pose = physics::PoseOf(transform());
    b2BodyDef def;
    def.type = ToB2(config_.bodyType);
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(config_.velocity);
    def.angularVelocity = config_.angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = config_.drag;
    def.angularDamping = config_.angularDrag;
    def.gravityScale = config_.gravityScale;
    def.fixedRotation = config_.freezeRotation;
    def.enabled = enabled() && config_.simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    rt.body = w.NewBody(def);
    rt.lastPosition = pose.position;
    rt.lastAngle = pose.angle;
    // The world keeps parents before children in its list, so the depth is filled in before
    // AddBody.
    rt.depth = physics::Depth(gameObject());
    w.AddBody(this);
    ApplyMass();
    // Colliders here and below, down to objects with a body of their own, join this one.
    auto adopt = [](auto&& self, GameObject* g) -> void {
        for (size_t i = 0; i < g->components().size(); ++i)
            if (auto* c = dynamic_cast<Collider2D*>(g->components()[i].get())) c->Refresh();
        for (size_t i = 0; i < g->childCount(); ++i) {
            GameObject* child = g->GetChild(i);
            // The walk starts at an active object, so activeSelf is enough to know the child is
            // active too. A child with its own Rigidbody2D is skipped together with everything
            // below it.
            if (child->activeSelf() && !child->GetComponent<Rigidbody2D>()) self(self, child);
        }
    };
    adopt(adopt, gameObject());
    w.JointsNeedRefresh();
}

void Rigidbody2D::DestroyBody() {
    PhysicsWorld& w = PhysicsWorld::Get();
    auto& rt = *rt_;
    // Keep the motion for when the object shows again.
    config_.velocity = FromB2(rt.body->GetLinearVelocity());
    config_.angularVelocity = rt.body->GetAngularVelocity() * Mathf::Rad2Deg;
    // A copy, because Detach edits rt.colliders; the last loop also needs the full list after the
    // colliders have left the body.
    const std::vector<Collider2D*> colliders = rt.colliders;
    for (Collider2D* c : colliders) c->RemoveFromWorld();  // their contacts end here
    w.RemoveBody(this);
    b2Body* body = rt.body;
    // Cleared before the colliders are refreshed, so CanHostColliders already answers no and they
    // look elsewhere.
    rt.body = nullptr;
    w.world().DestroyBody(body);  // joints on it go too
    w.JointsNeedRefresh();
    // Colliders that stay may join a body further up or stand on their own.
    for (Collider2D* c : colliders) c->Refresh();
}

void Rigidbody2D::Attach(Collider2D* c) { rt_->colliders.push_back(c); }
void Rigidbody2D::Detach(Collider2D* c) { std::erase(rt_->colliders, c); }

void Rigidbody2D::ApplyEnabled() {
    const bool want = enabled() && config_.simulated;
    if (rt_->body->IsEnabled() != want) rt_->body->SetEnabled(want);
}

void Rigidbody2D::ApplyMass() {
    b2Body* b = rt_->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes on each call, so repeated calls don't scale an already scaled
    // mass.
    b->ResetMassData();
    if (config_.useAutoMass) return;
    // The set mass, spread like the shapes' own: same centre, inertia scaled with it.
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass <= 0) {
        // Triggers only: Box2D weighs them as nothing, which would also leave the body unable
        // to turn (a vine swinging on its hinge). Spread the set mass over their shapes instead.
        b2MassData sum;
        sum.mass = 0;
        sum.center.SetZero();  // b2Vec2's own constructor leaves it unset
        sum.I = 0;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData fm;
            // Density 1 makes each mass the shape's area, so larger shapes get a larger share. The
            // inertias can simply be added because ComputeMass gives them all about the body's
            // origin.
            f->GetShape()->ComputeMass(&fm, 1.0f);
            sum.mass += fm.mass;
            sum.center += fm.mass * fm.center;
            sum.I += fm.I;
        }
        if (sum.mass > 0) {
            // Turns the weighted sum into the common centre: areas 1 at x = 0 and 3 at x = 4 give
            // 12 / 4 = 3.
            sum.center *= 1.0f / sum.mass;
            md = sum;
        }
    }
    // Box2D turns a mass of zero or less into 1 kg, so such settings are raised to a tiny positive
    // mass instead.
    const float m = std::max(config_.mass, 1e-4f);
    // Box2D states inertia about the body's origin, but only the part about the centre of mass
    // scales with mass. With mass 2, centre (1, 0) and I = 3 that part is 1; for a set mass of 4
    // it becomes 2, and md.I is 2 + 4 * 1 = 6.
    const float centreInertia = md.I - md.mass * b2Dot(md.center, md.center);
    const float scaled = md.mass > 0 ? centreInertia * (m / md.mass) : 0.0f;
    md.I = scaled > 1e-9f ? scaled + m * b2Dot(md.center, md.center) : 0.0f;
    md.mass = m;
    b->SetMassData(&md);
}

void Rigidbody2D::OnTransformChanged() {
    if (!rt_->body) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    // This change is the body's own pose being written back; marking it dirty would teleport the
    // body to where it already is.
    if (w.writingBody() == this) return;
    if (w.writingBack()) {
        // A parent body moved and carried this one along: a dynamic body goes back to where
        // the simulation has it; others follow their parent.
        if (config_.bodyType == RigidbodyType2D::Dynamic) rt_->forceWrite = true;
        else w.MarkDirty(this);
        return;
    }
    w.MarkDirty(this);
}

// ---- Properties ------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == config_.bodyType) return;
    config_.bodyType = type;
    if (!rt_->body) return;
    rt_->body->SetType(ToB2(type));  // ends its contacts; they begin again at the next step
    // SetType recomputes the mass from the shapes, which drops a set mass until it is applied
    // again.
    ApplyMass();
    rt_->body->SetAwake(true);
}

Vector2 Rigidbody2D::velocity() const {
    return rt_->body ? FromB2(rt_->body->GetLinearVelocity()) : config_.velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    // With a body, config_.velocity is left stale; DestroyBody refreshes it from the body.
    if (rt_->body) rt_->body->SetLinearVelocity(ToB2(v));
    else config_.velocity = v;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (rt_->body) rt_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    else config_.angularVelocity = degreesPerSecond;
}

void Rigidbody2D::SetGravityScale(float scale) {
    config_.gravityScale = scale;
    if (!rt_->body) return;
    rt_->body->SetGravityScale(scale);
    // Box2D applies no gravity to a sleeping body, and changing the scale doesn't wake it: one
    // resting at scale 0 would keep floating.
    if (rt_->body->GetType() == b2_dynamicBody) rt_->body->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
    config_.drag = drag;
    if (rt_->body) rt_->body->SetLinearDamping(drag);
}

float Rigidbody2D::mass() const {
    // Box2D gives static and kinematic bodies no mass, so for them the configured value is
    // returned. With useAutoMass the live mass can differ from config_.mass.
    if (rt_->body && rt_->body->GetType() == b2_dynamicBody) return rt_->body->GetMass();
    return config_.mass;
}

void Rigidbody2D::SetMass(float mass) {
    config_.mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    config_.freezeRotation = freeze;
    if (!rt_->body) return;
    rt_->body->SetFixedRotation(freeze);
    // SetFixedRotation also recomputes mass from the shapes, so the set mass has to be restored.
    ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    config_.simulated = simulated;
    if (rt_->body) ApplyEnabled();
}

Vector2 Rigidbody2D::position() const {
    return rt_->body ? FromB2(rt_->body->GetPosition()) : physics::PoseOf(transform()).position;
}

float Rigidbody2D::rotation() const {
    return (rt_->body ? rt_->body->GetAngle() : physics::PoseOf(transform()).angle) * Mathf::Rad2Deg;
}

void Rigidbody2D::MovePosition(Vector2 position) {
    // AddMover has to come before the first move of a step, hence before hasMove is set. A later
    // call in the same step replaces the target.
    if (rt_->body) PhysicsWorld::Get().AddMover(this);
    rt_->hasMove = true;
    rt_->movePosition = position;
}

// ---- Data ------------------------------------------------------------------------

void Rigidbody2D::ReadFields(const nlohmann::json& j) {
    if (j.is_object()) {
        if (auto it = j.find("bodyType"); it != j.end()) {
            if (it->is_string()) {
                const std::string s = it->get<std::string>();
                if (s == "Dynamic") config_.bodyType = RigidbodyType2D::Dynamic;
                else if (s == "Kinematic") config_.bodyType = RigidbodyType2D::Kinematic;
                else if (s == "Static") config_.bodyType = RigidbodyType2D::Static;
                else Log::Error("Rigidbody2D: unknown bodyType '" + s + "'; keeping the default");
            } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 2) {
                // The number is cast directly, so data files depend on the order of
                // RigidbodyType2D's values.
                config_.bodyType = static_cast<RigidbodyType2D>(it->get<int>());
            } else {
                Log::Error("Rigidbody2D: bodyType must be \"Dynamic\", \"Kinematic\", \"Static\" or 0 to 2");
            }
        }
    }
    Fields::Read(j, "mass", config_.mass);
    Fields::Read(j, "useAutoMass", config_.useAutoMass);
    Fields::Read(j, "gravityScale", config_.gravityScale);
    Fields::Read(j, "drag", config_.drag);
    // A second name for drag; it is read later, so it wins when both are given.
    Fields::Read(j, "linearDamping", config_.drag);
    Fields::Read(j, "angularDrag", config_.angularDrag);
    Fields::Read(j, "freezeRotation", config_.freezeRotation);
    Fields::Read(j, "simulated", config_.simulated);
    Fields::Read(j, "velocity", config_.velocity);
    Fields::Read(j, "angularVelocity", config_.angularVelocity);
}

REGISTER_COMPONENT(Rigidbody2D);
