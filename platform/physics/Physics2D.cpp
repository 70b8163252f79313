/*
 * Answers overlap and ray queries against the Box2D world and passes settings on to PhysicsWorld.
 * A query first syncs moved transforms into the bodies, then gives Box2D a callback object. Box2D
 * finds candidates by their bounding boxes; the callback filters them through Accepts, tests the
 * real shape where needed, and steers the search by its return value. The two static flags are
 * read while a query runs, so a change counts from the next one.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cstdint>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Box2DGlue.h"
#include "platform/physics/Rigidbody2D.h"

using physics::ColliderOf;
using physics::FromB2;
using physics::ToB2;

bool Physics2D::queriesHitTriggers = false;
bool Physics2D::queriesStartInColliders = true;

namespace {
bool Accepts(const b2Fixture* f, int layerMask) {
    const Collider2D* c = ColliderOf(f);
    if (!c || (f->IsSensor() && !Physics2D::queriesHitTriggers)) return false;
    const GameObject* g = c->gameObject();
    if (!g || g->IsDestroyPending()) return false;
    // Such a layer has no bit in a mask, so only the full mask takes it.
    if (g->layer < 0 || g->layer > 31) return layerMask == Physics2D::AllLayers;
    // Mask 8 has bit 3 set: layer 3 gives 8 >> 3 = 1 and passes, layer 2 gives 2, whose lowest bit
    // is 0, and fails.
    return (static_cast<unsigned>(layerMask) >> g->layer) & 1u;
}

// Colliders overlapping a circle, each once, until `enough` of them.
struct CircleQuery final : b2QueryCallback {
    b2CircleShape circle;
    int mask;
    size_t enough;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (!Accepts(f, mask)) return true;
        Collider2D* c = ColliderOf(f);
        // A collider of several shapes is reported once per fixture.
        if (std::find(out->begin(), out->end(), c) != out->end()) return true;
        b2Transform identity;
        identity.SetIdentity();
        // The circle's centre is already in world space, hence the identity transform; the box
        // search alone lets near misses through.
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
        out->push_back(c);
        // False ends the search: with enough = 1 the first find stops it.
        return out->size() < enough;
    }
};

struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    int mask;
    b2Fixture* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (!Accepts(f, mask) || !f->TestPoint(point)) return true;
        found = f;
        return false;
    }
};

struct RayQuery final : b2RayCastCallback {
    int mask;
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!Accepts(f, mask)) return -1;  // look past it
        hit = f;
        point = p;
        normal = n;
        fraction = frac;
        // Box2D cuts the ray to the returned fraction: after a hit at 0.5 nothing beyond is
        // reported, so the last one stored is the nearest.
        return frac;  // only nearer hits from now on
    }
};

size_t Overlap(Vector2 point, float radius, int layerMask, size_t enough, std::vector<Collider2D*>& out) {
    out.clear();
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncTransforms();
    CircleQuery q;
    q.circle.m_p = ToB2(point);
    q.circle.m_radius = std::max(0.0f, radius);
    q.mask = layerMask;
    q.enough = enough;
    q.out = &out;
    b2AABB box;
    box.lowerBound = ToB2(point - Vector2{q.circle.m_radius, q.circle.m_radius});
    box.upperBound = ToB2(point + Vector2{q.circle.m_radius, q.circle.m_radius});
    w.world().QueryAABB(&q, box);
    return out.size();
}

// The fixture must have passed Accepts, which guarantees a collider. A fraction of 0.25 on a cast
// of 8 gives distance 2.
RaycastHit2D MakeHit(b2Fixture* f, Vector2 point, Vector2 normal, float fraction, float length) {
    RaycastHit2D hit;
    hit.collider = ColliderOf(f);
    hit.rigidbody = hit.collider->attachedRigidbody();
    hit.gameObject = hit.collider->gameObject();
    hit.point = point;
    hit.normal = normal;
    hit.fraction = fraction;
    hit.distance = fraction * length;
    return hit;
}
}  // namespace

const std::string& RaycastHit2D::tag() const {
    // Static, because a reference is returned.
    static const std::string none;
    return gameObject ? gameObject->tag : none;
}

Vector2 Physics2D::gravity() { return FromB2(PhysicsWorld::Get().world().GetGravity()); }
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld::Get().world().SetGravity(ToB2(g)); }

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    static std::vector<Collider2D*> found;  // reused: no allocation per call
    Overlap(point, radius, layerMask, 1, found);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    Overlap(point, radius, layerMask, SIZE_MAX, out);
    return out;
}

size_t Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask, std::vector<Collider2D*>& results) {
    return Overlap(point, radius, layerMask, SIZE_MAX, results);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.Normalized();
    const float length = std::min(std::max(0.0f, distance), kMaxCastDistance);
    // Box2D needs a ray with some length; a zero direction or a distance of zero or less is a
    // miss.
    if (dir.SqrLength() == 0 || !(length > 0)) return {};
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncTransforms();
    // Box2D's circles and polygons report no hit for a ray starting inside them, so the origin is
    // tested on its own first.
    if (queriesStartInColliders) {
        PointQuery inside;
        inside.point = ToB2(origin);
        inside.mask = layerMask;
        b2AABB box;
        box.lowerBound = inside.point - b2Vec2(b2_linearSlop, b2_linearSlop);
        box.upperBound = inside.point + b2Vec2(b2_linearSlop, b2_linearSlop);
        w.world().QueryAABB(&inside, box);
        if (inside.found) return MakeHit(inside.found, origin, -dir, 0, length);
    }
    RayQuery q;
    q.mask = layerMask;
    w.world().RayCast(&q, ToB2(origin), ToB2(origin + dir * length));
    if (!q.hit) return {};
    return MakeHit(q.hit, FromB2(q.point), FromB2(q.normal), q.fraction, length);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Opposite sense of the matrix; a layer outside 0 to 31 gives false.
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

void Physics2D::ReloadLayerCollisionMatrix() {
    PhysicsWorld& w = PhysicsWorld::Get();
    // The new matrix must be in place before the contacts are decided again.
    w.LoadLayerMatrix();
    w.RefilterAll();
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics2D::SetSleepingAllowed(bool allowed) { PhysicsWorld::Get().world().SetAllowSleeping(allowed); }

void Physics2D::ResetSettings() {
    queriesHitTriggers = false;
    queriesStartInColliders = true;
    PhysicsWorld::Get().ResetSettings();
}
