#pragma once
// Internal to platform/physics: Box2D itself and the conversions between its types and the
// engine's. Only the physics sources include this; everything else sees PhysicsWorld.h.
#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorld.h"

namespace physics {
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

struct Pose {
    Vector2 position;
    float angle = 0;  // radians
};
// Where a body for this transform stands.
Pose PoseOf(const Transform& t);
// Moves the transform to a body's pose, touching only what changed.
void WritePose(Transform& t, Vector2 position, float angle, bool writePosition, bool writeAngle);
int Depth(const GameObject* g);
// Bodies resting against `body` notice that it moved.
void WakeTouching(b2Body* body);
}  // namespace physics
