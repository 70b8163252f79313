#pragma once
// What the contact events (Component::OnTriggerEnter2D ... OnCollisionExit2D) tell, and when.
//
// Seen from the receiving object: `otherCollider` is its own collider, `collider` the other's;
// every contact normal points from the other object toward this one (landing on a floor gives
// (0, 1), hitting a ceiling (0, -1), and unturned boxes give exact axis normals).
//
// Events are delivered after each physics step, to the enabled components of the collider's
// object and, when the collider sits on a child of its body, of the body's object too.
// - A pair fires only when at least one side is a dynamic body: Box2D makes no contacts
//   between two kinematic or static bodies, triggers included. So a trigger on a static or
//   kinematic piece sees the dynamic hero, and the hero's trigger children see everything.
// - Enter once per collider pair (however many shapes touch), Stay on every later step while
//   they touch (not while both sides sleep), Exit once when they part. Every Enter that was
//   delivered gets its Exit.
// - A collider that leaves the world (disabled, its object hidden, its body re-typed, its
//   trigger flag switched) ends its contacts: the Exit events come after the next step, or at
//   once when it is being destroyed. The hidden or destroyed side hears nothing, the other
//   side hears the Exit. Enter and Stay are dropped for colliders that are disabled, hidden or
//   being destroyed, so a handler may destroy or disable anything.
// - A one-way platform letting a body through is no collision: no events while it passes.
#include <cstddef>

#include "platform/engine/Math.h"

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
