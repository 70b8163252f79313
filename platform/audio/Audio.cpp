/*
 * Keeps the list of playing voices, times them and tells the back-end how loud each should be.
 * StartVoice adds a voice and creates a silent back-end if there is none; AfterUpdate then
 * advances, ends or loops it once a frame. Sync passes on changes of hold and volume, both from
 * there and at once when a pause changes. The State behind S() is shared by all of it, and callers
 * hold voice ids rather than pointers because the voices move within their vector.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

bool AudioListener::pause = false;
float AudioListener::volume = 1;
REGISTER_COMPONENT(AudioListener);

namespace {
constexpr size_t kOneShotLogSize = 1024;

// Keeps time like the device would, and plays nothing.
class SilentBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    void Start(AudioVoice&, float) override {}
    void Stop(AudioVoice&) override {}
    void SetHeld(AudioVoice&, bool) override {}
    void SetVolume(AudioVoice&, float) override {}
};

class AudioSystem final : public EngineSystem {
public:
    void AfterUpdate() override;
};

// Voices exist only while there is a back-end: StartVoice makes one first, and Shutdown clears the
// voices before dropping it. That is why Sync and StopVoice use backend unchecked.
struct State {
    std::unique_ptr<AudioBackend> backend;
    AudioSystem system;
    std::vector<AudioVoice> voices;
    std::vector<AudioListener*> listeners;
    std::deque<OneShotRecord> oneShotLog;
    std::vector<OneShotRecord> oneShotView;
    // Starts at 1 because id 0 means no voice. Shutdown does not reset it, so an id kept from
    // before cannot match a later voice.
    uint64_t nextVoice = 1;
    bool appPaused = false;
};
State& S() {
    // Never destroyed: clips and components may go after other statics at exit.
    static State* s = new State;
    return *s;
}

// Init(true) always leaves a back-end, so the dereference below holds.
AudioBackend& Backend() {
    if (!S().backend) {
        Log::Info("audio: not started; playing silently");
        Audio::Init(true);
    }
    return *S().backend;
}

bool Held() { return AudioListener::pause || S().appPaused; }

// Returns the first enabled listener in order of registration. A null result has two meanings,
// told apart by anyListener: false means there are no ears at all, true means they are all
// switched off.
const AudioListener* ActiveListener(bool& anyListener) {
    anyListener = false;
    for (AudioListener* l : S().listeners) {
        if (!l->IsAwake() || l->IsDestroyPending()) continue;  // templates and the dying do not count
        anyListener = true;
        if (l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

// A source is asked for its position each time, so a moving object carries its sound along; a
// one-shot stays where it began.
Vector3 VoicePosition(const AudioVoice& v) {
    if (v.source && v.source->gameObject()) return v.source->transform().position();
    return v.position;
}

// Loudness at the listener: logarithmic roll-off past minDistance, flat past maxDistance.
float DistanceGain(const AudioSource& s, const AudioListener* listener) {
    if (!listener || s.spatialBlend <= 0 || !s.gameObject()) return 1;
    const float minD = std::max(s.minDistance, 1e-3f);
    // With minDistance 2, maxDistance 10 and the listener 40 away, d is 10 and the gain 2 / 10 =
    // 0.2; a spatialBlend of 0.5 then gives 0.6. A maxDistance below minDistance counts as
    // minDistance, which leaves the gain at 1.
    const float d = std::min(Vector3::Distance(s.transform().position(), listener->transform().position()),
                             std::max(s.maxDistance, minD));
    const float gain = d <= minD ? 1.0f : minD / d;
    return Mathf::Lerp(1, gain, s.spatialBlend);
}

float Heard(const AudioVoice& v) {
    const float gain = Audio::ListenerGain();
    if (gain <= 0) return 0;
    // One-shots have no source settings to read, so neither mute nor distance changes their
    // loudness.
    if (!v.source) return Mathf::Clamp01(v.volume) * gain;
    const AudioSource& s = *v.source;
    if (s.mute) return 0;
    bool anyListener;
    const AudioListener* listener = ActiveListener(anyListener);
    return s.volume() * gain * DistanceGain(s, listener);
}

// Tells the back-end what changed since it was last told.
void Sync(AudioVoice& v) {
    // Either reason holds the voice, so ending one pause while the other lasts does not resume it.
    const bool held = v.paused || Held();
    if (held != v.held) {
        v.held = held;
        S().backend->SetHeld(v, held);
    }
    const float heard = Heard(v);
    // Smaller changes are not sent, and v.heard keeps the last value sent, so a slow fade still
    // adds up until it passes the threshold.
    if (std::fabs(heard - v.heard) > 1e-4f) {
        v.heard = heard;
        S().backend->SetVolume(v, heard);
    }
}

AudioVoice* Find(uint64_t id) {
    if (id == 0) return nullptr;
    for (auto& v : S().voices)
        if (v.id == id) return &v;
    return nullptr;
}

void StopAll() {
    auto& s = S();
    if (s.backend)
        for (auto& v : s.voices) s.backend->Stop(v);
    s.voices.clear();
}

void AudioSystem::AfterUpdate() {
    auto& s = S();
    const float dt = Time::unscaledDeltaTime;
    const bool held = Held();
    // The index moves on only when the voice stays, since erasing shifts the next voice into this
    // slot.
    for (size_t i = 0; i < s.voices.size();) {
        AudioVoice& v = s.voices[i];
        if (!held && !v.paused && v.startFrame != Time::frameCount) v.time += dt;
        const float length = v.clip->length();
        // A looping clip of zero length ends here too, as it has nothing to wrap around.
        if (v.time >= length && !(v.loop && length > 0)) {
            s.backend->Stop(v);
            s.voices.erase(s.voices.begin() + static_cast<long>(i));
            continue;
        }
        // The remainder is kept so the loop does not drift: at length 2, a time of 2.3 becomes
        // 0.3. It also copes with a frame longer than the clip.
        if (v.loop && length > 0) v.time = std::fmod(v.time, length);
        Sync(v);
        ++i;
    }
}
}  // namespace

// Audio ----------------------------------------------------------------------

namespace Audio {
void Init(bool headless) {
    // Voices must be stopped by the back-end that started them, and the system must not be added
    // to the engine twice.
    Shutdown();
    auto& s = S();
    if (!headless) s.backend = MakeMixerBackend();
    if (!s.backend) s.backend = std::make_unique<SilentBackend>();
    Log::Info(std::string("audio: ") + s.backend->Name());
    Engine::AddSystem(&s.system);
}

void Shutdown() {
    auto& s = S();
    // Needs the back-end, so it comes before the reset below. The listeners stay registered,
    // because their constructors and destructors manage that list.
    StopAll();
    s.oneShotLog.clear();
    s.appPaused = false;
    Engine::RemoveSystem(&s.system);
    s.backend.reset();
}

bool IsSilent() { return !S().backend || dynamic_cast<SilentBackend*>(S().backend.get()); }
const char* BackendName() { return S().backend ? S().backend->Name() : "none"; }

float ListenerGain() {
    if (Held()) return 0;
    bool anyListener;
    // With no listener at all the test fails and the volume below applies.
    if (!ActiveListener(anyListener) && anyListener) return 0;
    return Mathf::Clamp01(AudioListener::volume);
}
}  // namespace Audio

// Voices -----------------------------------------------------------------------

namespace audio_detail {
uint64_t StartVoice(AudioClipRef clip, float volume, bool loop, Vector3 position, AudioSource* source) {
    if (!clip) return 0;
    AudioBackend& backend = Backend();
    auto& s = S();
    AudioVoice v;
    v.id = s.nextVoice++;
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    v.position = position;
    v.startedAt = Time::unscaledTime;
    v.startFrame = Time::frameCount;
    v.source = source;
    // Set again now that v.source is known, so a source's own position replaces the one passed in.
    v.position = VoicePosition(v);
    // Stored before Start, so the Sync below does not send the same volume twice.
    v.heard = Heard(v);
    backend.Start(v, v.heard);
    s.voices.push_back(std::move(v));
    // A voice started during a pause is held here. This must follow Start, which may give the
    // voice the channel that SetHeld acts on.
    Sync(s.voices.back());
    return s.voices.back().id;
}

// The pointer lasts only until a voice is next started or removed, as either can move the others.
AudioVoice* FindVoice(uint64_t id) { return Find(id); }

void StopVoice(uint64_t id) {
    auto& voices = S().voices;
    for (auto it = voices.begin(); it != voices.end(); ++it)
        if (it->id == id) {
            S().backend->Stop(*it);
            voices.erase(it);
            return;
        }
}

void SetVoicePaused(uint64_t id, bool paused) {
    if (AudioVoice* v = Find(id)) {
        v->paused = paused;
        Sync(*v);
    }
}

void AddListener(AudioListener* l) { S().listeners.push_back(l); }
void RemoveListener(AudioListener* l) { std::erase(S().listeners, l); }

void SetApplicationPaused(bool paused) {
    S().appPaused = paused;
    // Done at once instead of waiting for the next AfterUpdate.
    for (auto& v : S().voices) Sync(v);
}

void ReleaseClip(uint64_t serial) {
    // Clips may be destroyed when there is no back-end, and that must not start one.
    if (S().backend) S().backend->Release(serial);
}
}  // namespace audio_detail

// One-shots and the debug view ---------------------------------------------------

void AudioSource::PlayClipAtPoint(const AudioClipRef& clip, Vector3 position, float volume) {
    if (!clip) return;
    volume = Mathf::Clamp01(volume);
    audio_detail::StartVoice(clip, volume, false, position, nullptr);
    auto& log = S().oneShotLog;
    // Logged after StartVoice, because a back-end started there goes through Shutdown, which
    // clears the log.
    log.push_back({clip->name(), volume, position, Time::unscaledTime});
    if (log.size() > kOneShotLogSize) log.pop_front();
}

namespace AudioDebug {
std::vector<PlayingSound> Playing() {
    std::vector<PlayingSound> out;
    for (const AudioVoice& v : S().voices) {
        PlayingSound p;
        p.clip = v.clip->name();
        p.volume = v.source ? v.source->volume() : v.volume;
        // Worked out afresh, so it can be newer than the volume the back-end was last told.
        p.heard = Heard(v);
        p.loop = v.loop;
        p.oneShot = v.source == nullptr;
        p.paused = v.paused;
        p.position = VoicePosition(v);
        p.time = v.time;
        p.startedAt = v.startedAt;
        out.push_back(std::move(p));
    }
    return out;
}

const std::vector<OneShotRecord>& OneShots() {
    auto& s = S();
    // Copied into one shared vector, so the next call overwrites what an earlier reference shows.
    s.oneShotView.assign(s.oneShotLog.begin(), s.oneShotLog.end());
    return s.oneShotView;
}

void ClearLog() { S().oneShotLog.clear(); }
}  // namespace AudioDebug

// Listener -----------------------------------------------------------------------

AudioListener::AudioListener() { audio_detail::AddListener(this); }
// A copy is a listener of its own and must register itself; the destructor removes it by address.
AudioListener::AudioListener(const AudioListener& o) : ComponentT<AudioListener>(o) { audio_detail::AddListener(this); }
AudioListener::~AudioListener() { audio_detail::RemoveListener(this); }
void AudioListener::OnApplicationPause(bool paused) { audio_detail::SetApplicationPaused(paused); }
