#pragma once
// Clips named in scene data, in order. A name that cannot be loaded stays as a null entry
// (silent, its error logged once by AudioClip), so indices keep their meaning.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

inline std::vector<AudioClipRef> LoadClips(const std::vector<std::string>& names) {
    std::vector<AudioClipRef> clips;
    clips.reserve(names.size());
    for (const auto& n : names) clips.push_back(AudioClip::Load(n));
    return clips;
}
