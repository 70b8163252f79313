#pragma once
// A 2D physics body for its object. Dynamic bodies are moved by the simulation and write
// their pose into the transform after each physics step; kinematic bodies move only by
// their velocity (or MovePosition); static ones stay put. Moving the transform from game
// code teleports the body before the next step. Colliders on the object and on children
// without a body of their own belong to it. The body exists while the object is active;
// disabling this component acts like clearing `simulated`.
//
// Data: {"type": "Rigidbody2D", "bodyType": "Dynamic" | "Kinematic" | "Static" (or 0, 1, 2),
//        "mass": 1, "gravityScale": 1, "drag": 0, "angularDrag": 0.05, "freezeRotation": false,
//        "simulated": true, "useAutoMass": false}
#include <vector>

#include "platform/physics/PhysicsComponent.h"

class b2Body;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
class Rigidbody2D : public ComponentT<Rigidbody2D, PhysicsComponent> {
public:
    struct Config {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        float mass = 1;
        bool useAutoMass = false;  // mass from the colliders' density and area instead
        float gravityScale = 1;
        float drag = 0;            // linear damping
        float angularDrag = 0.05f;
        bool freezeRotation = false;
        bool simulated = true;
        Vector2 velocity;          // start velocity, kept while there is no body
        float angularVelocity = 0; // degrees per second
    };

    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return config_.bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return config_.bodyType == RigidbodyType2D::Kinematic; }
    bool isDynamic() const { return config_.bodyType == RigidbodyType2D::Dynamic; }

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return config_.gravityScale; }
    void SetGravityScale(float scale);
    float drag() const { return config_.drag; }
    void SetDrag(float drag);
    float angularDrag() const { return config_.angularDrag; }
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return config_.useAutoMass; }
    bool freezeRotation() const { return config_.freezeRotation; }
    void SetFreezeRotation(bool freeze);
    bool simulated() const { return config_.simulated; }
    void SetSimulated(bool simulated);

    Vector2 position() const;  // the body's, which the transform follows after each step
    float rotation() const;    // degrees
    // Kinematic (or dynamic) motion to this pose over the next physics step, pushing what is in
    // the way. Box2D moves no body more than 2 units in one step; to jump farther, set the transform.
    void MovePosition(Vector2 position);

    const Config& config() const { return config_; }

    void ReadFields(const nlohmann::json& fields) override;
    void OnDestroy() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;

    struct Runtime {
        b2Body* body = nullptr;
        std::vector<Collider2D*> colliders;  // attached to `body`
        Vector2 lastPosition;                // last pose synced either way
        float lastAngle = 0;                 // radians
        int depth = 0;                       // in the hierarchy; parents write back first
        bool dirty = false;                  // moved by game code since the last sync
        bool forceWrite = false;             // carried along by a parent body's write-back
        bool hasMove = false;
        Vector2 movePosition;
        Vector2 savedVelocity;
        bool gone = false;                   // OnDestroy ran or the destructor is running
    };

    b2Body* body() const { return rt_->body; }
    // True while colliders may attach: awake, in an active hierarchy, not going away.
    bool CanHostColliders() const;
    void Refresh() override;
    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void ApplyEnabled();
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);

    Config config_;
    Transient<Runtime> rt_;
};
