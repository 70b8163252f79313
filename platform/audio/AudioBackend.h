#pragma once
// Inside the audio system: the sounds playing now (voices) and the back-ends that make
// them heard. Game code uses AudioSource, AudioListener and Audio instead.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Math.h"

class AudioSource;
class AudioListener;

// One sound playing: a source's clip or a one-shot. The audio system keeps time for it,
// so both back-ends agree on what is playing.
struct AudioVoice {
    uint64_t id = 0;
    AudioClipRef clip;
    float volume = 1;           // one-shots; sources read theirs live
    bool loop = false;
    Vector3 position;
    float time = 0;             // seconds into the clip
    float startedAt = 0;        // unscaled seconds
    long long startFrame = 0;   // the frame it began in does not count towards its time
    bool paused = false;        // by its source
    AudioSource* source = nullptr;  // null for one-shots

    // What the back-end was last told.
    float heard = -1;
    bool held = false;          // paused in the back-end (by the source or the listener)
    int channel = -1;           // the back-end's own slot
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Begins `v` at volume `heard` from the clip's start.
    virtual void Start(AudioVoice& v, float heard) = 0;
    virtual void Stop(AudioVoice& v) = 0;
    virtual void SetHeld(AudioVoice& v, bool held) = 0;
    virtual void SetVolume(AudioVoice& v, float heard) = 0;
    // A clip is going away: drop what was decoded from it.
    virtual void Release(uint64_t /*clipSerial*/) {}
};

// SDL_mixer on the sound device; null (with a log line) when no device opens.
std::unique_ptr<AudioBackend> MakeMixerBackend();

namespace audio_detail {
// Voices, for AudioSource.
uint64_t StartVoice(AudioClipRef clip, float volume, bool loop, Vector3 position, AudioSource* source);
AudioVoice* FindVoice(uint64_t id);
void StopVoice(uint64_t id);
void SetVoicePaused(uint64_t id, bool paused);

void AddListener(AudioListener* l);
void RemoveListener(AudioListener* l);
void SetApplicationPaused(bool paused);

void ReleaseClip(uint64_t serial);
}  // namespace audio_detail
