#pragma once
// What scripted play reads of the run each frame: the hero's position, motion and state,
// whether the level's end was reached, and the endless metre count. Read only; the bot
// and the trace never steer the hero through it.
#include <string>

#include "platform/engine/Math.h"

struct HeroSample {
    bool present = false;    // a hero lives in the loaded scenes
    Vector2 position;        // the feet
    Vector2 velocity;
    std::string state;       // the movement state's name: "Idle", "Run", "Jump", "Parachute", ...
    bool grounded = false;
    bool canSurf = false;    // the surf meter is full
    bool onVine = false;
    bool dead = false;       // fallen (not the run-out after the finish)
    bool completed = false;  // the level-end trigger was reached
    float runSpeed = 5;      // this frame's forward speed on foot
    float waveSpeed = 5;     // the level's run speed, which the chasing wave keeps whatever slows the hero
    float jumpSpeed = 11;    // a jump's launch speed now (mounts add to it)
    // What the hero rides or holds: they change which ground is safe and how it is steered.
    bool skateboard = false, carpet = false, rhino = false, bird = false, apple = false;
    bool protect = false, key = false, magnet = false, x2Banana = false;
    float protectTime = 10;    // how long a shield lasts
    float rideLeft = 0;        // seconds the ride has left, as the play screen's countdown shows
    float mountEnemyHits = 0;  // enemy hits the mount still takes off the hero
    int metres = 0;          // endless: the play screen's metre count; campaign: hero x
};

HeroSample SampleHero();
