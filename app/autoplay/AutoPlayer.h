#pragma once
// The bot of --autoplay. Before each frame it looks at the ground and the objects ahead of
// the hero and answers with the pointer events a player's finger would make. Its rules, in
// the order they are tried:
//   - a panel of the play screen is up (tutorial pages, the level's goals): wait, the
//     screen pilot (ScreenPilot.h) presses its button;
//   - the hero stands waiting: tap to start;
//   - with stock of an item (a second finger presses its button on the play screen): a shield when
//     the wave is close or nothing else gets past what is ahead; a magnet or double bananas
//     before a row of bananas;
//   - no forward motion for a while (caught on a corner): swipe down, later tap;
//   - gliding: let go once the drop would come down on safe ground;
//   - falling towards water, a fall or a step: press and hold to glide;
//   - on the ground with a full surf meter and a clear stretch ahead: swipe right;
//   - on a one-way platform that ends ahead, with safe ground below: swipe down to drop;
//   - on the flying carpet: hold the finger low (under spiders), higher over a tall hazard
//     ahead, and steer with it; on the bird:
//     flap (tap) whenever it sinks below its height (lower under a spider);
//   - on foot with a full surf meter: swipe right when the surf ends over safe ground and the wave
//     behind stays clear even if the surf is slower than the run (a surfing hero beats
//     whatever it meets: natives count for the goals);
//   - on the board or rhino, before what a jump would come down badly after: a surf when the
//     meter is full (it beats what it meets);
//   - a fire, rock, column, cliff, locked door or an enemy ahead: jump just early enough to
//     clear its top, allowing for how fast it comes at the hero (the rhino smashes obstacles,
//     so it jumps enemies only); boxes, bushes and webs are run through (they count for
//     the goals) unless the wave is close behind, and jumped then;
//   - a gap or a step up just ahead, a vine or a platform in reach: jump, and hold on to
//     glide when the jump alone would come down in water or a fall. While the skateboard
//     rides with time to spare, water is ground.
// It never calls the hero; it only reads what the hero probe and the screen show.
#include <optional>
#include <vector>

#include "app/HeroProbe.h"
#include "app/autoplay/Finger.h"
#include "app/autoplay/Lookahead.h"
#include "app/autoplay/Skill.h"

struct AutoPlayerDefaults {
    float gapLead = 0.45f;      // jump when a gap starts this close
    float hurdleLead = 0.9f;    // jump when a step or solid obstacle is this close
    float jumpDelay = 0.025f;   // the game's delay from press to jump
    float landDelay = 0.17f;    // from touching down to running (and jumping) again
    float jumpSpeed = 11;       // the hero's launch speed
    float landingMargin = 1.0f; // level ground wanted past the predicted landing
    float bodyHalfWidth = 0.35f;  // and before it, where the body's back comes down
    float rhinoFront = 1.0f;    // how far the rhino reaches ahead of the hero's feet
    float boardFront = 0.7f;    // and the skateboard's deck and the trigger over it
    float boardBack = 0.5f, boardTall = 1.4f;   // the board's box for flights, from the feet
    float rhinoBack = 0.85f, rhinoTall = 1.7f;  // the rhino's
    float releaseFall = -1;     // the fall speed a glide lets go with
    float glideGravity = 0.05f; // the share of gravity a glide sinks with
    float glideHitSoon = 0.5f;  // seconds: a glide about to meet a hazard lets go onto any ground
    float letGoMargin = 0.5f;   // more room wanted to let go than to keep falling, so the finger does not flutter
    float surfRun = 6;          // a surf ends about this far ahead, over ground that must be safe
    float platformEndLead = 1.2f;  // drop when the platform ends this close
    float platformRise = 2.6f;  // platforms up to this far over the feet are worth a jump
    float vineReach = 3;        // look this far up and ahead for a vine to catch
    float enemyRadius = 0.7f;   // how close to the jump's path an enemy may be
    float platformMargin = 0.6f;  // platform wanted on both sides of a landing on it
    int stuckFrames = 20;       // no forward motion this long: try to get loose
    float hazardMargin = 0.2f;  // clearance wanted over a hazard's top and before its edge
    float hazardRoom = 2.2f;    // a landing wants this much room before the next hazard
    float waveRoom = 7;         // the wave this close behind: nothing that slows is run through, no vine sought
    float surfSpeed = 5, surfTime = 1;  // the hero's surf
    float slowCost = 3;         // what a box, bush or web costs against the wave
    float carpetY = -1.4f;      // the carpet's cruising height (world y): over fires and natives, under spiders
    float carpetLowY = -2.5f;   // ducking under a spider
    float carpetLook = 5;       // a hazard this close moves the carpet over or under it
    float birdY = -1.3f;        // the bird flaps below this height, under hanging spiders
    float birdReach = 3.1f;     // from the hero's feet to the bird's top after a flap
    float birdDuckLook = 9;     // a spider this close ahead takes the bird down under it
    int pressFrames = 30;       // an item button has acted by this long after its press
    float shieldSpare = 1;      // a shield this close to its end is not counted on
    float shieldWave = 2.5f;    // the wave this close behind: a shield from the stock, when owned
    float itemLook = 8;         // a magnet or double bananas from the stock when this far ahead holds
    int itemsWorthIt = 6;       // this many bananas or more
    float rideSpare = 3;        // water stops being ground this long before the board ends
};

