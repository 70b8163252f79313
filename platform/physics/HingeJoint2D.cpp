/*
 * Keeps one Box2D revolute joint in step with the component. Refresh decides: it drops the joint,
 * leaves a fitting one alone or has Create build one from the current transforms. The setters
 * store their value, destroy the joint and call Refresh, because the joint takes its settings from
 * the config only while it is being created. Box2D can also remove the joint together with a body;
 * the world then clears joint_ and refreshes the registered joints at its next sync.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/physics/Box2DGlue.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"

using physics::ToB2;

namespace {
// A world point in the local frame of a body standing at `pose`.
b2Vec2 LocalTo(const physics::Pose& pose, Vector2 world) {
    // Takes off the body's position, then its turn; scale plays no part, as Box2D bodies have
    // none. With the pose at (2, 0) turned 90 degrees, world (2, 1) becomes (1, 0).
    return b2MulT(b2Rot(pose.angle), ToB2(world - pose.position));
}
}  // namespace

HingeJoint2D::~HingeJoint2D() {
    *gone_ = true;
    DestroyJoint();
    // Leaves the world's list, whose next pass would otherwise call Refresh on a dead object.
    if (*registered_) PhysicsWorld::Get().RemoveJoint(this);
}

void HingeJoint2D::OnDestroy() {
    *gone_ = true;
    DestroyJoint();
}

bool HingeJoint2D::Wanted() const {
    return IsAwake() && enabled() && !*gone_ && gameObject() && gameObject()->activeInHierarchy();
}

void HingeJoint2D::Refresh() {
    if (!*registered_ && !*gone_) {
        PhysicsWorld::Get().AddJoint(this);  // told to look again whenever a body comes or goes
        *registered_ = true;
    }
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.Get();
    // Box2D cannot join a body to itself, so such a connection counts as not ready.
    const bool ready = own && own->body() && (!other || (other->body() && other != own));
    if (!Wanted() || !ready) {
        DestroyJoint();
        return;
    }
    b2Body* bodyA = other ? other->body() : PhysicsWorld::Get().ground();
    // A body may have been made anew since the joint formed; a joint between the wrong two is
    // replaced.
    if (joint_.value && (joint_.value->GetBodyA() != bodyA || joint_.value->GetBodyB() != own->body())) DestroyJoint();
    if (!joint_.value) Create();
}

void HingeJoint2D::Create() {
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody_.Get();
    // Anchors from the transforms: a body moved this frame stands there by the next step.
    const physics::Pose ownPose = physics::PoseOf(own->transform());
    const physics::Pose otherPose = other ? physics::PoseOf(other->transform()) : physics::Pose{};
    const Vector2 worldAnchor = transform().TransformPoint(config_.anchor);
    // Overwrites the stored anchor at each build, so both anchors meet and the new joint has no
    // gap to close.
    if (config_.autoConfigureConnectedAnchor)
        config_.connectedAnchor = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    const Vector2 worldConnected =
        other ? other->transform().TransformPoint(config_.connectedAnchor) : config_.connectedAnchor;

    b2RevoluteJointDef def;
    def.bodyA = other ? other->body() : PhysicsWorld::Get().ground();
    def.bodyB = own->body();
    def.localAnchorA = LocalTo(otherPose, worldConnected);
    def.localAnchorB = LocalTo(ownPose, worldAnchor);
    // The present turn counts as zero: bodies at 30 and 10 degrees give 20, and turning the first
    // to 50 makes jointAngle 20.
    def.referenceAngle = ownPose.angle - otherPose.angle;
    def.collideConnected = config_.enableCollision;
    def.enableLimit = config_.useLimits;
    // Box2D wants the lower limit first; 90 and -30 given the wrong way round become -30 to 90.
    def.lowerAngle = std::min(config_.lowerAngle, config_.upperAngle) * Mathf::Deg2Rad;
    def.upperAngle = std::max(config_.lowerAngle, config_.upperAngle) * Mathf::Deg2Rad;
    def.enableMotor = config_.useMotor;
    def.motorSpeed = config_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = std::max(0.0f, config_.maxMotorTorque);
    // Lets the world's SayGoodbye find this component and clear joint_ when Box2D removes the
    // joint.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_.value = static_cast<b2RevoluteJoint*>(PhysicsWorld::Get().world().CreateJoint(&def));
}

void HingeJoint2D::DestroyJoint() {
    if (!joint_.value) return;
    PhysicsWorld::Get().world().DestroyJoint(joint_.value);
    joint_.value = nullptr;
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    DestroyJoint();
    Refresh();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
    config_.anchor = anchor;
    DestroyJoint();
    Refresh();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
    config_.connectedAnchor = anchor;
    // Otherwise Create would overwrite the given anchor.
    config_.autoConfigureConnectedAnchor = false;
    DestroyJoint();
    Refresh();
}

void HingeJoint2D::SetConfig(const Config& s) {
    config_ = s;
    DestroyJoint();
    Refresh();
}

float HingeJoint2D::jointAngle() const { return joint_.value ? joint_.value->GetJointAngle() * Mathf::Rad2Deg : 0; }

void HingeJoint2D::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "anchor", config_.anchor);
    Fields::Read(j, "connectedAnchor", config_.connectedAnchor);
    Fields::Read(j, "autoConfigureConnectedAnchor", config_.autoConfigureConnectedAnchor);
    Fields::Read(j, "enableCollision", config_.enableCollision);
    Fields::Read(j, "useLimits", config_.useLimits);
    Fields::Read(j, "lowerAngle", config_.lowerAngle);
    Fields::Read(j, "upperAngle", config_.upperAngle);
    Fields::Read(j, "useMotor", config_.useMotor);
    Fields::Read(j, "motorSpeed", config_.motorSpeed);
    Fields::Read(j, "maxMotorTorque", config_.maxMotorTorque);
}

REGISTER_COMPONENT(HingeJoint2D);
