#pragma once
// The game's one-shot sounds: played once where the main camera is (so at full volume,
// not faded by distance), at the player's sound setting. An empty name or clip plays nothing.
#include <string>

#include "platform/audio/AudioClip.h"

namespace CameraSound {
void Play(const AudioClipRef& clip);
void Play(const std::string& clipName);
}  // namespace CameraSound
