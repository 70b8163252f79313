/*
 * Builds Box2D fixtures from collider settings and keeps them in step with the object tree.
 * Refresh decides whether a collider belongs in the world and on which body: that of the nearest
 * Rigidbody2D at or above it, or else a static body of its own. AddToWorld takes that body,
 * BuildFixtures computes the fit, which maps object space to body space, and the shape's
 * BuildShapes adds fixtures through a ShapeSink. Later changes of geometry destroy and rebuild the
 * fixtures. The body, fixture list, fit and attached Rigidbody2D in `rt_` must agree with each
 * other throughout.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/physics/Box2DGlue.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"

using physics::FromB2;
using physics::ToB2;

namespace {
// Box2D merges points closer than this and cannot hold slivers thinner than it.
constexpr float kMinLength = 2.0f * b2_linearSlop;
// With Box2D's usual slop of 0.005, kMinLength is 0.01 and this is 0.0001.
constexpr float kMinArea = kMinLength * kMinLength;

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a. For
// (0,0), (1,0), (1,1) it is 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise ring. An empty ring gives 0, as the wrapped `j`
// is never used.
float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// Drops repeated and collinear points of a closed ring and turns it counter-clockwise.
void CleanRing(std::vector<b2Vec2>& p) {
    // Each removal gives its neighbours new neighbours, so the scan starts over until a full pass
    // removes nothing. The ring can end with two points, so callers must check its size.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const b2Vec2 prev = p[(i + p.size() - 1) % p.size()];
            const b2Vec2 next = p[(i + 1) % p.size()];
            const bool repeated = b2Distance(prev, p[i]) < kMinLength;
            const float span = b2Distance(prev, next);
            // The cross product is an area, so its tolerance grows with the square of the span.
            // For (0,0), (1,0), (2,0) it is 0 and the middle point goes; the tip of a spike that
            // returns to its start goes the same way.
            const bool collinear = std::fabs(Cross(prev, p[i], next)) <= 1e-6f * std::max(1.0f, span * span);
            if (repeated || collinear) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    if (p.size() >= 3 && SignedArea(p) < 0) std::reverse(p.begin(), p.end());
}

// Expects a counter-clockwise ring, where each corner must turn strictly left.
bool IsConvex(const std::vector<b2Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

// Points on an edge count as outside, so a vertex that merely touches a triangle does not stop it
// from being clipped.
bool InTriangle(b2Vec2 q, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, q) > 0 && Cross(b, c, q) > 0 && Cross(c, a, q) > 0;
}

// Ear clipping of a simple counter-clockwise ring into triangles.
std::vector<std::array<b2Vec2, 3>> Triangulate(const std::vector<b2Vec2>& ring) {
    // `idx` holds the corners still to be cut. Each pass removes one, so n points give n - 2
    // triangles: an L of 6 corners becomes 4. The ring needs at least 3 points, as the last
    // triangle is read without a check.
    std::vector<std::array<b2Vec2, 3>> out;
    std::vector<size_t> idx(ring.size());
    std::iota(idx.begin(), idx.end(), 0);
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const b2Vec2 a = ring[idx[(i + idx.size() - 1) % idx.size()]];
            const b2Vec2 b = ring[idx[i]];
            const b2Vec2 c = ring[idx[(i + 1) % idx.size()]];
            // A corner that turns right or runs straight cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (size_t k : idx)
                if (ring[k] != a && ring[k] != b && ring[k] != c && InTriangle(ring[k], a, b, c)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // A simple ring with more than three corners has an ear, so finding none means the outline
        // is not simple. The empty list tells the caller.
        if (!clipped) return {};  // crosses itself
    }
    out.push_back({ring[idx[0]], ring[idx[1]], ring[idx[2]]});
    return out;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool NearlyEqual(const Affine2D& x, const Affine2D& y) {
    // Floats get coarser far from the origin, so the position tolerance grows with the offset: at
    // tx = 1000 it is about 0.01. Otherwise rounding alone could cause rebuilds.
    const float lin = 1e-5f, pos = 1e-5f * (1 + std::fabs(x.tx) + std::fabs(x.ty));
    return std::fabs(x.a - y.a) <= lin && std::fabs(x.b - y.b) <= lin && std::fabs(x.c - y.c) <= lin &&
           std::fabs(x.d - y.d) <= lin && std::fabs(x.tx - y.tx) <= pos && std::fabs(x.ty - y.ty) <= pos;
}

// Collects into a local list and moves it out only when each entry is valid, so one bad point
// leaves `out` as it was. A missing "points" is not an error, numbers after the first two are
// ignored, and an empty list is accepted.
bool ReadPoints(const nlohmann::json& j, const char* type, std::vector<Vector2>& out) {
    if (!j.is_object()) return false;
    auto it = j.find("points");
    if (it == j.end()) return false;
    std::vector<Vector2> pts;
    bool ok = it->is_array();
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const auto& p = (*it)[i];
        ok = p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number();
        if (ok) pts.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    if (!ok) {
        Log::Error(std::string(type) + ": \"points\" must be a list of [x, y]; keeping the default shape");
        return false;
    }
    out = std::move(pts);
    return true;
}
}  // namespace

// Creates the fixtures of one collider on its body.
struct ShapeSink {
    b2Body* body;
    std::vector<b2Fixture*>* fixtures;
    const Collider2D* owner;
    b2FixtureDef def;

    void Add(const b2Shape& s) {
        // CreateFixture copies the shape, so callers may pass a local one. The same `def` serves
        // all fixtures of the collider.
        def.shape = &s;
        fixtures->push_back(body->CreateFixture(&def));
    }
    // A convex, counter-clockwise ring of at most 8 clean points.
    bool AddConvex(const b2Vec2* p, int n) {
        if (n < 3 || n > b2_maxPolygonVertices) return false;
        std::vector<b2Vec2> ring(p, p + n);
        if (std::fabs(SignedArea(ring)) < kMinArea) return false;
        b2PolygonShape s;
        s.Set(p, n);
        Add(s);
        return true;
    }
    void Error(const std::string& what) const {
        Log::Error(std::string(owner->typeName()) + " on '" + owner->gameObject()->name + "': " + what);
    }
};

// ---- Collider2D -------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Set first, so that Live() is false and a Refresh on the way cannot put the collider back.
    // After OnDestroy the removal below finds no body and does nothing.
    rt_->gone = true;
    RemoveFromWorld();
    PhysicsWorld::Get().Forget(this);
}

void Collider2D::OnDestroy() {
    rt_->gone = true;
    RemoveFromWorld();
    // Say goodbye to whatever it touched while it still exists.
    PhysicsWorld::Get().DispatchPending();
}

bool Collider2D::Live() const {
    return IsAwake() && enabled() && !rt_->gone && gameObject() && gameObject()->activeInHierarchy();
}

// The search starts at the collider's own object and goes up, so the nearest body wins. Bodies
// already marked gone are passed over.
Rigidbody2D* Collider2D::FindBody() const {
    for (const GameObject* g = gameObject(); g; g = g->parent())
        for (const auto& c : g->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->rt_->gone) return rb;
    return nullptr;
}

void Collider2D::Refresh() {
    if (!Live()) {
        RemoveFromWorld();
        return;
    }
    Rigidbody2D* rb = FindBody();
    if (rb && !rb->CanHostColliders()) {
        RemoveFromWorld();  // its body forms after this collider woke, and takes it in then
        return;
    }
    // Already on the right body: leaving the fixtures alone keeps their contacts. For a collider
    // on its own static body both pointers are null, so this holds there too.
    if (rt_->body && rb == rt_->attached) return;
    RemoveFromWorld();
    if (gameObject()->IsDestroyPending()) return;  // about to go: build nothing new
    AddToWorld(rb);
}

void Collider2D::AddToWorld(Rigidbody2D* rb) {
    auto& rt = *rt_;
    if (rb) {
        rt.body = rb->body();
        rt.ownsBody = false;
        rt.attached = rb;
        rb->Attach(this);
    } else {
        const physics::Pose pose = physics::PoseOf(transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        rt.body = PhysicsWorld::Get().NewBody(def);
        rt.ownsBody = true;
        rt.attached = nullptr;
    }
    rt.effector = GetComponent<PlatformEffector2D>();
    // Comes last because ComputeFit reads `attached` and the fixtures need `body`.
    BuildFixtures();
}

void Collider2D::RemoveFromWorld() {
    auto& rt = *rt_;
    if (!rt.body) return;
    if (rt.ownsBody) {
        // DestroyBody frees the fixtures with the body, so the list is only cleared. On a shared
        // body they are destroyed one by one, while `attached` is still set for ApplyMass.
        rt.fixtures.clear();
        PhysicsWorld::Get().world().DestroyBody(rt.body);  // its contacts end with it
    } else {
        DestroyFixtures();
        rt.attached->Detach(this);
    }
    rt.body = nullptr;
    rt.ownsBody = false;
    rt.attached = nullptr;
    rt.effector.Reset();
}

// A Box2D body has position and angle but no scale, so scale, shear and the offset of a child go
// into the fixtures. An unturned object at (5,0) with scale 2 and its own body gets a fit that
// only doubles; an unscaled child 3 to the right of its body gets a shift of (3,0).
Affine2D Collider2D::ComputeFit() const {
    const Transform& frame = rt_->attached ? rt_->attached->transform() : transform();
    const physics::Pose pose = physics::PoseOf(frame);
    return Affine2D::TRS(pose.position, pose.angle * Mathf::Rad2Deg, {1, 1}).Inverse() * transform().World();
}

void Collider2D::BuildFixtures() {
    auto& rt = *rt_;
    rt.fit = ComputeFit();
    ShapeSink sink{rt.body, &rt.fixtures, this, {}};
    sink.def.friction = config_.friction;
    sink.def.restitution = config_.bounciness;
    // Triggers add no mass: a large sensor child must not shift the body's centre.
    sink.def.density = config_.isTrigger ? 0.0f : std::max(0.0f, config_.density);
    sink.def.isSensor = config_.isTrigger;
    // ColliderOf reads this back to get from a fixture to its collider.
    sink.def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    BuildShapes(rt.fit, sink);
    if (rt.attached) rt.attached->ApplyMass();
}

void Collider2D::DestroyFixtures() {
    auto& rt = *rt_;
    for (b2Fixture* f : rt.fixtures) rt.body->DestroyFixture(f);
    rt.fixtures.clear();
    if (rt.attached) rt.attached->ApplyMass();
}

// Outside the world there is nothing to redo: the stored settings are used when AddToWorld next
// builds the fixtures.
void Collider2D::Rebuild() {
    if (!rt_->body) return;
    DestroyFixtures();
    BuildFixtures();
}

void Collider2D::SyncFromTransform() {
    auto& rt = *rt_;
    if (!rt.body) return;
    // Checked first, because after a change of parent the stored body and fit no longer apply.
    if (FindBody() != rt.attached) {
        Refresh();  // moved under another body, or out from under one
        return;
    }
    if (rt.ownsBody) {
        const physics::Pose pose = physics::PoseOf(transform());
        const b2Vec2 p = rt.body->GetPosition();
        // Compared exactly, so an unmoved static body is left alone and wakes nobody.
        if (pose.position.x != p.x || pose.position.y != p.y || pose.angle != rt.body->GetAngle()) {
            rt.body->SetTransform(ToB2(pose.position), pose.angle);
            physics::WakeTouching(rt.body);
        }
    }
    // Moving or turning an object on its own body changes the pose but not the fit, so the
    // fixtures stay. A new scale, or a child shifted relative to its body, changes the fit.
    if (!NearlyEqual(ComputeFit(), rt.fit)) Rebuild();
}

void Collider2D::OnTransformChanged() {
    if (!rt_->body) return;
    PhysicsWorld& w = PhysicsWorld::Get();
    // Transform changes made while the world writes back are not queued, or physics results would
    // return as if game code had moved the object.
    if (!w.writingBack()) w.MarkDirty(this);
}

void Collider2D::WakeTouching() {
    if (!rt_->body) return;
    if (rt_->body->GetType() != b2_staticBody) rt_->body->SetAwake(true);
    physics::WakeTouching(rt_->body);
}

void Collider2D::Refilter() {
    for (b2Fixture* f : rt_->fixtures) f->Refilter();
}

void Collider2D::SetOffset(Vector2 offset) {
    config_.offset = offset;
    Rebuild();
}

void Collider2D::SetIsTrigger(bool trigger) {
    // A rebuild ends current contacts, so setting the same value again must not cause one.
    if (trigger == config_.isTrigger) return;
    config_.isTrigger = trigger;
    Rebuild();  // solid contacts end and trigger contacts begin, or the other way round
}

void Collider2D::SetFriction(float friction) {
    config_.friction = friction;
    for (b2Fixture* f : rt_->fixtures) f->SetFriction(friction);
    // A contact keeps the mixed friction from when it began, so existing ones are reset. The list
    // covers the whole body; contacts of its other colliders just get the same mix again.
    if (rt_->body)
        for (b2ContactEdge* ce = rt_->body->GetContactList(); ce; ce = ce->next) ce->contact->ResetFriction();
}

// A trigger only stores the value, which counts once SetIsTrigger(false) rebuilds it. Changing a
// fixture's density does not change its body's mass, hence ApplyMass.
void Collider2D::SetDensity(float density) {
    config_.density = density;
    if (config_.isTrigger) return;
    for (b2Fixture* f : rt_->fixtures) f->SetDensity(std::max(0.0f, density));
    if (rt_->attached) rt_->attached->ApplyMass();
}

Rect Collider2D::bounds() const {
    const auto& rt = *rt_;
    if (!rt.body || rt.fixtures.empty()) return {};
    b2AABB box;
    bool first = true;
    for (const b2Fixture* f : rt.fixtures) {
        b2AABB one;
        f->GetShape()->ComputeAABB(&one, rt.body->GetTransform(), 0);
        // A fresh b2AABB holds no defined values, so the first box is copied rather than combined.
        if (first) box = one;
        else box.Combine(one);
        first = false;
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

// Edge shapes contain no points in Box2D, so an EdgeCollider2D gives false everywhere.
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    for (const b2Fixture* f : rt_->fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

// Only stores the values; fixtures that already exist keep theirs until the next build.
void Collider2D::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "offset", config_.offset);
    Fields::Read(j, "isTrigger", config_.isTrigger);
    Fields::Read(j, "friction", config_.friction);
    Fields::Read(j, "bounciness", config_.bounciness);
    Fields::Read(j, "density", config_.density);
}

// ---- Shapes -----------------------------------------------------------------------

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Rebuild();
}

void BoxCollider2D::ReadFields(const nlohmann::json& j) {
    Collider2D::ReadFields(j);
    Fields::Read(j, "size", size_);
}

void BoxCollider2D::BuildShapes(const Affine2D& fit, ShapeSink& out) const {
    const Vector2 ax{fit.a, fit.b}, ay{fit.c, fit.d};  // the object's axes in body space
    const float sx = ax.Length(), sy = ay.Length();
    // Size (2,1) under scale (3,1) gives half extents 3 and 0.5. A negative size counts as its
    // absolute value.
    const float hx = std::fabs(size_.x) * 0.5f * sx, hy = std::fabs(size_.y) * 0.5f * sy;
    const Vector2 centre = fit.Apply(offset());
    // Written as a negated >= so that NaN, which fails each comparison, is refused too.
    if (!(hx >= kMinLength * 0.5f && hy >= kMinLength * 0.5f) || !Finite(centre) || !std::isfinite(hx * hy)) {
        out.Error("size is too small or not a number; no shape");
        return;
    }
    // The dot product is measured against both lengths, so this tests the angle between the axes
    // whatever the scale.
    if (std::fabs(Vector2::Dot(ax, ay)) <= 1e-5f * sx * sy) {
        // A box stays a box: keep Box2D's exact axis-aligned normals where the box is unturned.
        // A box turned half round is the same box.
        float angle = std::atan2(ax.y, ax.x);
        // Brings the angle into the range above -90 up to 90 degrees. A box turned by 180 degrees,
        // or mirrored in x, starts at PI and ends at exactly 0.
        if (angle > Mathf::PI * 0.5f) angle -= Mathf::PI;
        else if (angle <= -Mathf::PI * 0.5f) angle += Mathf::PI;
        if (std::fabs(angle) < 1e-6f) angle = 0;
        b2PolygonShape s;
        s.SetAsBox(hx, hy, ToB2(centre), angle);
        out.Add(s);
        return;
    }
    // Sheared by a turned parent with an uneven scale: the corners as they fall.
    const Vector2 h{size_.x * 0.5f, size_.y * 0.5f};
    std::vector<b2Vec2> ring = {ToB2(fit.Apply(offset() + Vector2{-h.x, -h.y})),
                                ToB2(fit.Apply(offset() + Vector2{h.x, -h.y})),
                                ToB2(fit.Apply(offset() + Vector2{h.x, h.y})),
                                ToB2(fit.Apply(offset() + Vector2{-h.x, h.y}))};
    // A mirrored fit makes the corners run clockwise; this turns them round, as AddConvex needs.
    CleanRing(ring);
    if (!out.AddConvex(ring.data(), static_cast<int>(ring.size())))
        out.Error("the scaled box has no area; no shape");
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

void CircleCollider2D::ReadFields(const nlohmann::json& j) {
    Collider2D::ReadFields(j);
    Fields::Read(j, "radius", radius_);
}

void CircleCollider2D::BuildShapes(const Affine2D& fit, ShapeSink& out) const {
    // A Box2D circle cannot become an ellipse, so the longer axis decides: radius 0.5 under scale
    // (2,3) becomes 1.5.
    const float scale = std::max(Vector2{fit.a, fit.b}.Length(), Vector2{fit.c, fit.d}.Length());
    const float r = std::fabs(radius_) * scale;
    const Vector2 centre = fit.Apply(offset());
    if (!(r >= kMinLength * 0.5f) || !std::isfinite(r) || !Finite(centre)) {
        out.Error("radius is too small or not a number; no shape");
        return;
    }
    b2CircleShape s;
    s.m_p = ToB2(centre);
    s.m_radius = r;
    out.Add(s);
}

void PointsCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    Rebuild();
}

void PointsCollider2D::ReadFields(const nlohmann::json& j) {
    Collider2D::ReadFields(j);
    // The return value is not needed: on failure `points_` still holds what it had.
    ReadPoints(j, typeName(), points_);
}

void PolygonCollider2D::BuildShapes(const Affine2D& fit, ShapeSink& out) const {
    std::vector<b2Vec2> ring;
    ring.reserve(points_.size());
    for (Vector2 p : points_) {
        const Vector2 q = fit.Apply(p + offset());
        if (!Finite(q)) {
            out.Error("a point is not a number; no shape");
            return;
        }
        ring.push_back(ToB2(q));
    }
    // Runs on points already in body space, so the minimum lengths apply to the scaled outline and
    // not to the raw points.
    CleanRing(ring);
    if (ring.size() < 3 || std::fabs(SignedArea(ring)) < kMinArea) {
        out.Error("the points make no area; no shape");
        return;
    }
    if (ring.size() <= b2_maxPolygonVertices && IsConvex(ring)) {
        out.AddConvex(ring.data(), static_cast<int>(ring.size()));
        return;
    }
    // Concave or with many corners: one solid triangle per ear.
    const auto triangles = Triangulate(ring);
    if (triangles.empty()) {
        out.Error("the outline crosses itself; no shape");
        return;
    }
    // AddConvex refuses triangles with an area under kMinArea, so such slivers are left out while
    // the others are added.
    for (const auto& t : triangles) out.AddConvex(t.data(), 3);
}

void EdgeCollider2D::BuildShapes(const Affine2D& fit, ShapeSink& out) const {
    // Separate two-sided segments: a chain in Box2D collides from one side only.
    size_t made = 0;
    // n points give at most n - 1 segments, and the last is not joined to the first. Segments that
    // are too short or not finite are skipped, and an error is logged only when none remain.
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vector2 a = fit.Apply(points_[i - 1] + offset());
        const Vector2 b = fit.Apply(points_[i] + offset());
        if (!Finite(a) || !Finite(b) || Vector2::Distance(a, b) < kMinLength) continue;
        b2EdgeShape s;
        s.SetTwoSided(ToB2(a), ToB2(b));
        out.Add(s);
        ++made;
    }
    if (made == 0) out.Error("needs two points apart from each other; no shape");
}

REGISTER_COMPONENT(BoxCollider2D);
REGISTER_COMPONENT(CircleCollider2D);
REGISTER_COMPONENT(PolygonCollider2D);
REGISTER_COMPONENT(EdgeCollider2D);
