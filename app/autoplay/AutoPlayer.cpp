#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/ScreenPilot.h"
#include "core/Modules.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics2D.h"

namespace {
constexpr int kGlideMinFrames = 10;  // a glide that just pressed is still on the ground
}

void AutoPlayer::Think(int frame, const HeroSample& seen, std::vector<PointerEvent>& out) {
    frame_ = frame;
    // A player who knows they are slow acts for where the hero will be once the finger lands,
    // as far as the run so far lets them guess: it is the surprise and the jitter that cost.
    HeroSample hero = seen;
    if (skill_) hero.position.x += hero.velocity.x * skill_->Reaction();
    hero_ = hero;
    jumpSpeed_ = hero.jumpSpeed > 0 ? hero.jumpSpeed : d_.jumpSpeed;
    cornered_ = false;
    Decide(hero);
    if (hero.present && !hero.dead && !hero.completed && hero.state != "Idle" && !ScreenPilot::PanelUp())
        UseItems(hero);
    std::vector<PointerEvent> touches = finger_.Frame();
    for (const PointerEvent& e : itemFinger_.Frame()) touches.push_back(e);
    if (skill_) skill_->Pass(frame, touches, out);
    else out.insert(out.end(), touches.begin(), touches.end());
}

namespace {
LookaheadDefaults Sighted(float lookAhead) {
    LookaheadDefaults d;
    if (lookAhead > 0) d.range = std::min(d.range, lookAhead);  // gaps within it, hazards within half
    return d;
}
}  // namespace

AutoPlayer::AutoPlayer(const AutoPlaySkill& skill) : look_(Sighted(skill.lookAhead)) {
    if (!skill.Full()) skill_.emplace(skill);
}

bool AutoPlayer::OnGround(const HeroSample& hero) const {
    return hero.grounded && std::fabs(hero.velocity.y) < 1;
}

float AutoPlayer::AirTime() const {
    const float g = Gravity();
    return g > 0 ? 2 * jumpSpeed_ / g : 1;
}

float AutoPlayer::Gravity() const { return std::fabs(Physics2D::gravity().y); }

bool AutoPlayer::LandsSafely(Vector2 feet, Vector2 velocity, float margin, float gravity, bool tight) const {
    if (gravity <= 0) gravity = Gravity();
    float landX = 0;
    const GroundSpot land = look_.Landing(feet, velocity, gravity, landX);
    // The body is wider than its feet: it wants level ground on both sides of the landing.
    // From high up the ground may lie further down than a step: the flight found it, so it is no fall.
    if (!look_.Safe(land, land.top) ||
        !look_.LevelStretch(landX - d_.bodyHalfWidth - margin, landX + d_.landingMargin + margin, land.top))
        return false;
    // Nor may it pass through a hazard on the way, come down on one, or so close before one
    // that there is no room to jump it.
    if (look_.FlightHitsHazard(feet, velocity, gravity, landX, !smashes_, avoidSlowing_)) return false;
    // An enemy coming at the hero is where it will be when the hero lands.
    // The first one not wholly behind the body's back once down (the one just flown over is).
    const Hazard next =
        look_.FirstHazard({landX - d_.bodyHalfWidth - margin + 0.3f, land.top}, !smashes_, avoidSlowing_);
    const float shift = hero_.runSpeed > 0 ? next.speedX * (landX - feet.x) / hero_.runSpeed : 0;
    // A landing hero runs again only a moment after its feet touch: the hazard closes in meanwhile.
    // Tight: just the room a jump needs, with no comfort on top.
    const float lead = HazardLead(next, land.top) + (hero_.runSpeed - next.speedX) * d_.landDelay;
    const float room = tight ? lead + d_.hazardMargin : std::max(d_.hazardRoom, lead);
    return !next.found || next.farX + shift < landX - d_.bodyHalfWidth - margin ||
           next.nearX + shift > landX + room + margin;
}

float AutoPlayer::GlideGravity() const { return Gravity() * d_.glideGravity; }

bool AutoPlayer::ReachesGround(Vector2 feet, Vector2 velocity, float gravity) const {
    float landX = 0;
    const GroundSpot land = look_.Landing(feet, velocity, gravity, landX);
    return look_.Safe(land, land.top) &&
           !look_.FlightHitsHazard(feet, velocity, gravity, landX, !smashes_, avoidSlowing_);
}

