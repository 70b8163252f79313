/*
 * Ties one component to at most one voice in the audio backend and one volume tween. StartVoice
 * yields a number kept in voice_, and the pause, stop and query methods hand that number back to
 * the backend to reach the voice. Enabling may start playback and disabling stops the voice, while
 * a fade is cancelled here only by a newer fade, CancelFade or OnDestroy.
 */
#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/tween/TweenTransform.h"

REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float v) { volume_ = Mathf::Clamp01(v); }

void AudioSource::Play() {
    // Stopping comes before the checks, so a Play that finds no clip or a disabled source still
    // ends the earlier voice.
    Stop();
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Info("audio source on " + (gameObject() ? gameObject()->name : std::string("nothing")) +
                  ": not played while it is disabled");
        return;
    }
    voice_.value = audio_detail::StartVoice(clip, volume_, loop, {}, this);
}

void AudioSource::Stop() {
    audio_detail::StopVoice(*voice_);
    voice_.value = 0;
}

void AudioSource::Pause() { audio_detail::SetVoicePaused(*voice_, true); }
void AudioSource::UnPause() { audio_detail::SetVoicePaused(*voice_, false); }

bool AudioSource::isPlaying() const {
    const AudioVoice* v = audio_detail::FindVoice(*voice_);
    return v && !v->paused;
}

float AudioSource::time() const {
    const AudioVoice* v = audio_detail::FindVoice(*voice_);
    return v ? v->time : 0;
}

void AudioSource::FadeVolume(float target, float seconds, std::function<void()> onDone, TimeKind kind) {
    CancelFade();
    // The tween starts from volume_ as the cancelled fade left it. FadeVolume(1.5, -2) becomes a
    // fade to 1 over 0 seconds.
    TweenHandle fade = Tweens()
                           .Float(volume_, Mathf::Clamp01(target), std::max(0.0f, seconds), [this](float v) { SetVolume(v); })
                           .SetEase(Ease::Linear)
                           .SetUpdate(kind == TimeKind::Real);
    if (onDone) fade.OnComplete(std::move(onDone));
    fade_.value = LinkTo(fade, this, this);
}

void AudioSource::CancelFade() {
    fade_->Kill();
    fade_.value = {};
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() {
    Stop();
    CancelFade();
}

void AudioSource::ReadFields(const nlohmann::json& j) {
    std::string clipName;
    Fields::Read(j, "clip", clipName);
    if (!clipName.empty()) clip = AudioClip::Load(clipName);
    // Read into a local so the value passes through SetVolume: 1.4 in the data is stored as 1, and
    // a missing key writes the current volume back.
    float v = volume_;
    Fields::Read(j, "volume", v);
    SetVolume(v);
    Fields::Read(j, "loop", loop);
    Fields::Read(j, "playOnAwake", playOnAwake);
    Fields::Read(j, "mute", mute);
    Fields::Read(j, "spatialBlend", spatialBlend);
    Fields::Read(j, "minDistance", minDistance);
    Fields::Read(j, "maxDistance", maxDistance);
}
