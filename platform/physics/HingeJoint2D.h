#pragma once
// Pins this object's body to the connected body (or, with none, to a fixed point in the
// world) at one shared point, leaving only rotation about it free. The joint exists while
// this component is enabled, its object active and both bodies exist; it needs a
// Rigidbody2D on the same object. Angles are the rotation of this body relative to the
// connected one since the joint was made, in degrees.
//
// Data: {"type": "HingeJoint2D", "anchor": [x, y], "connectedAnchor": [x, y],
//        "autoConfigureConnectedAnchor": true, "enableCollision": false, "useLimits": false,
//        "lowerAngle": 0, "upperAngle": 359, "useMotor": false, "motorSpeed": 0, "maxMotorTorque": 10000}
#include "platform/physics/PhysicsComponent.h"

class b2RevoluteJoint;
class Rigidbody2D;

class HingeJoint2D : public ComponentT<HingeJoint2D, PhysicsComponent> {
public:
    struct Config {
        Vector2 anchor;                  // in this object's local space
        Vector2 connectedAnchor;         // in the connected object's local space; world point without one
        bool autoConfigureConnectedAnchor = true;  // the connected anchor is wherever `anchor` is when the joint forms
        bool enableCollision = false;    // may the two bodies collide with each other
        bool useLimits = false;
        float lowerAngle = 0;
        float upperAngle = 359;
        bool useMotor = false;
        float motorSpeed = 0;            // degrees per second
        float maxMotorTorque = 10000;
    };

    ~HingeJoint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 anchor() const { return config_.anchor; }
    void SetAnchor(Vector2 anchor);
    Vector2 connectedAnchor() const { return config_.connectedAnchor; }
    void SetConnectedAnchor(Vector2 anchor);  // also turns autoConfigureConnectedAnchor off
    const Config& config() const { return config_; }
    void SetConfig(const Config& c);

    bool isConnected() const { return joint_.value != nullptr; }  // the joint is acting
    float jointAngle() const;   // degrees

    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(connectedBody_); }
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    bool Wanted() const;
    void Refresh() override;
    void Create();
    void DestroyJoint();

    Config config_;
    Handle<Rigidbody2D> connectedBody_;
    Transient<b2RevoluteJoint*> joint_;
    Transient<bool> registered_;
    Transient<bool> gone_;
};