// How far before a hazard's near edge a jump from `feetY` must start to clear its top.
float AutoPlayer::HazardLead(const Hazard& h, float feetY) const {
    const float closing = hero_.runSpeed - h.speedX;
    const float lift = ClimbTime(h.top - feetY + d_.hazardMargin, jumpSpeed_);
    // The rhino's horn and the board reach further ahead than the hero's body.
    const float front = hero_.rhino ? d_.rhinoFront : hero_.skateboard ? d_.boardFront : d_.bodyHalfWidth;
    return closing * (lift + d_.jumpDelay) + front + d_.hazardMargin;
}

bool AutoPlayer::JumpLandsSafely(const HeroSample& hero) const {
    const Vector2 takeoff{hero.position.x + hero.runSpeed * d_.jumpDelay, hero.position.y};
    return LandsSafely(takeoff, {hero.runSpeed, jumpSpeed_});
}

bool AutoPlayer::JumpPathHitsEnemy(const HeroSample& hero) const {
    const float g = std::fabs(Physics2D::gravity().y);
    const float air = AirTime();
    for (float t = 0; t <= air; t += 0.1f) {
        const Vector2 body{hero.position.x + hero.runSpeed * (d_.jumpDelay + t),
                           hero.position.y + 0.55f + jumpSpeed_ * t - 0.5f * g * t * t};
        if (look_.Enemy(body, d_.enemyRadius)) return true;
    }
    return false;
}

