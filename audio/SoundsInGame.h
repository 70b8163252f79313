#pragma once
// The play scene's music: a normal track (drawn at random from `backClips` at every scene
// start and every return from the special one) and `backSpecialClip` while a mount or the
// apple is on. Each switch fades out for half a second, waits half a second of game time
// (so a paused game switches once resumed), starts the new track and fades it in to
// musicSetting. The menu music fades out when this starts and back in when it goes.
// The live one is `Instance`.
//
// Data: {"type": "SoundsInGame", "backClips": ["Sounds/music_play_1", ...],
//        "backSpecialClip": "Sounds/music_special"}
#include <random>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Object.h"

class AudioSource;

struct SoundsInGameDefaults {
    std::vector<std::string> backClips{"Sounds/music_play_1", "Sounds/music_play_2"};
    std::string backSpecialClip = "Sounds/music_special";
    float fadeSeconds = 0.5f;
    float spinVolume = 0.3f;  // under the lucky wheel, whatever the music switch says
};

class SoundsInGame : public ComponentT<SoundsInGame> {
public:
    static inline SoundsInGame* Instance = nullptr;

    std::vector<AudioClipRef> backClips;
    AudioClipRef backSpecialClip;
    float volFX = 0;                 // not used
    Handle<AudioSource> sourceBack;  // made on start, on the child "BackFX"
    bool isSpecial = true;           // so that the first switch to the normal track happens

    // Switches to the special (true) or a normal (false) track; a request for the track
    // already chosen does nothing.
    void ChangeSound(bool isSpecial);
    void SoundChangeSpinShow();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    Transient<TimerHandle> switch_;  // the track change waiting out the fade
    Transient<std::minstd_rand> trackDraw_;
};
