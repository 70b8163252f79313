#include "app/autoplay/Lookahead.h"

#include <cmath>

#include "platform/Collider2D.h"
#include "platform/Layers.h"
#include "platform/Object.h"
#include "platform/Physics2D.h"
#include "platform/PlatformEffector2D.h"

Lookahead::Lookahead(LookaheadDefaults d)
    : groundMask_(Layers::Mask({"Default", "Ground", "Ground-Force", "Obstacle", "Water"})),
      obstacleMask_(Layers::Mask({"Obstacle"})),
      enemyMask_(Layers::Mask({"Enemy"})),
      vineMask_(Layers::Mask({"Vines"})),
      d_(d) {}

GroundSpot Lookahead::Ground(float x, float feetY) const {
    GroundSpot spot;
    float y = feetY + d_.castHeight;
    const float bottom = feetY - d_.maxDrop - 1;
    // At most a few platforms stand over one another.
    for (int tries = 0; tries < 4 && y > bottom; ++tries) {
        const RaycastHit2D hit = Physics2D::Raycast({x, y}, {0, -1}, y - bottom, groundMask_);
        if (!hit) return spot;
        const bool oneWay = hit.gameObject && hit.gameObject->GetComponent<PlatformEffector2D>();
        if (oneWay && hit.point.y > feetY + d_.hurdleRise) {
            y = hit.collider->bounds().y - 0.01f;  // overhead: look under it
            continue;
        }
        spot.found = true;
        spot.water = hit.tag() == "Water";
        spot.oneWay = oneWay;
        spot.top = hit.point.y;
        return spot;
    }
    return spot;
}

Problem Lookahead::FirstProblem(Vector2 feet, float speed, float from) const {
    Problem p;
    auto gap = [&](float dx) {
        p.distance = dx;
        p.gap = true;
        return p;
    };
    const float g = std::fabs(Physics2D::gravity().y);
    float lastTop = feet.y;
    for (float dx = from; dx <= d_.range; dx += d_.step) {
        const GroundSpot spot = Ground(feet.x + dx, feet.y);
        if (!Safe(spot, feet.y)) return gap(dx);
        if (spot.top - lastTop > d_.hurdleRise ||
            Overlaps({feet.x + dx, spot.top + d_.bodyHeight}, d_.bodyRadius, obstacleMask_)) {
            p.distance = dx;
            return p;
        }
        if (lastTop - spot.top > d_.dropCheck && g > 0) {
            float landX = 0;
            const GroundSpot land = Landing({feet.x + dx, lastTop}, {speed, 0}, g, landX);
            if (!Safe(land, feet.y) || !Safe(Ground(landX + 0.5f, land.top + 0.1f), feet.y)) return gap(dx);
        }
        lastTop = spot.top;
    }
    return p;
}

GroundSpot Lookahead::Landing(Vector2 feet, Vector2 velocity, float gravity, float& landX) const {
    Vector2 at = feet, v = velocity;
    for (float t = 0; t < d_.flightTime; t += d_.flightStep) {
        const Vector2 next{at.x + v.x * d_.flightStep, at.y + v.y * d_.flightStep};
        v.y -= gravity * d_.flightStep;
        // Only on the way down does the ground catch the body (one-way tops let it rise through).
        if (v.y <= 0) {
            const GroundSpot under = Ground(next.x, at.y);
            if (under.found && next.y <= under.top) {
                landX = next.x;
                return under;
            }
        }
        at = next;
    }
    landX = at.x;
    return {};
}

bool Lookahead::SafeStretch(float x0, float x1, float feetY) const {
    float lastTop = 0;
    bool first = true;
    for (float x = x0; x <= x1; x += d_.step) {
        const GroundSpot g = Ground(x, feetY);
        if (!Safe(g, feetY)) return false;
        if (!first && g.top - lastTop > d_.hurdleRise) return false;
        lastTop = g.top;
        first = false;
    }
    return true;
}

bool Lookahead::LevelStretch(float x0, float x1, float top) const {
    for (float x = x0; x <= x1; x += d_.step) {
        const GroundSpot g = Ground(x, top + 0.1f);
        if (!g.found || g.water || std::fabs(g.top - top) > d_.hurdleRise) return false;
    }
    return true;
}

bool Lookahead::PlatformTop(float x, float lowY, float highY, float& top) const {
    const RaycastHit2D hit = Physics2D::Raycast({x, highY}, {0, -1}, highY - lowY, groundMask_);
    if (!hit || hit.distance <= 0 || !hit.gameObject || !hit.gameObject->GetComponent<PlatformEffector2D>())
        return false;
    top = hit.point.y;
    return true;
}

bool Lookahead::Overlaps(Vector2 at, float radius, int mask) const {
    // Enemies and vines may be triggers, which queries skip by default.
    const bool was = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = true;
    const bool hit = Physics2D::OverlapCircle(at, radius, mask) != nullptr;
    Physics2D::queriesHitTriggers = was;
    return hit;
}

bool Lookahead::Enemy(Vector2 at, float radius) const { return Overlaps(at, radius, enemyMask_); }
bool Lookahead::Vine(Vector2 at, float radius) const { return Overlaps(at, radius, vineMask_); }
