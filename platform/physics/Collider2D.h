#pragma once
// The shape of an object in the 2D physics: solid (it collides) or a trigger (it only
// reports overlaps). A collider belongs to the nearest Rigidbody2D on its object or an
// ancestor (several colliders make one compound body); without one it gets a static body of
// its own. It takes part while its component is enabled and its object active; switching it
// off ends its contacts (the other side gets its Exit events). Shapes follow the object's
// scale; `offset` and the shape's points are in the object's local units.
//
// Data: {"type": "BoxCollider2D", "size": [w, h], "offset": [x, y], "isTrigger": true,
//        "friction": 0.4, "bounciness": 0, "density": 1}; CircleCollider2D has "radius";
//        PolygonCollider2D and EdgeCollider2D have "points": [[x, y], ...] (a polygon may be
//        concave; an edge is an open chain of segments, solid from both sides).
#include <vector>

#include "platform/physics/PhysicsComponent.h"

class b2Body;
class b2Fixture;
class PlatformEffector2D;
class Rigidbody2D;
struct ShapeSink;

class Collider2D : public PhysicsComponent {
public:
    struct Config {
        Vector2 offset;
        bool isTrigger = false;
        float friction = 0.4f;
        float bounciness = 0;
        float density = 1;  // used for the mass only with Rigidbody2D::useAutoMass
    };

    ~Collider2D() override;

    Vector2 offset() const { return config_.offset; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return config_.isTrigger; }
    void SetIsTrigger(bool trigger);  // ends the current contacts; new ones begin at the next step
    float friction() const { return config_.friction; }
    void SetFriction(float friction);
    float bounciness() const { return config_.bounciness; }
    float density() const { return config_.density; }
    void SetDensity(float density);

    // The body this collider moves with; null when it has a static body of its own (or none yet).
    Rigidbody2D* attachedRigidbody() const { return rt_->attached; }
    // True while the collider takes part in the simulation.
    bool isInWorld() const { return !rt_->fixtures.empty(); }
    // World bounds of the shape; empty while the collider is out of the world.
    Rect bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // After changing the object's layer: re-decide which contacts this collider may have.
    void Refilter();

    void ReadFields(const nlohmann::json& fields) override;
    void OnDestroy() override;
    void OnTransformChanged() override;

protected:
    friend struct ShapeSink;
    virtual const char* typeName() const = 0;  // for error lines
    // Appends the shapes, given the map from this object's local space to the body's.
    virtual void BuildShapes(const Affine2D& toBody, ShapeSink& out) const = 0;
    // The shape changed: rebuild it in place.
    void Rebuild();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class PlatformEffector2D;

    struct Runtime {
        b2Body* body = nullptr;            // the attached body's, or the own static one
        bool ownsBody = false;
        Rigidbody2D* attached = nullptr;
        std::vector<b2Fixture*> fixtures;
        Affine2D fit;                      // object space -> body space the shapes were built with
        Handle<PlatformEffector2D> effector;
        bool dirty = false;
        bool gone = false;
    };

    bool Live() const;
    Rigidbody2D* FindBody() const;  // nearest body in self or ancestors that can host colliders
    void Refresh() override;
    void AddToWorld(Rigidbody2D* rb);
    void RemoveFromWorld();
    void BuildFixtures();
    void DestroyFixtures();
    Affine2D ComputeFit() const;
    void SyncFromTransform();  // before a step: follow a moved object
    void WakeTouching();

    Config config_;
    Transient<Runtime> rt_;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    void ReadFields(const nlohmann::json& fields) override;

protected:
    const char* typeName() const override { return "BoxCollider2D"; }
    void BuildShapes(const Affine2D& toBody, ShapeSink& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void ReadFields(const nlohmann::json& fields) override;

protected:
    const char* typeName() const override { return "CircleCollider2D"; }
    void BuildShapes(const Affine2D& toBody, ShapeSink& out) const override;

private:
    float radius_ = 0.5f;
};

// Shaped by a list of points in the object's local space.
class PointsCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    void ReadFields(const nlohmann::json& fields) override;

protected:
    explicit PointsCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}
    std::vector<Vector2> points_;
};

class PolygonCollider2D : public ComponentT<PolygonCollider2D, PointsCollider2D> {
public:
    PolygonCollider2D() : ComponentT(std::vector<Vector2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}

protected:
    const char* typeName() const override { return "PolygonCollider2D"; }
    void BuildShapes(const Affine2D& toBody, ShapeSink& out) const override;
};

class EdgeCollider2D : public ComponentT<EdgeCollider2D, PointsCollider2D> {
public:
    EdgeCollider2D() : ComponentT(std::vector<Vector2>{{-0.5f, 0}, {0.5f, 0}}) {}

protected:
    const char* typeName() const override { return "EdgeCollider2D"; }
    void BuildShapes(const Affine2D& toBody, ShapeSink& out) const override;
};
