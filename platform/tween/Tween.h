#pragma once
// Tweens: a value animated through a getter and a setter over a duration with an
// easing, with delay, loops and callbacks; also shake, punch, text typing, plain
// value tweens, delayed calls and sequences. One manager, Tweens(), steps them once
// a frame. Handles are ids: calls on a tween that has ended do nothing.
//
// Defaults: value tweens ease OutQuad (TweenDefaults); shake, punch, typing, delayed
// calls and sequences run Linear (their shape is their own). One loop, game time (a
// time scale of 0 stops them), start value read when the tween starts, after its delay.
//
// Callbacks may create, kill or complete any tween, their own included. Tweens made
// while the manager steps take their first step on the next frame.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/engine/Math.h"
#include "platform/tween/TweenCore.h"

struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    int shakeVibrato = 10;          // swings per second
    float shakeRandomness = 90;     // degrees a swing may turn away from straight back
    bool shakeFadeOut = true;
    int punchVibrato = 10;          // half swings per second
    float punchElasticity = 1;      // 0: never swings past the start; 1: swings back as far as out
};

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color>;
template <class T>
concept TweenVector = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3>;

// T is deduced from the end value alone, so getters and setters may be plain lambdas.
template <class T>
using TweenGetter = std::function<std::type_identity_t<T>()>;
template <class T>
using TweenSetter = std::function<void(std::type_identity_t<T>)>;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    // Options, chainable. Set them before the first step (and before adding the tween
    // to a sequence); on an ended tween they do nothing.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);  // cycles in all, -1 endless
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetRelative(bool relative = true);  // the end value is an offset from the start
    // Plays from the end value back to the current one, and jumps to the end value now,
    // so a delayed pop-in shows its from-value while it waits. Call after SetRelative.
    TweenHandle& From();
    TweenHandle& SetUpdate(bool unscaledTime);  // true: real time, runs at time scale 0
    TweenHandle& UnscaledTime() { return SetUpdate(true); }
    TweenHandle& SetTarget(const void* target);  // key for Kill/Pause/Play by target
    TweenHandle& SetId(std::string id);
    // Checked before every step; false kills the tween without OnComplete.
    TweenHandle& SetAlive(std::function<bool()> alive);
    TweenHandle& OnStart(std::function<void()> action);     // after the delay, before the first step
    TweenHandle& OnUpdate(std::function<void()> action);    // after every step
    TweenHandle& OnComplete(std::function<void()> action);  // once, at the end of the last loop

    // Complete = true first runs the tween to its end (endless ones: to the end of the
    // current cycle) and fires OnComplete. Inside a sequence a tween is only dropped.
    void Kill(bool complete = false);
    // Tweens inside a sequence follow the sequence: pause and play that instead.
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused (waiting out a delay counts as playing)
    float Elapsed() const;   // seconds played after the delay, every loop; 0 once ended
    float Duration() const;  // one cycle; 0 once ended
    uint64_t Id() const { return id_; }

protected:
    uint64_t id_ = 0;
};

// Children run on the sequence's time line; the sequence loops, pauses and dies as one.
// Build it before its first step, from tweens that have not stepped yet.
class SequenceHandle : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    SequenceHandle& Append(TweenHandle tween);  // after everything added so far
    SequenceHandle& Join(TweenHandle tween);    // at the start of the last one added
    SequenceHandle& Insert(float at, TweenHandle tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> action);
    SequenceHandle& InsertCallback(float at, std::function<void()> action);
};

class TweenManager {
public:
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Once a frame: game-time tweens advance by scaledDt, real-time ones by unscaledDt.
    void Update(float scaledDt, float unscaledDt);

    // From the getter's value (read at start) to `end`.
    template <TweenValue T>
    TweenHandle To(TweenGetter<T> get, TweenSetter<T> set, T end, float duration);
    // From `from` to `to`, handing each value to `onValue` (counters, bars, volumes).
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Random jolts around the start value that die down (fadeOut) and end back at the start.
    // A float shakes like the z of a vector (rotations).
    template <TweenVector T>
    TweenHandle Shake(TweenGetter<T> get, TweenSetter<T> set, float duration, T strength,
                      int vibrato = TweenDefaults{}.shakeVibrato, float randomness = TweenDefaults{}.shakeRandomness,
                      bool fadeOut = TweenDefaults{}.shakeFadeOut);
    // Out to start + punch, then swinging back and forth ever less, ending at the start.
    template <TweenVector T>
    TweenHandle Punch(TweenGetter<T> get, TweenSetter<T> set, T punch, float duration,
                      int vibrato = TweenDefaults{}.punchVibrato, float elasticity = TweenDefaults{}.punchElasticity);
    // Reveals `text` one code point at a time; the setter gets the shown prefix when it grows.
    TweenHandle Typing(std::function<void(const std::string&)> set, std::string text, float duration);
    TweenHandle DelayedCall(float seconds, std::function<void()> action);
    SequenceHandle Sequence();

    // By target or id: tweens at the top level (a sequence, not its children). Return how many.
    int Kill(const void* target, bool complete = false);
    int Pause(const void* target);
    int Play(const void* target);
    int KillById(std::string_view id, bool complete = false);
    int PauseById(std::string_view id);
    int PlayById(std::string_view id);
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);
    size_t ActiveCount() const { return live_; }  // a sequence counts once
    // Drops every tween at once, without callbacks (tests, shutdown). From inside a
    // callback it only kills them (and logs), since the running one must stay alive.
    void Clear();

    // For handles and tween kinds.
    tween_detail::Core* Find(uint64_t id) const;
    TweenHandle Add(std::unique_ptr<tween_detail::Core> tween);
    bool AddToSequence(uint64_t sequence, double at, uint64_t child);

private:
    friend TweenManager& Tweens();
    friend class TweenHandle;
    TweenManager() = default;
    void Kill(tween_detail::Core& tween, bool complete);
    void Retire(tween_detail::Core& tween);
    template <class Match, class Act>
    int ForTopLevel(Match&& match, Act&& act);

    std::vector<std::unique_ptr<tween_detail::Core>> active_;  // top level, in creation order
    std::unordered_map<uint64_t, tween_detail::Core*> byId_;  // every live tween, children too
    uint64_t nextId_ = 1;
    size_t live_ = 0;
    bool dirty_ = false;  // killed entries in active_ wait to be dropped
    int busy_ = 0;        // inside Update or a completing Kill: nothing may be freed
};

TweenManager& Tweens();
