#include "app/autoplay/Lookahead.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Time.h"
#include "world/Enemy.h"
#include "world/Obstacle.h"

Lookahead::Lookahead(LookaheadDefaults d)
    : groundMask_(Layers::Mask({"Default", "Ground", "Ground-Force", "Obstacle", "Water"})),
      obstacleMask_(Layers::Mask({"Obstacle"})),
      enemyMask_(Layers::Mask({"Enemy"})),
      vineMask_(Layers::Mask({"Vines"})),
      itemMask_(Layers::Mask({"Item"})),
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
        spot.obstacle = hit.gameObject && hit.gameObject->GetComponent<Obstacle>();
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
        // Obstacles in the way are hazards (FirstHazard) or are run through.
        if (spot.top - lastTop > d_.hurdleRise) {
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
        if (!g.found || (g.water && !waterIsGround_) || std::fabs(g.top - top) > d_.hurdleRise) return false;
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

int Lookahead::Items(Vector2 at, float radius) const {
    const bool was = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = true;
    std::vector<Collider2D*> found;
    Physics2D::OverlapCircleAll(at, radius, itemMask_, found);
    Physics2D::queriesHitTriggers = was;
    return static_cast<int>(found.size());
}

namespace {
bool Deadly(ObstacleType t) {
    switch (t) {
    case ObstacleType::Fire:
    case ObstacleType::Rock:
    case ObstacleType::StoneColumn:
    case ObstacleType::Cliff:
    case ObstacleType::Door: return true;
    default: return false;  // springs and bridges carry, switches do nothing
    }
}

bool Slows(ObstacleType t) {
    return t == ObstacleType::WoodBox || t == ObstacleType::Bush || t == ObstacleType::Spiderweb;
}
}  // namespace

std::vector<Hazard> Lookahead::Hazards(Vector2 centre, float radius, bool obstacles, bool slowing) const {
    std::vector<Hazard> out;
    const bool was = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = true;
    std::vector<Collider2D*> found;
    Physics2D::OverlapCircleAll(centre, radius, obstacleMask_ | enemyMask_ | groundMask_, found);
    Physics2D::queriesHitTriggers = was;
    for (Collider2D* c : found) {
        GameObject* g = c->gameObject();
        if (!g) continue;
        const Obstacle* o = g->GetComponent<Obstacle>();
        const ::Enemy* e = g->GetComponent<::Enemy>();
        // A child collider (a mole's attack, a spider's body) belongs to its parent's enemy.
        for (GameObject* up = g->parent(); !o && !e && up; up = up->parent()) e = up->GetComponent<::Enemy>();
        Hazard h;
        if (o) {
            if (!obstacles || o->wasEnable || !(Deadly(o->obstacleType) || (slowing && Slows(o->obstacleType))))
                continue;
            h.slows = Slows(o->obstacleType);
        } else if (e) {
            // The wave and an awake gorilla come from behind and are not jumped; a gorilla still
            // waiting ahead is (a mount that touches it is thrown off onto it); a beaten enemy is harmless.
            const bool gorilla = e->enemyType == EnemyType::Gorilla || e->enemyType == EnemyType::GorillaBack;
            if (e->wasEnable || e->enemyType == EnemyType::Wave || (gorilla && e->isEnabled)) continue;
            h.enemy = true;
        } else {
            continue;
        }
        const Rect b = c->bounds();
        if (b.width <= 0 && b.height <= 0) continue;
        h.found = true;
        h.nearX = b.x;
        h.farX = b.x + b.width;
        h.bottom = b.y;
        h.top = b.y + b.height;
        // A spider bobs down from where it hangs by its drop: count it at its lowest.
        if (e && e->enemyType == EnemyType::Spider)
            h.bottom = std::min(h.bottom, e->transform().position().y - e->speedRun - b.height);
        // A mole's attack rises out of its mound: count it as risen, from the mound up.
        if (e && e->enemyType == EnemyType::Mole) {
            const float mound = e->transform().position().y;
            h.bottom = std::min(h.bottom, mound);
            h.top = std::max(h.top, mound + d_.moleRise);
        }
        if (const Rigidbody2D* body = c->attachedRigidbody()) h.speedX = body->velocity().x;
        // A native or stone still waiting sets off at its own speed once the hero is near.
        const bool walker = e && (e->enemyType == EnemyType::Native || e->enemyType == EnemyType::RollingStone);
        if (walker && e->isChecking && !e->isEnabled) h.speedX = e->speedRun;
        out.push_back(h);
    }
    return out;
}

Hazard Lookahead::FirstHazard(Vector2 feet, bool obstacles, bool slowing) const {
    const float reach = d_.range / 2;
    Hazard best;
    for (const Hazard& h : Hazards({feet.x + reach, feet.y + 1}, reach + 1, obstacles, slowing)) {
        // In the way of a running body: ahead, and between its feet and its head.
        if (h.farX < feet.x - 0.3f || h.top < feet.y + 0.05f || h.bottom > feet.y + 1.1f) continue;
        if (!best.found || h.nearX < best.nearX) best = h;
    }
    return best;
}

namespace {
// One step of a flight as the physics takes it: at its fixed step, the speed changed before
// the position. Moving first and bending the speed after puts a long jump up to half a unit
// too high by its landing.
void Advance(Vector2& at, Vector2& v, float gravity, float step) {
    const float fixed = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : step;
    const int n = std::max(1, static_cast<int>(std::lround(step / fixed)));
    const float dt = step / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        v.y -= gravity * dt;
        at = {at.x + v.x * dt, at.y + v.y * dt};
    }
}
}  // namespace

bool Lookahead::FlightHitsHazard(Vector2 feet, Vector2 velocity, float gravity, float untilX, bool obstacles,
                                 bool slowing) const {
    const float reach = std::max(1.0f, (untilX - feet.x) / 2 + 1);
    const std::vector<Hazard> near = Hazards({(feet.x + untilX) / 2, feet.y}, reach + 3, obstacles, slowing);
    if (near.empty()) return false;
    Vector2 at = feet, v = velocity;
    for (float t = 0; t < d_.flightTime && at.x <= untilX; t += d_.flightStep) {
        for (const Hazard& h : near)
            if (at.x + front_ > h.nearX + h.speedX * t && at.x - back_ < h.farX + h.speedX * t &&
                at.y + tall_ > h.bottom && at.y < h.top)
                return true;
        if (mounted_) {
            Advance(at, v, gravity, d_.flightStep);
        } else {
            at = {at.x + v.x * d_.flightStep, at.y + v.y * d_.flightStep};
            v.y -= gravity * d_.flightStep;
        }
    }
    return false;
}

float Lookahead::WaveGap(float heroX) const {
    const ::Enemy* wave = ::Enemy::Wave;
    const Collider2D* c = wave && wave->gameObject() ? wave->gameObject()->GetComponent<Collider2D>() : nullptr;
    if (!c) return 1e9f;
    const Rect b = c->bounds();
    return heroX - d_.bodyHalfWidth - (b.x + b.width);
}
