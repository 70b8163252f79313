#pragma once
// The bot's eyes: ray casts and overlap tests into the level's colliders around the hero.
// Ground is what the hero can stand on (floors, one-way platforms, solid obstacles); water
// (tag "Water") and a drop deeper than `maxDrop` are not safe ground. One-way platforms
// over the hero's feet are seen through, since the hero runs under them. Hazards are the
// obstacles that kill or block and the enemies that are awake, with their own motion.
#include <vector>

#include "platform/engine/Math.h"

struct LookaheadDefaults {
    float step = 0.25f;      // spacing of the downward rays
    float range = 14;        // how far ahead a scan looks
    float maxDrop = 4;       // deeper than this below the feet is a fall, not a step down
    float hurdleRise = 0.2f; // a rise this abrupt between two rays is a step to jump, not a slope
    float castHeight = 5;    // rays start this far over the feet, above any jump
    float dropCheck = 0.5f;  // a step down deeper than this is followed to where the fall lands
    float flightStep = 0.04f;  // seconds between the points of a predicted flight
    float flightTime = 4;    // a flight that has not come down by then is a fall
    float bodyHalfWidth = 0.3f, bodyTall = 1.0f;  // the hero's box, for flights past hazards
    float moleRise = 1.9f;   // how high a woken mole's attack reaches over its mound
};

struct GroundSpot {
    bool found = false;   // some collider below
    bool water = false;
    bool oneWay = false;  // a platform the hero can drop through
    bool obstacle = false;  // the top of an obstacle (a spring, rock or column), not the ground's
    float top = 0;        // the surface's y
};

// Something the hero must not touch: a fire, rock, column, cliff or locked door, or an
// enemy not yet beaten. Boxes, bushes and webs only slow the hero; switches do nothing.
struct Hazard {
    bool found = false;
    float nearX = 0, farX = 0;  // its extent along x now
    float bottom = 0, top = 0;  // and up (a mole counts as risen)
    float speedX = 0;           // its own motion: natives and stones come at the hero
    bool enemy = false;
    bool slows = false;  // a box, bush or web: only costs speed
};

struct Problem {
    float distance = 1e9f;  // ahead of the hero; 1e9: none in range
    bool gap = false;       // water or a fall; otherwise a step up or a solid obstacle
    explicit operator bool() const { return distance < 1e8f; }
};

class Lookahead {
public:
    explicit Lookahead(LookaheadDefaults d = {});

    // The ground at x, looking down from `feetY` + castHeight.
    GroundSpot Ground(float x, float feetY) const;
    bool Safe(const GroundSpot& g, float feetY) const {
        return g.found && (!g.water || waterIsGround_) && g.top >= feetY - d_.maxDrop;
    }
    // The first gap or hurdle between `from` and `from` + range, measured from `from`. A step
    // down counts as a gap when running off it at `speed` comes down where it is not safe.
    Problem FirstProblem(Vector2 feet, float speed, float from = 0.3f) const;
    // Where a body at `feet` moving at `velocity` under `gravity` (scaled) comes down: the
    // ground it meets, and its x in `landX`. Not found: it falls for good.
    GroundSpot Landing(Vector2 feet, Vector2 velocity, float gravity, float& landX) const;
    // Safe ground from x0 to x1 with no abrupt step up inside.
    bool SafeStretch(float x0, float x1, float feetY) const;
    // The top of a one-way platform at x between the two heights; false when none.
    bool PlatformTop(float x, float lowY, float highY, float& top) const;
    // Safe ground from x0 to x1 level with `top` (within hurdleRise): room to land.
    bool LevelStretch(float x0, float x1, float top) const;
    // Something on the "Enemy" layer within `radius` of the point.
    bool Enemy(Vector2 at, float radius) const;
    // The nearest hazard ahead of `feet`, within range, that a body running there would hit.
    // `obstacles` false: the hero smashes obstacles (the rhino), only enemies count;
    // `slowing`: boxes, bushes and webs count too (with the wave close, slowing down kills).
    Hazard FirstHazard(Vector2 feet, bool obstacles, bool slowing = false) const;
    // How far the chasing wave's front is behind the hero's back; huge when there is none.
    float WaveGap(float heroX) const;
    // Whether a body flying from `feet` at `velocity` meets a hazard before it reaches `untilX`.
    bool FlightHitsHazard(Vector2 feet, Vector2 velocity, float gravity, float untilX, bool obstacles,
                          bool slowing = false) const;
    // While the board rides, water is ground like any other.
    void SetWaterIsGround(bool on) { waterIsGround_ = on; }
    // The box a flight is tested with, from the feet: a mount reaches further ahead and up
    // than the hero's own body. Zero: the hero's. A mount's flights past hazards are stepped
    // as the physics steps them: its jumps are high and long, and the plain stepping puts
    // them half a unit too high where they come down. (The rules on foot were tuned with
    // the plain stepping, so they keep it.)
    void SetBody(float back, float front, float tall) {
        mounted_ = back > 0 || front > 0 || tall > 0;
        back_ = back > 0 ? back : d_.bodyHalfWidth;
        front_ = front > 0 ? front : d_.bodyHalfWidth;
        tall_ = tall > 0 ? tall : d_.bodyTall;
    }
    // A vine's trigger within `radius` of the point.
    bool Vine(Vector2 at, float radius) const;
    // How many items (bananas and the like) lie within `radius` of the point.
    int Items(Vector2 at, float radius) const;

    const LookaheadDefaults& defaults() const { return d_; }

private:
    bool Overlaps(Vector2 at, float radius, int mask) const;
    std::vector<Hazard> Hazards(Vector2 centre, float radius, bool obstacles, bool slowing) const;
    int groundMask_, obstacleMask_, enemyMask_, vineMask_, itemMask_;
    bool waterIsGround_ = false;
    LookaheadDefaults d_;
    float back_ = d_.bodyHalfWidth, front_ = d_.bodyHalfWidth, tall_ = d_.bodyTall;
    bool mounted_ = false;
};
