#pragma once
// The bot of --autoplay. Before each frame it looks at the ground and the objects ahead of
// the hero and answers with the pointer events a player's finger would make. Its rules, in
// the order they are tried:
//   - a panel of the play screen is up (tutorial pages, the level's goals): wait, the
//     screen pilot (ScreenPilot.h) presses its button;
//   - the hero stands waiting: tap to start;
//   - no forward motion for a while (caught on a corner): swipe down, later tap;
//   - gliding: let go once the drop would come down on safe ground;
//   - falling towards water, a fall or a step: press and hold to glide;
//   - on the ground with a full surf meter and a clear stretch ahead: swipe right;
//   - on a one-way platform that ends ahead, with safe ground below: swipe down to drop;
//   - a gap or a step up just ahead, a vine or a platform in reach: jump, and hold on to
//     glide when the jump alone would come down in water or a fall.
// It never calls the hero; it only reads what the hero probe and the screen show.
#include <vector>

#include "app/HeroProbe.h"
#include "app/autoplay/Finger.h"
#include "app/autoplay/Lookahead.h"

struct AutoPlayerDefaults {
    float gapLead = 0.45f;      // jump when a gap starts this close
    float hurdleLead = 0.9f;    // jump when a step or solid obstacle is this close
    float jumpDelay = 0.025f;   // the game's delay from press to jump
    float jumpSpeed = 11;       // the hero's launch speed
    float landingMargin = 1.0f; // level ground wanted past the predicted landing
    float bodyHalfWidth = 0.35f;  // and before it, where the body's back comes down
    float releaseFall = -1;     // the fall speed a glide lets go with
    float letGoMargin = 0.5f;   // more room wanted to let go than to keep falling, so the finger does not flutter
    float surfRun = 7;          // clear ground wanted ahead before surfing
    float platformEndLead = 1.2f;  // drop when the platform ends this close
    float platformRise = 2.6f;  // platforms up to this far over the feet are worth a jump
    float vineReach = 3;        // look this far up and ahead for a vine to catch
    float enemyRadius = 0.7f;   // how close to the jump's path an enemy may be
    float platformMargin = 0.6f;  // platform wanted on both sides of a landing on it
    int stuckFrames = 20;       // no forward motion this long: try to get loose
};

class AutoPlayer {
public:
    explicit AutoPlayer(AutoPlayerDefaults d = {}) : d_(d) {}

    // `hero` is what the last frame left; `out` gets the events for frame `frame`.
    void Think(int frame, const HeroSample& hero, std::vector<PointerEvent>& out);

private:
    void Decide(const HeroSample& hero);
    bool OnGround(const HeroSample& hero) const;
    float Gravity() const;
    float AirTime() const;
    bool LandsSafely(Vector2 feet, Vector2 velocity, float margin = 0) const;
    bool JumpLandsSafely(const HeroSample& hero) const;
    bool JumpPathHitsEnemy(const HeroSample& hero) const;
    bool PlatformInReach(const HeroSample& hero) const;
    bool OnPlatformThatEnds(const HeroSample& hero) const;
    void Jump(const HeroSample& hero);

    AutoPlayerDefaults d_;
    Lookahead look_;
    Finger finger_;
    bool gliding_ = false;  // holding on through the air
    int glideFrames_ = 0;
    int stuckFrames_ = 0;
    float lastX_ = 0;
};