// A one-way platform whose top the jump comes down on, with room on both sides of the
// landing: a jump that meets the platform's near corner would catch on it.
bool AutoPlayer::PlatformInReach(const HeroSample& hero) const {
    const Vector2 f = hero.position;
    const float g = std::fabs(Physics2D::gravity().y);
    const float v = jumpSpeed_;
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

// A surf flies level and beats the obstacles it meets: it wants safe ground where it ends and
// no step up of the ground itself on the way, which would stop it against the wall until the
// wave comes.
bool AutoPlayer::SurfClear(Vector2 feet) const {
    if (!look_.Safe(look_.Ground(feet.x + d_.surfRun, feet.y), feet.y)) return false;
    for (float dx = 0; dx <= d_.surfRun; dx += look_.defaults().step) {
        const GroundSpot g = look_.Ground(feet.x + dx, feet.y);
        if (g.found && !g.obstacle && g.top > feet.y + look_.defaults().hurdleRise) return false;
    }
    return true;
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

// Seconds a jump takes to lift the feet `height` over the takeoff; the apex's when out of reach.
float AutoPlayer::ClimbTime(float height, float jumpSpeed) const {
    const float g = Gravity();
    if (g <= 0) return 0;
    const float disc = jumpSpeed * jumpSpeed - 2 * g * height;
    return disc > 0 ? (jumpSpeed - std::sqrt(disc)) / g : jumpSpeed / g;
}

// The carpet goes where the finger is; the bird falls slowly and flaps at each tap.
bool AutoPlayer::Ride(const HeroSample& hero) {
    if (hero.carpet) {
        const Camera* cam = Camera::main();
        if (!cam) return true;
        // Over fires and natives; under a spider hanging ahead when the way below is clear;
        // up over anything tall (a door, a column).
        const float x = hero.position.x;
        float y = d_.carpetY;
        const Hazard ahead = look_.FirstHazard({x, d_.carpetY}, true);
        if (ahead.found && ahead.nearX - x < d_.carpetLook) {
            const Hazard below = look_.FirstHazard({x, d_.carpetLowY}, true);
            const bool belowClear = !below.found || below.nearX - x > d_.carpetLook || below.top < d_.carpetLowY;
            if (ahead.bottom > d_.carpetY + d_.hazardMargin) {
                if (belowClear) y = d_.carpetLowY;
            } else if (ahead.top > y - d_.hazardMargin) {
                y = ahead.top + d_.hazardMargin;
            }
        }
        Vector2 at = cam->WorldToScreenPoint(Vector2{hero.position.x + 2, y});
        at.x += (frame_ % 2) * 3.0f;  // a finger that keeps moving keeps steering
        finger_.DragTo(at);
        steering_ = true;
        gliding_ = false;
        return true;
    }
    if (steering_) {
        finger_.Release();  // the carpet is gone: its end throws the hero up, the glide rules take over
        steering_ = false;
    }
    if (hero.bird) {
        gliding_ = false;
        if (finger_.busy()) return true;
        if (finger_.down()) finger_.Release();
        // Lower, under a spider hanging ahead; higher, over a door or column reaching up to its height.
        float y = d_.birdY;
        const Hazard ahead = look_.FirstHazard({hero.position.x, d_.birdY}, true);
        // A flap lifts the bird and the hero under it a good way: low enough that it stays
        // under the spider's lowest bob, or none and the hero runs under it on the ground.
        // The bird sinks slowly: it starts down under a spider further ahead than it rises over a column.
        const bool hanging = ahead.found && ahead.bottom > d_.birdY + d_.hazardMargin;
        if (ahead.found && ahead.nearX - hero.position.x < (hanging ? d_.birdDuckLook : d_.carpetLook)) {
            if (hanging) y = std::min(d_.carpetLowY, ahead.bottom - d_.birdReach);
            else if (ahead.top > y - d_.hazardMargin) y = ahead.top + d_.hazardMargin;
        }
        if (hero.position.y < y && hero.velocity.y < 1) finger_.Tap(2);
        return true;
    }
    return false;
}

void AutoPlayer::UseItems(const HeroSample& hero) {
    // A tap's release is decided on before its click reaches the button, so the stock read
    // right after a press is still the old one: pressing again would open the in-play shop.
    if (itemRest_ > 0) --itemRest_;
    if (itemFinger_.busy() || itemRest_ > 0) return;
    Vector2 at;
    auto press = [&](TypeItemBuy type) {
        if (!ScreenPilot::ItemButton(type, at)) return false;
        itemFinger_.TapAt(at);
        itemRest_ = 30;
        return true;
    };
    const Vector2 f = hero.position;
    if (Modules::totalProtect > 0 && !hero.protect && (cornered_ || look_.WaveGap(f.x) < d_.shieldWave) &&
        press(TypeItemBuy::Protect)) {
        shieldFrames_ = 0;
        return;
    }
    const float reach = d_.itemLook / 2;
    if ((Modules::totalMagnet > 0 && !hero.magnet) || (Modules::total2XBanana > 0 && !hero.x2Banana)) {
        if (look_.Items({f.x + reach, f.y + 1}, reach) < d_.itemsWorthIt) return;
        if (Modules::totalMagnet > 0 && !hero.magnet && press(TypeItemBuy::Magnet)) return;
        if (Modules::total2XBanana > 0 && !hero.x2Banana) press(TypeItemBuy::X2Banana);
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
    // Boxes, bushes and webs are run through for the goals, unless the wave is close behind:
    // each one lets it gain a few units.
    avoidSlowing_ = look_.WaveGap(hero.position.x) < d_.waveRoom;
    // The board rides water until the ride ends; the rhino throws the hero off into it.
    // Only a shield of its own pressing is counted on: the one a ride or revival leaves may be short.
    // (The button acts as the tap lifts, a few frames after the press.)
    shieldFrames_ = shieldFrames_ >= 0 && (hero.protect || shieldFrames_ < d_.pressFrames) ? shieldFrames_ + 1 : -1;
    look_.SetWaterIsGround(hero.skateboard && hero.rideLeft > d_.rideSpare);
    if (hero.rhino) look_.SetBody(d_.rhinoBack, d_.rhinoFront, d_.rhinoTall);
    else if (hero.skateboard) look_.SetBody(d_.boardBack, d_.boardFront, d_.boardTall);
    else look_.SetBody(0, 0, 0);
    // The rhino smashes obstacles, but not once it has gone while the hero is still in the air.
    smashes_ = hero.rhino && hero.rideLeft > AirTime() + d_.landDelay;
    if (hero.state == "Surf" || hero.onVine) return;
    if (Ride(hero) || finger_.busy()) return;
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
        // A slow finger's press is still on its way: the hero on the ground has not jumped yet.
        const int lag = skill_ ? skill_->LagFrames() : 0;
        // A hero that took off in Run cannot glide; letting go makes it Jump, and the next
        // press glides.
        if (!finger_.down()) {
            finger_.Press();
            return;
        }
        if (glideFrames_ > 2 + lag && !hero.grounded && hero.state == "Run") {
            finger_.Release();
            return;
        }
        // Letting go drops the hero at full gravity from a slow fall.
        const Vector2 letGo{hero.runSpeed, d_.releaseFall};
        bool canLetGo = OnGround(hero) || LandsSafely(f, letGo, d_.letGoMargin);
        // A glide that would sink onto a hazard or into water lets go as soon as the fall
        // leaves room to jump what follows, and onto any ground once the hazard is near: room
        // to spare is no use to a hero that will not get there.
        if (!canLetGo && !ReachesGround(f, hero.velocity, GlideGravity())) {
            const float nearX = f.x + hero.runSpeed * d_.glideHitSoon;
            const bool soon =
                look_.FlightHitsHazard(f, hero.velocity, GlideGravity(), nearX, !smashes_, avoidSlowing_);
            canLetGo = LandsSafely(f, letGo, 0, 0, true) || (soon && ReachesGround(f, letGo, Gravity()));
            cornered_ = soon && !canLetGo;
        }
        canLetGo = canLetGo && glideFrames_ > kGlideMinFrames + lag;
        if (canLetGo) {
            finger_.Release();
            gliding_ = false;
        }
        return;
    }
    if (!OnGround(hero)) {
        // Coming down in water or a fall: hold on and glide. A drop (Down) was meant. A fall
        // onto ground near a hazard is kept unless the glide comes down well: sinking slowly
        // keeps the hero in the way of what comes at it.
        if (hero.velocity.y < 0 && hero.state != "Down" && !LandsSafely(f, hero.velocity) &&
            (!ReachesGround(f, hero.velocity, Gravity()) || ReachesGround(f, {hero.runSpeed, 0}, GlideGravity()))) {
            finger_.Press();
            gliding_ = true;
            glideFrames_ = kGlideMinFrames;  // already in the air
        }
        return;
    }

    const Problem p = look_.FirstProblem(f, hero.runSpeed);
    const Hazard hz = look_.FirstHazard(f, !smashes_, avoidSlowing_);
    // A surf flies level for a while and beats what it meets: it wants safe ground where it ends.
    // A surf slower than the run lets the wave gain the difference, and a box, bush or web on
    // its way still slows the hero: only with room to spare for both. A mount needs no surf.
    const Hazard slower = look_.FirstHazard(f, true, true);
    const bool slowerInSurf = slower.found && slower.slows && slower.nearX - f.x < d_.surfRun;
    const float surfCost = std::max(0.0f, hero.waveSpeed - d_.surfSpeed) * d_.surfTime + (slowerInSurf ? d_.slowCost : 0);
    const bool mounted = hero.skateboard || hero.rhino || hero.carpet || hero.bird;
    if (hero.canSurf && !mounted && hero.state == "Run" && SurfClear(f) &&
        look_.WaveGap(f.x) > d_.waveRoom + surfCost) {
        finger_.SwipeRight();
        return;
    }
    // A shield smashes what the hero runs into: while it lasts, what a jump would come down
    // badly after is run through instead.
    const bool shielded = hero.protect && shieldFrames_ >= 0 && shieldFrames_ / 60.0f < hero.protectTime - d_.shieldSpare;
    if (hz.found && hero.state == "Run" && hz.nearX - f.x <= HazardLead(hz, f.y) &&
        !(shielded && !JumpLandsSafely(hero))) {
        // The board and the rhino cannot glide: a jump that comes down in water or on worse
        // is not taken for what they can run through (a web that only slows, an enemy while
        // the mount has a hit to spare for it).
        const bool canGlide = !hero.skateboard && !hero.rhino;
        const bool runThrough = hz.slows || (hz.enemy && hero.mountEnemyHits > 0);
        const bool lands = JumpLandsSafely(hero);
        cornered_ = !canGlide && !lands;
        // Cornered on a mount, a surf beats what it meets where a jump would come down badly.
        if (cornered_ && hero.canSurf && SurfClear(f)) {
            finger_.SwipeRight();
            return;
        }
        if (canGlide || !runThrough || lands) {
            Jump(hero);
            return;
        }
    }
    if (hero.state == "Run" && OnPlatformThatEnds(hero)) {
        finger_.SwipeDown();
        return;
    }
    const bool mustJump = p && p.distance <= (p.gap ? d_.gapLead : d_.hurdleLead);
    // A swing holds the hero back a while: no vine is sought with the wave close behind.
    const bool wantJump = PlatformInReach(hero) ||
                          (!avoidSlowing_ &&
                           look_.Vine({f.x + 0.5f * hero.runSpeed * AirTime(), f.y + d_.vineReach - 0.5f}, 1.0f));
    // A gap at the feet leaves no choice; otherwise wait until the jump's path is clear of enemies.
    if (mustJump && p.gap) Jump(hero);
    else if ((mustJump || wantJump) && !JumpPathHitsEnemy(hero)) Jump(hero);
}