class AutoPlayer {
public:
    explicit AutoPlayer(AutoPlayerDefaults d = {}) : d_(d) {}
    // A player of limited skill (Skill.h) makes the same decisions, later, noisier and nearer-sighted.
    explicit AutoPlayer(const AutoPlaySkill& skill);

    // `hero` is what the last frame left; `out` gets the events for frame `frame`.
    void Think(int frame, const HeroSample& hero, std::vector<PointerEvent>& out);

private:
    void Decide(const HeroSample& hero);
    bool OnGround(const HeroSample& hero) const;
    float Gravity() const;
    float AirTime() const;
    // `gravity` 0: the hero's own; `tight`: only the room a jump needs before the next hazard.
    bool LandsSafely(Vector2 feet, Vector2 velocity, float margin = 0, float gravity = 0, bool tight = false) const;
    bool JumpLandsSafely(const HeroSample& hero) const;
    // Comes down on safe ground, touching no hazard on the way (room after it aside).
    bool ReachesGround(Vector2 feet, Vector2 velocity, float gravity) const;
    float GlideGravity() const;
    bool JumpPathHitsEnemy(const HeroSample& hero) const;
    bool PlatformInReach(const HeroSample& hero) const;
    bool OnPlatformThatEnds(const HeroSample& hero) const;
    void Jump(const HeroSample& hero);
    bool SurfClear(Vector2 feet) const;
    float ClimbTime(float height, float jumpSpeed) const;
    float HazardLead(const Hazard& h, float feetY) const;
    bool Ride(const HeroSample& hero);  // true: a mount steers this frame
    // Presses the play screen's item buttons (shield, magnet, double bananas) when owned and of use.
    void UseItems(const HeroSample& hero);

    AutoPlayerDefaults d_;
    Lookahead look_;
    Finger finger_;
    Finger itemFinger_{FingerDefaults{.pointerId = 2}};  // presses the item buttons, whatever the other holds
    int itemRest_ = 0;  // frames before the next item press: the last one's click may not have landed yet
    bool cornered_ = false;  // this frame found no way past what is ahead: a shield would do it
    bool gliding_ = false;  // holding on through the air
    int glideFrames_ = 0;
    int stuckFrames_ = 0;
    float lastX_ = 0;
    float jumpSpeed_ = 11;  // this frame's, from the hero
    bool steering_ = false; // the finger is down on the carpet
    int frame_ = 0;
    HeroSample hero_;       // this frame's
    int shieldFrames_ = -1;  // frames since the bot's own shield went up; -1: none of its own
    bool smashes_ = false;  // the rhino rides long enough to smash what it meets
    bool avoidSlowing_ = false;  // the wave is close: boxes, bushes and webs are hazards too
    std::optional<SkillDelay> skill_;  // none: full skill, the fingers act at once
};
