#pragma once
// What a collision event tells each side. Seen from the receiving object: `otherCollider`
// is its own collider, `collider` the other's; every contact normal points from the other
// object toward this one (landing on a floor gives (0, 1), hitting a ceiling (0, -1)).
#include <cstddef>

#include "platform/Math.h"

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;         // world, midway between the two surfaces
    Vector2 normal;        // unit, from the other object toward this one
    float separation = 0;  // negative while overlapping
};

// At most two points: that is all a 2D contact manifold holds.
struct ContactPoints2D {
    static constexpr size_t kMax = 2;
    ContactPoint2D items[kMax];
    size_t count = 0;

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const ContactPoint2D& operator[](size_t i) const { return items[i]; }
    const ContactPoint2D* begin() const { return items; }
    const ContactPoint2D* end() const { return items + count; }
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the other object's collider
    Collider2D* otherCollider = nullptr;    // this object's collider
    Rigidbody2D* rigidbody = nullptr;       // the other's body; null for a collider without one
    Rigidbody2D* otherRigidbody = nullptr;  // this side's body
    GameObject* gameObject = nullptr;       // the other: its body's object, else its collider's
    // Points and normal: when the contact began (Enter) or after this step (Stay); none on Exit.
    ContactPoints2D contacts;
    // The other's velocity minus this one's; Enter takes it from before the step resolved the hit.
    Vector2 relativeVelocity;

    size_t contactCount() const { return contacts.size(); }
    const ContactPoint2D& GetContact(size_t i) const { return contacts[i]; }
};
