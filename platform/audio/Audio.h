#pragma once
// The sound output. Init picks the back-end: SDL_mixer on the sound device in a window,
// or a silent one headless (or when no device opens). Both keep the same time: sources
// and one-shots play in real (unscaled) seconds, so pausing the game with the time scale
// does not stop a clip, and a clip that does not loop ends once its length has passed.
// The system steps after Update in every Engine::Frame.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Audio {
// Switches back-ends when called again; what was playing stops.
void Init(bool headless);
// Stops everything and leaves the engine loop. Playing after this starts the silent back-end.
void Shutdown();
bool IsSilent();
const char* BackendName();  // "silent" or "SDL_mixer"
// What the listener lets through now: 0 when it is paused or switched off, else its volume.
float ListenerGain();
}  // namespace Audio

// What tests and debug views can see of the sounds playing now.
struct PlayingSound {
    std::string clip;
    float volume = 0;       // asked for
    float heard = 0;        // after mute, listener and distance
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    Vector3 position;
    float time = 0;         // seconds into the clip
    float startedAt = 0;    // unscaled seconds
};

struct OneShotRecord {
    std::string clip;
    float volume = 0;
    Vector3 position;
    float startedAt = 0;    // unscaled seconds
};

namespace AudioDebug {
std::vector<PlayingSound> Playing();
// One-shots started since the last ClearLog, oldest first; the oldest go past 1024.
const std::vector<OneShotRecord>& OneShots();
void ClearLog();
}  // namespace AudioDebug
