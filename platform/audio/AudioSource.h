#pragma once
// Plays a clip on its object: once or looping, at a volume (0..1), muted or not, from the
// start when enabled if playOnAwake. Playback runs in real seconds (see Audio.h); a clip
// that does not loop stops playing once its length has passed. Disabling or destroying
// the source stops it. Loop takes effect at the next Play.
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

struct AudioSourceDefaults {
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;  // 0: heard the same everywhere; 1: fades with distance
    float minDistance = 1;   // full volume up to here, then minDistance / distance
    float maxDistance = 500; // no quieter than at this distance
};

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o) = default;  // the copy plays nothing yet
    ~AudioSource() override;

    AudioClipRef clip;
    bool loop = AudioSourceDefaults{}.loop;
    bool playOnAwake = AudioSourceDefaults{}.playOnAwake;
    bool mute = AudioSourceDefaults{}.mute;
    float spatialBlend = AudioSourceDefaults{}.spatialBlend;
    float minDistance = AudioSourceDefaults{}.minDistance;
    float maxDistance = AudioSourceDefaults{}.maxDistance;

    float volume() const { return volume_; }
    void SetVolume(float v);  // kept within 0..1; heard at once

    // From the start (again, if already playing). Nothing without a clip or while disabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;  // false while paused
    float time() const;      // seconds into the clip; 0 when stopped

    // Ramps the volume evenly from where it is to `target` over `seconds` of game time (or
    // real time), then runs `onDone`: a tween of the tween library, with this source as its
    // target. A new fade replaces a running one (without its onDone); SetVolume does not
    // stop it. Ends with the source.
    void FadeVolume(float target, float seconds, std::function<void()> onDone = {},
                    TimeKind kind = TimeKind::Game);
    bool IsFading() const { return fade_->IsActive(); }
    void CancelFade();

    // A clip played once, on its own. The game is flat, so the point is only recorded.
    static void PlayClipAtPoint(const AudioClipRef& clip, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    float volume_ = AudioSourceDefaults{}.volume;
    Transient<uint64_t> voice_;
    Transient<TweenHandle> fade_;
};
