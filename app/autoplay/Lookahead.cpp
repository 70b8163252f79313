#include "app/autoplay/Lookahead.h"

#include "platform/Collider2D.h"
#include "platform/Layers.h"
#include "platform/Object.h"
#include "platform/Physics2D.h"
#include "platform/PlatformEffector2D.h"

Lookahead::Lookahead(LookaheadDefaults d)
    : groundMask_(Layers::Mask({"Default", "Ground", "Ground-Force", "Obstacle", "Water"})),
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

Problem Lookahead::FirstProblem(Vector2 feet, float from) const {
    Problem p;
    float lastTop = feet.y;
    for (float dx = from; dx <= d_.range; dx += d_.step) {
        const GroundSpot g = Ground(feet.x + dx, feet.y);
        if (!Safe(g, feet.y)) {
            p.distance = dx;
            p.gap = true;
            p.gapEnd = dx;
            // Where does it end? Look on past the range if need be.
            for (float ex = dx + d_.step; ex <= dx + 2 * d_.range; ex += d_.step)
                if (Safe(Ground(feet.x + ex, feet.y), feet.y)) {
                    p.gapEnd = ex;
                    return p;
                }
            p.gapEnd = dx + 2 * d_.range;
            return p;
        }
        if (g.top - lastTop > d_.hurdleRise) {
            p.distance = dx;
            return p;
        }
        lastTop = g.top;
    }
    return p;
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
