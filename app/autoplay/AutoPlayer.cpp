#include "app/autoplay/AutoPlayer.h"

#include <cmath>

#include "app/autoplay/ScreenPilot.h"
#include "platform/Physics2D.h"

namespace {
constexpr int kGlideMinFrames = 10;  // a glide that just pressed is still on the ground
}

void AutoPlayer::Think(int /*frame*/, const HeroSample& hero, std::vector<PointerEvent>& out) {
    Decide(hero);
    for (const PointerEvent& e : finger_.Frame()) out.push_back(e);
}

bool AutoPlayer::OnGround(const HeroSample& hero) const {
    return hero.grounded && std::fabs(hero.velocity.y) < 1;
}

float AutoPlayer::AirTime() const {
    const float g = Gravity();
    return g > 0 ? 2 * d_.jumpSpeed / g : 1;
}

float AutoPlayer::Gravity() const { return std::fabs(Physics2D::gravity().y); }

bool AutoPlayer::LandsSafely(Vector2 feet, Vector2 velocity, float margin) const {
    float landX = 0;
    const GroundSpot land = look_.Landing(feet, velocity, Gravity(), landX);
    // The body is wider than its feet: it wants level ground on both sides of the landing.
    // From high up the ground may lie further down than a step: the flight found it, so it is no fall.
    return land.found && !land.water &&
           look_.LevelStretch(landX - d_.bodyHalfWidth - margin, landX + d_.landingMargin + margin, land.top);
}

bool AutoPlayer::JumpLandsSafely(const HeroSample& hero) const {
    const Vector2 takeoff{hero.position.x + hero.runSpeed * d_.jumpDelay, hero.position.y};
    return LandsSafely(takeoff, {hero.runSpeed, d_.jumpSpeed});
}

bool AutoPlayer::JumpPathHitsEnemy(const HeroSample& hero) const {
    const float g = std::fabs(Physics2D::gravity().y);
    const float air = AirTime();
    for (float t = 0; t <= air; t += 0.1f) {
        const Vector2 body{hero.position.x + hero.runSpeed * (d_.jumpDelay + t),
                           hero.position.y + 0.55f + d_.jumpSpeed * t - 0.5f * g * t * t};
        if (look_.Enemy(body, d_.enemyRadius)) return true;
    }
    return false;
}

// A one-way platform whose top the jump comes down on, with room on both sides of the
// landing: a jump that meets the platform's near corner would catch on it.
bool AutoPlayer::PlatformInReach(const HeroSample& hero) const {
    const Vector2 f = hero.position;
    const float g = std::fabs(Physics2D::gravity().y);
    const float v = d_.jumpSpeed;
    const float low = f.y + 0.8f, high = f.y + std::min(d_.platformRise, v * v / (2 * g) - 0.2f);
    for (float dx = 1; dx <= hero.runSpeed * (d_.jumpDelay + AirTime()); dx += look_.defaults().step) {
        float top = 0;
        if (!look_.PlatformTop(f.x + dx, low, high, top)) continue;
        // Where the jump comes down through the platform's height.
        const float h = top - f.y;
        const float t = (v + std::sqrt(std::max(0.0f, v * v - 2 * g * h))) / g;
        const float landX = f.x + hero.runSpeed * (d_.jumpDelay + t);
        float before = 0, after = 0;
        return look_.PlatformTop(landX - d_.platformMargin, top - 0.1f, top + 0.1f, before) &&
               look_.PlatformTop(landX + d_.platformMargin, top - 0.1f, top + 0.1f, after);
    }
    return false;
}

bool AutoPlayer::OnPlatformThatEnds(const HeroSample& hero) const {
    const Vector2 f = hero.position;
    const GroundSpot here = look_.Ground(f.x, f.y);
    if (!here.oneWay) return false;
    const GroundSpot ahead = look_.Ground(f.x + d_.platformEndLead, f.y);
    if (ahead.found && ahead.top > f.y - 0.3f) return false;  // the platform or ground at its height goes on
    // Below the platform the ground must be safe where the drop comes down.
    const float below = f.y - 0.5f;
    return look_.Safe(look_.Ground(f.x + 1, below), below) && look_.SafeStretch(f.x, f.x + 2.5f, below);
}

