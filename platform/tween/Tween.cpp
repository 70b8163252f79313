/*
 * Moves tweens along their time lines and manages the list that owns them. Update adds the frame's
 * time to a tween's own time and hands the sum to Goto, which works out delay, cycle and eased
 * progress afresh from it, applies the value and fires the callbacks. Ending a tween only marks it
 * killed and takes it out of the id map; the object stays in the list until a later sweep or
 * Clear, because its own callback may still be running. Handles hold just an id and look it up
 * when used, so a stale one finds nothing.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

using tween_detail::Core;

namespace tween_detail {

// A negative duration becomes 0, which Goto finishes in a single step.
Core::Core(float duration_, Ease ease_) : duration(std::max(0.0f, duration_)), ease(ease_) {}

// `t` is absolute time with the delay included, not a step. Each callback may kill this tween, so
// `killed` is tested after it, before anything more is applied or fired.
void Core::Goto(double t) {
    time = t;
    if (!started) {
        if (t < delay) return;
        started = true;
        // `begun` is kept apart from `started`, so a tween that has already begun skips Begin here
        // but still fires onStart.
        if (!begun) {
            begun = true;
            Begin();
        }
        if (onStart) {
            onStart();
            if (killed) return;
        }
    }
    const double pos = std::max(0.0, t - delay);
    int cycle;
    double u;
    bool done = false;
    // With duration 2 and loops 3 the end is at pos 6, shown as cycle 2 at u = 1. A zero duration
    // finishes here even when endless, which also keeps it away from the divisions below.
    if (duration <= 0 || (loops >= 0 && pos >= duration * loops)) {
        done = loops >= 0 || duration <= 0;
        cycle = std::max(0, loops - 1);
        u = 1;
    } else {
        cycle = static_cast<int>(std::floor(pos / duration));
        u = (pos - cycle * double(duration)) / duration;
        // With duration 2, pos 4 gives cycle 2 at u = 0 and is turned into cycle 1 at u = 1.
        if (u == 0 && cycle > 0) {
            // A step landing on a cycle's end shows that end, not the next cycle's start.
            --cycle;
            u = 1;
        }
    }
    // Odd cycles run backwards along the same curve, so a Yoyo tween with 2 loops ends at its
    // start value.
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) u = 1 - u;
    Apply(cycle, Easing::Evaluate(ease, static_cast<float>(u)));
    if (killed) return;
    if (onUpdate) {
        onUpdate();
        if (killed) return;
    }
    if (done && !completed) {
        // Set before the callback, so a Complete called from inside it returns at once and
        // onComplete cannot fire twice.
        completed = true;
        if (onComplete) onComplete();
    }
}

void Core::Complete() {
    if (completed || killed) return;
    if (loops < 0) {
        const double pos = std::max(0.0, time - delay);
        // Makes the current cycle the last one: with duration 2 and pos 5, loops becomes 3. A
        // tween still in its delay has pos 0 and gets one loop.
        loops = duration > 0 ? static_cast<int>(std::floor(pos / duration)) + 1 : 1;
    }
    Goto(TotalDuration());
}

}  // namespace tween_detail

// ---- manager -------------------------------------------------------------

TweenManager& Tweens() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // New tweens are appended; stepping only the ones there at the start defers them a frame.
    const size_t count = active_.size();
    // A counter rather than a flag, because a callback can start a completing Kill inside this
    // loop. Entries are neither erased nor cleared while it is above zero.
    ++busy_;
    for (size_t i = 0; i < count; ++i) {
        // Looked up by index each time, since a callback that adds a tween may reallocate the
        // vector. The Core itself is on the heap and does not move.
        Core* t = active_[i].get();
        if (!t || t->killed || t->paused) continue;
        const float dt = t->unscaled ? unscaledDt : scaledDt;
        if (!(dt > 0)) continue;
        // Asked before Goto, so the setter is not run for an owner that is gone.
        if (t->alive && !t->alive()) {
            Retire(*t);
            continue;
        }
        t->Goto(t->time + dt);
        if (t->completed && !t->killed) Retire(*t);
    }
    --busy_;
    // Only the outermost call sweeps; by then no callback of a listed tween is on the stack.
    if (dirty_ && busy_ == 0) {
        std::erase_if(active_, [](const std::unique_ptr<Core>& t) { return !t || t->killed; });
        dirty_ = false;
    }
}

// Ids start at 1, so the 0 of a default handle finds nothing.
Core* TweenManager::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->killed ? it->second : nullptr;
}

TweenHandle TweenManager::Add(std::unique_ptr<Core> tween) {
    tween->id = nextId_++;
    byId_[tween->id] = tween.get();
    ++live_;
    active_.push_back(std::move(tween));
    return TweenHandle(active_.back()->id);
}

void TweenManager::Retire(Core& tween) {
    // Counts a top-level tween down once, however often it is retired. A child left the count when
    // it joined its sequence, and its memory stays with that sequence.
    if (!tween.killed && !tween.parent) {
        --live_;
        dirty_ = true;
    }
    tween.killed = true;
    byId_.erase(tween.id);
    // Children are retired too, so handles to them go dead with the sequence.
    if (auto* seq = tween.AsSequence()) seq->ForEachChild([this](Core& c) { Retire(c); });
}

// Moves ownership of a child from the top-level list to the sequence. Both must be live and
// unstarted; on a problem it logs, returns false and leaves the child where it was.
bool TweenManager::AddToSequence(uint64_t sequenceId, double at, uint64_t childId) {
    Core* seqCore = Find(sequenceId);
    auto* seq = seqCore ? seqCore->AsSequence() : nullptr;
    Core* child = Find(childId);
    const char* problem = nullptr;
    if (!seq) problem = "the sequence has ended";
    else if (seq->begun) problem = "the sequence has already started";
    else if (!child) problem = "the tween has ended";
    else if (child->parent) problem = "the tween is already in a sequence";
    else if (child->begun || child->time > 0) problem = "the tween has already started";
    else
        for (Core* p = seq; p; p = p->parent)
            if (p == child) problem = "a sequence cannot contain itself";
    if (problem) {
        Log::Error(std::string("Tween sequence: cannot add tween ") + std::to_string(childId) + ": " + problem);
        return false;
    }
    if (child->loops < 0) {
        Log::Error("Tween sequence: endless tween " + std::to_string(childId) + " plays one loop in a sequence");
        child->loops = 1;
    }
    // The child has no parent, so it is still in active_ and the search finds it.
    auto it = std::find_if(active_.begin(), active_.end(),
                           [child](const std::unique_ptr<Core>& t) { return t.get() == child; });
    std::unique_ptr<Core> owned = std::move(*it);  // leaves a hole, skipped and dropped by Update
    dirty_ = true;
    --live_;
    child->parent = seq;
    seq->Insert(at, std::move(owned));
    return true;
}

// Each id is looked up again before acting, so a tween killed by an earlier callback is skipped
// and not counted.
template <class Match, class Act>
int TweenManager::ForTopLevel(Match&& match, Act&& act) {
    // Collect first: acting (completing) may run callbacks that add tweens.
    std::vector<uint64_t> ids;
    for (auto& t : active_)
        if (t && !t->killed && match(*t)) ids.push_back(t->id);
    int n = 0;
    for (uint64_t id : ids)
        if (Core* t = Find(id)) {
            act(*t);
            ++n;
        }
    return n;
}

void TweenManager::Kill(Core& t, bool complete) {
    // A dead owner must not be written to, not even to finish.
    if (complete && !t.parent && (!t.alive || t.alive())) {
        // Keeps a Clear called from the completion callbacks from freeing `t` while it still runs.
        ++busy_;
        t.Complete();
        --busy_;
    }
    // Harmless if a callback has already killed the tween, as Retire counts it down only once.
    Retire(t);
}

int TweenManager::Kill(const void* target, bool complete) {
    // Targets are compared by address and not dereferenced, so the object may already be gone.
    return ForTopLevel([target](const Core& t) { return t.target == target; },
                       [this, complete](Core& t) { Kill(t, complete); });
}
int TweenManager::Pause(const void* target) {
    return ForTopLevel([target](const Core& t) { return t.target == target; }, [](Core& t) { t.paused = true; });
}
int TweenManager::Play(const void* target) {
    return ForTopLevel([target](const Core& t) { return t.target == target; }, [](Core& t) { t.paused = false; });
}
int TweenManager::KillById(std::string_view id, bool complete) {
    return ForTopLevel([id](const Core& t) { return t.userId == id; },
                       [this, complete](Core& t) { Kill(t, complete); });
}
int TweenManager::PauseById(std::string_view id) {
    return ForTopLevel([id](const Core& t) { return t.userId == id; }, [](Core& t) { t.paused = true; });
}
int TweenManager::PlayById(std::string_view id) {
    return ForTopLevel([id](const Core& t) { return t.userId == id; }, [](Core& t) { t.paused = false; });
}
bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(active_.begin(), active_.end(),
                       [target](const std::unique_ptr<Core>& t) { return t && !t->killed && t->target == target; });
}
// Tweens that completion callbacks add during this call survive it, because the ids are collected
// first.
void TweenManager::KillAll(bool complete) {
    ForTopLevel([](const Core&) { return true; }, [this, complete](Core& t) { Kill(t, complete); });
}

void TweenManager::Clear() {
    if (busy_ > 0) {
        // Called from a callback: the running tween must outlive it, so only kill.
        Log::Error("Tweens: Clear called from a tween callback; killing instead");
        KillAll();
        return;
    }
    // The id map holds raw pointers into this list, so both are emptied together. nextId_ runs on,
    // which keeps old handles from matching new tweens.
    active_.clear();
    byId_.clear();
    live_ = 0;
    dirty_ = false;
}

// ---- handles -------------------------------------------------------------

namespace {
template <class F>
void With(uint64_t id, F&& f) {
    if (Core* t = Tweens().Find(id)) f(*t);
}
}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    With(id_, [&](Core& t) { t.delay = std::max(0.0f, seconds); });
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    With(id_, [&](Core& t) {
        // Any negative count means endless, and 0 is raised to 1.
        t.loops = count < 0 ? -1 : std::max(1, count);
        t.loopType = type;
    });
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    With(id_, [&](Core& t) { t.ease = ease; });
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    With(id_, [&](Core& t) { t.relative = relative; });
    return *this;
}
TweenHandle& TweenHandle::From() {
    With(id_, [](Core& t) { t.MakeFrom(); });
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    With(id_, [&](Core& t) { t.unscaled = unscaledTime; });
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* target) {
    With(id_, [&](Core& t) { t.target = target; });
    return *this;
}
TweenHandle& TweenHandle::SetId(std::string id) {
    With(id_, [&](Core& t) { t.userId = std::move(id); });
    return *this;
}
TweenHandle& TweenHandle::SetAlive(std::function<bool()> alive) {
    With(id_, [&](Core& t) { t.alive = std::move(alive); });
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> action) {
    With(id_, [&](Core& t) { t.onStart = std::move(action); });
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> action) {
    With(id_, [&](Core& t) { t.onUpdate = std::move(action); });
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    With(id_, [&](Core& t) { t.onComplete = std::move(action); });
    return *this;
}

void TweenHandle::Kill(bool complete) {
    With(id_, [&](Core& t) { Tweens().Kill(t, complete); });
}
void TweenHandle::Pause() {
    With(id_, [](Core& t) { t.paused = true; });
}
void TweenHandle::Play() {
    With(id_, [](Core& t) { t.paused = false; });
}
bool TweenHandle::IsActive() const { return Tweens().Find(id_) != nullptr; }
// Climbs from a child towards the top and stops at the first paused tween, so a child counts as
// playing only if no sequence around it is paused.
bool TweenHandle::IsPlaying() const {
    const Core* t = Tweens().Find(id_);
    while (t && !t->paused && t->parent) t = t->parent;
    return t && !t->paused;
}
float TweenHandle::Elapsed() const {
    const Core* t = Tweens().Find(id_);
    // Time is still below the delay while waiting, hence the floor at 0.
    return t ? static_cast<float>(std::max(0.0, t->time - t->delay)) : 0.0f;
}
float TweenHandle::Duration() const {
    const Core* t = Tweens().Find(id_);
    return t ? t->duration : 0.0f;
}

namespace {
tween_detail::Sequence* FindSequence(uint64_t id) {
    Core* t = Tweens().Find(id);
    return t ? t->AsSequence() : nullptr;
}
}  // namespace

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    // The sequence's current duration is the insertion point: after 2 seconds of content the next
    // tween starts at 2.
    if (auto* seq = FindSequence(id_)) Tweens().AddToSequence(id_, seq->duration, tween.Id());
    return *this;
}
SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    if (auto* seq = FindSequence(id_)) Tweens().AddToSequence(id_, seq->lastAt, tween.Id());
    return *this;
}
SequenceHandle& SequenceHandle::Insert(float at, TweenHandle tween) {
    Tweens().AddToSequence(id_, std::max(0.0f, at), tween.Id());
    return *this;
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // Refused once begun, because Goto derives cycle and progress from the duration and a change
    // would make a running sequence jump.
    if (auto* seq = FindSequence(id_); seq && !seq->begun) seq->duration += std::max(0.0f, seconds);
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> action) {
    if (auto* seq = FindSequence(id_)) InsertCallback(seq->duration, std::move(action));
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> action) {
    // The check comes first so that an ended sequence does not leave the delayed call behind as a
    // tween of its own.
    if (FindSequence(id_)) Insert(at, Tweens().DelayedCall(0, std::move(action)));
    return *this;
}
