#include "app/autoplay/AutoPlayer.h"

#include <cmath>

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
    const float g = std::fabs(Physics2D::gravity().y);
    return g > 0 ? 2 * d_.jumpSpeed / g : 1;
}

bool AutoPlayer::JumpLandsSafely(const HeroSample& hero) const {
    const float landX = hero.position.x + hero.runSpeed * (d_.jumpDelay + AirTime());
    return look_.SafeStretch(landX - 0.3f, landX + d_.landingMargin, hero.position.y);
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
        const bool landed = glideFrames_ > kGlideMinFrames && OnGround(hero);
        const bool overGround = glideFrames_ > kGlideMinFrames && look_.Safe(look_.Ground(f.x, f.y), f.y) &&
                                look_.SafeStretch(f.x, f.x + d_.releaseRun, f.y);
        if (landed || overGround) {
            finger_.Release();
            gliding_ = false;
        }
        return;
    }
    if (!OnGround(hero)) {
        // Falling towards water or a drop: hold on and glide.
        if (hero.velocity.y < 0) {
            const float fall = std::fabs(Physics2D::gravity().y);
            const float h = std::max(0.0f, f.y - lastGroundY_);
            const float t = fall > 0 ? (hero.velocity.y + std::sqrt(hero.velocity.y * hero.velocity.y + 2 * fall * h)) / fall
                                     : 0;
            const float landX = f.x + hero.velocity.x * std::max(0.0f, t);
            if (!look_.SafeStretch(landX - 0.3f, landX + 0.5f, f.y)) {
                finger_.Press();
                gliding_ = true;
                glideFrames_ = kGlideMinFrames;  // already in the air
            }
        }
        return;
    }
    lastGroundY_ = f.y;

    const Problem p = look_.FirstProblem(f);
    if (hero.canSurf && (!p || p.distance > d_.surfRun) && look_.SafeStretch(f.x, f.x + d_.surfRun, f.y)) {
        finger_.SwipeRight();
        return;
    }
    if (OnPlatformThatEnds(hero)) {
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