void AutoPlayer::Jump(const HeroSample& hero) {
    if (JumpLandsSafely(hero)) {
        finger_.Tap();
    } else {
        finger_.Press();
        gliding_ = true;
        glideFrames_ = 0;
    }
}

void AutoPlayer::Decide(const HeroSample& hero) {
    if (!hero.present) return;
    if (hero.dead || hero.completed) {
        finger_.Release();
        gliding_ = false;
        return;
    }
    if (ScreenPilot::PanelUp()) return;  // the screen pilot presses the panels' buttons
    if (hero.state == "Idle") {
        if (!finger_.busy()) finger_.Tap();  // a level waits for the first touch
        return;
    }
    if (hero.state == "Surf" || hero.onVine || finger_.busy()) return;
    const Vector2 f = hero.position;

    // Caught on a corner or a wall: no way forward for a while. Drop, then jump.
    stuckFrames_ = std::fabs(f.x - lastX_) < 0.001f ? stuckFrames_ + 1 : 0;
    lastX_ = f.x;
    if (stuckFrames_ == d_.stuckFrames) {
        finger_.SwipeDown();
        gliding_ = false;
        return;
    }
    if (stuckFrames_ == 2 * d_.stuckFrames) {
        finger_.Tap();
        stuckFrames_ = 0;
        return;
    }

    if (gliding_) {
        ++glideFrames_;
        // A hero that took off in Run cannot glide; letting go makes it Jump, and the next
        // press glides.
        if (!finger_.down()) {
            finger_.Press();
            return;
        }
        if (glideFrames_ > 2 && !hero.grounded && hero.state == "Run") {
            finger_.Release();
            return;
        }
        // Letting go drops the hero at full gravity from a slow fall.
        const bool canLetGo = glideFrames_ > kGlideMinFrames &&
                              (OnGround(hero) || LandsSafely(f, {hero.runSpeed, d_.releaseFall}, d_.letGoMargin));
        if (canLetGo) {
            finger_.Release();
            gliding_ = false;
        }
        return;
    }
    if (!OnGround(hero)) {
        // Coming down in water or a fall: hold on and glide. A drop (Down) was meant.
        if (hero.velocity.y < 0 && hero.state != "Down" && !LandsSafely(f, hero.velocity)) {
            finger_.Press();
            gliding_ = true;
            glideFrames_ = kGlideMinFrames;  // already in the air
        }
        return;
    }

    const Problem p = look_.FirstProblem(f, hero.runSpeed);
    if (hero.canSurf && hero.state == "Run" && (!p || p.distance > d_.surfRun) && look_.SafeStretch(f.x, f.x + d_.surfRun, f.y)) {
        finger_.SwipeRight();
        return;
    }
    if (hero.state == "Run" && OnPlatformThatEnds(hero)) {
        finger_.SwipeDown();
        return;
    }
    const bool mustJump = p && p.distance <= (p.gap ? d_.gapLead : d_.hurdleLead);
    const bool enemyAhead = look_.Enemy({f.x + d_.hurdleLead, f.y + 0.5f}, 0.5f);
    const bool wantJump = PlatformInReach(hero) ||
                          look_.Vine({f.x + 0.5f * hero.runSpeed * AirTime(), f.y + d_.vineReach - 0.5f}, 1.0f);
    // A gap at the feet leaves no choice; otherwise wait until the jump's path is clear of enemies.
    if (mustJump && p.gap) Jump(hero);
    else if ((mustJump || enemyAhead || wantJump) && !JumpPathHitsEnemy(hero)) Jump(hero);
}
