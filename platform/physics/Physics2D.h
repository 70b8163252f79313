#pragma once
// World settings and queries of the 2D physics: gravity, which layers collide, circle
// overlaps and ray casts against layer masks.
//
// Layer collision matrix: settings.json "layerCollisionMatrix" lists the pairs of layer
// names that do NOT collide, e.g. [["Vines", "Ground"], ["Item", "Item"]]; every other pair
// collides. A pair naming an unknown layer is reported and skipped.
//
// Queries skip triggers unless queriesHitTriggers is set, and skip colliders whose object
// is being destroyed. A ray that starts inside a collider hits it at distance 0 with the
// normal facing back along the ray (queriesStartInColliders).
#include <string>
#include <vector>

#include "platform/engine/Math.h"

class Collider2D;
class GameObject;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body, null when it has none
    GameObject* gameObject = nullptr;  // the collider's object
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // of the cast's length

    explicit operator bool() const { return collider != nullptr; }
    const std::string& tag() const;  // the hit object's tag; "" without a hit
};

class Physics2D {
public:
    static constexpr int AllLayers = -1;
    static constexpr float kMaxCastDistance = 100000.0f;  // a cast of "infinite" length stops here

    static bool queriesHitTriggers;       // false
    static bool queriesStartInColliders;  // true

    static Vector2 gravity();
    static void SetGravity(Vector2 g);  // default (0, -9.81)

    // The first collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = AllLayers);
    // The same into a caller's list (cleared first), without allocating once it has room; returns the count.
    static size_t OverlapCircleAll(Vector2 point, float radius, int layerMask, std::vector<Collider2D*>& results);

    // The nearest hit along `direction` within `distance`.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxCastDistance,
                                int layerMask = AllLayers);

    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Reads the matrix from the settings asset again (after Settings changed).
    static void ReloadLayerCollisionMatrix();

    // Pushes transforms moved by game code into the bodies now instead of at the next step.
    static void SyncTransforms();
    // Lets bodies fall asleep when they come to rest (the default).
    static void SetSleepingAllowed(bool allowed);

    // Gravity, query flags, sleeping and the layer matrix back to their defaults (tests).
    static void ResetSettings();
};
