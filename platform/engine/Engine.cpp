/*
 * Wakes and enables components, drives them through each frame, and destroys what was queued.
 * Woken components join one live list, which Frame walks in a fixed order: Start, fixed steps,
 * Update, timers and tweens, LateUpdate, then destruction and scene changes. Destroying only marks
 * and queues; FlushDestroyed later runs the hooks and frees the memory, which Frame leaves until
 * its passes are over. Time's fields are set at the start of a frame, and deltaTime changes for
 * the length of the fixed steps.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timers.h"
#include "platform/tween/Tween.h"

float Time::timeScale = 1;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::time = 0;
float Time::unscaledTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.0f / 3.0f;
int Time::maxFixedStepsPerFrame = 8;
long long Time::frameCount = 0;
bool Time::inFixedStep = false;

// Repeats the starting values of the definitions above, so a new default has to be entered in both
// places.
void Time::Reset() {
    timeScale = 1;
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    maxFixedStepsPerFrame = 8;
    frameCount = 0;
    inFixedStep = false;
    Input::ForgetBackKey();
}

int Engine::targetFrameRate = 60;
bool Engine::vSync = true;

namespace {
struct EngineState {
    std::vector<Component*> live;  // awake components, in waking order
    std::vector<EngineSystem*> systems;
    // Ids rather than pointers: an entry whose object is already gone at the flush is not found
    // and is skipped.
    std::vector<ObjectId> destroyObjects;
    std::vector<ObjectId> destroyComponents;
    float accumulator = 0;
    bool quitRequested = false;
};
EngineState& E() {
    static EngineState e;
    return e;
}

bool Runs(const Component* c) { return c && c->IsStarted() && c->isActiveAndEnabled(); }

// Walks by index because a hook may wake components and make the vector reallocate. Nothing may
// shrink the list during a pass, since n is fixed at its start, so FlushDestroyed must not run
// inside one.
template <class Fn>
void ForEachLive(Fn fn) {
    auto& live = E().live;
    const size_t n = live.size();  // components woken during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (Runs(c)) fn(c);
    }
}
}  // namespace

// Lifecycle ------------------------------------------------------------------

void Engine::Wake(Component* c) {
    if (c->awoken_) return;
    // Set before Awake runs, so a nested Activate from inside Awake does not wake the component
    // twice.
    c->awoken_ = true;
    E().live.push_back(c);
    c->Awake();
}

// Goes parent first, and each component gets Awake and OnEnable before the next one is looked at.
// Does nothing while an ancestor is hidden or the scene is not loaded, so it has to be called
// again once that changes.
void Engine::Activate(GameObject* obj) {
    if (!obj || !obj->activeInHierarchy() || obj->destroyPending_) return;
    Scene* s = obj->scene();
    if (!s || !s->isLoaded()) return;
    // Components may be added while waking: index, don't iterate.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->awoken_) {
            Wake(c);
            // Awake may have hidden its own object; going on would enable components of an object
            // that is no longer active.
            if (!obj->activeInHierarchy()) return;
        }
        c->OnHierarchyActiveChanged();
        // liveEnabled_ remembers that OnEnable was called, so it is not repeated and each
        // OnDisable answers one OnEnable.
        if (c->enabled_ && !c->liveEnabled_ && !c->destroyPending_) {
            c->liveEnabled_ = true;
            c->OnEnable();
            if (!obj->activeInHierarchy()) return;
        }
    }
    for (size_t i = 0; i < obj->children_.size(); ++i) {
        GameObject* ch = obj->children_[i].get();
        if (ch->activeSelf_) Activate(ch);
    }
}

// The counterpart of Activate, which does not check that the object is really hidden. Components
// never woken are passed over, and so are children switched off themselves, with all below them.
void Engine::Deactivate(GameObject* obj) {
    if (!obj) return;
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (!c->awoken_) continue;
        // Hiding an object ends the routines its components were running.
        Timers::CancelOwnedBy(c);
        c->OnHierarchyActiveChanged();
        if (c->liveEnabled_) {
            c->liveEnabled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < obj->children_.size(); ++i) {
        GameObject* ch = obj->children_[i].get();
        if (ch->activeSelf_) Deactivate(ch);
    }
}

void Engine::ComponentEnabled(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        E().live.push_back(c);
    }
    if (!c->liveEnabled_ && c->enabled_ && !c->destroyPending_) {
        c->liveEnabled_ = true;
        c->OnEnable();
    }
}

// Unlike Deactivate, this does not cancel the component's timers: switching off a component alone
// leaves them to run.
void Engine::ComponentDisabled(Component* c) {
    if (c->liveEnabled_) {
        c->liveEnabled_ = false;
        c->OnDisable();
    }
}

void Engine::QueueDestroy(GameObject* obj) {
    if (obj->destroyPending_) return;
    struct Marker {
        static void Mark(GameObject* g) {
            g->destroyPending_ = true;
            for (auto& c : g->components_) c->destroyPending_ = true;
            for (auto& ch : g->children_) Mark(ch.get());
        }
    };
    // OnDisable and OnDestroy run at the flush; until then the object just stops acting.
    E().destroyObjects.push_back(obj->Id());
    // Marks the whole subtree, so a later QueueDestroy on a child or one of its components returns
    // at once, and Activate refuses them.
    Marker::Mark(obj);
}

void Engine::QueueDestroy(Component* c) {
    if (c->destroyPending_) return;
    E().destroyComponents.push_back(c->Id());
    c->destroyPending_ = true;
}

void Engine::FlushDestroyed() {
    auto& e = E();
    // The hooks below may queue more destruction. Swapping the queues out first sends such
    // requests to another round of this loop, so both queues are empty on return.
    while (!e.destroyObjects.empty() || !e.destroyComponents.empty()) {
        std::vector<ObjectId> objs;
        std::vector<ObjectId> comps;
        objs.swap(e.destroyObjects);
        comps.swap(e.destroyComponents);

        // OnDisable then OnDestroy, children before their parents.
        struct Retire {
            static void Tree(GameObject* g) {
                for (auto& ch : g->children_) Tree(ch.get());
                for (auto& c : g->components_) One(c.get());
            }
            static void One(Component* c) {
                // A component can be reached through its own id and again through its object's;
                // this flag lets its hooks run once.
                if (c->destroyed_) return;
                Timers::CancelOwnedBy(c);
                if (c->liveEnabled_) {
                    c->liveEnabled_ = false;
                    c->OnDisable();
                }
                // A component that was never woken gets no OnDestroy, since it had no Awake to
                // undo.
                if (c->awoken_) c->OnDestroy();
                c->destroyed_ = true;
            }
        };
        std::vector<GameObject*> deadObjects;
        for (ObjectId id : objs)
            if (auto* g = static_cast<GameObject*>(Object::FindById(id))) {
                Retire::Tree(g);
                deadObjects.push_back(g);
            }
        std::vector<Component*> deadComponents;
        for (ObjectId id : comps)
            if (auto* c = static_cast<Component*>(Object::FindById(id))) {
                Retire::One(c);
                deadComponents.push_back(c);
            }
        // Drop them from the update list before the memory goes.
        std::erase_if(e.live, [](Component* c) { return c->destroyed_; });
        // Single components go before whole objects, while the owner whose list is edited still
        // exists.
        for (Component* c : deadComponents) {
            if (!Object::FindById(c->Id())) continue;  // went with its object
            GameObject* owner = c->owner_;
            auto& list = owner->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
        }
        for (GameObject* g : deadObjects) {
            if (!Object::FindById(g->Id())) continue;  // already went with its parent
            if (g->parent_) {
                g->parent_->DetachChild(g);  // the returned owner deletes it here
            } else if (Scene* s = g->scene_) {
                auto& roots = s->roots_;
                for (auto it = roots.begin(); it != roots.end(); ++it)
                    if (it->get() == g) {
                        roots.erase(it);
                        break;
                    }
            }
        }
    }
}

// Frame loop -------------------------------------------------------------------

void Engine::AddSystem(EngineSystem* s) {
    // Adding a system twice has no effect. The pointer is not owned, so a system must be removed
    // before it dies.
    if (std::find(E().systems.begin(), E().systems.end(), s) == E().systems.end()) E().systems.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) { std::erase(E().systems, s); }

void Engine::Frame(float realDt) {
    auto& e = E();
    ++Time::frameCount;
    realDt = std::max(0.0f, realDt);
    Time::unscaledDeltaTime = realDt;
    Time::unscaledTime += realDt;
    // The cap comes before the scale: a 0.5 s hitch at timeScale 2 gives 1/3 * 2 = 0.67 s, while
    // the unscaled times take the full 0.5. A negative scale counts as 0.
    const float dt = std::min(realDt, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime = dt;
    Time::time += dt;

    // Start runs once, before a component's first step or update.
    {
        auto& live = e.live;
        // Components woken by a Start wait until the next frame for their own, and Runs keeps them
        // out of the passes until then.
        const size_t n = live.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = live[i];
            if (!c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                c->Start();
            }
        }
    }

    e.accumulator += dt;
    int steps = 0;
    const float step = Time::fixedDeltaTime;
    // Whole steps are taken from the saved time and the rest is carried over. At 60 frames a
    // second and a 0.02 s step, the first frame has 0.0167 and takes none; the second has 0.0333,
    // takes one and keeps 0.0133. The small tolerance stops rounding from delaying a step that is
    // due.
    while (e.accumulator >= step - 1e-6f && steps < Time::maxFixedStepsPerFrame) {
        Time::inFixedStep = true;
        Time::deltaTime = step;
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->FixedStep(step);
        Time::inFixedStep = false;
        e.accumulator -= step;
        ++steps;
    }
    // Drops the backlog after a long frame so that it cannot grow. A frame of 1/3 s takes 8 steps,
    // 0.16 s, and of the 0.173 s left only 0.02 is kept.
    if (steps == Time::maxFixedStepsPerFrame) e.accumulator = std::min(e.accumulator, step);
    // Puts back the frame's own duration, which the fixed steps had replaced.
    Time::deltaTime = dt;

    ForEachLive([](Component* c) { c->Update(); });
    // Timers and tweens move between Update and LateUpdate, so LateUpdate sees the positions they
    // set this frame.
    Timers::Tick();
    Tweens().Update(Time::deltaTime, Time::unscaledDeltaTime);
    for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->AfterUpdate();
    ForEachLive([](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < e.systems.size(); ++i) e.systems[i]->EndOfFrame();

    FlushDestroyed();
    SceneManager::ProcessPending();
}

// The size is read anew each time, so components woken by a hook are told as well. Start need not
// have run yet.
void Engine::SetApplicationPaused(bool paused) {
    auto& live = E().live;
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i]->isActiveAndEnabled()) live[i]->OnApplicationPause(paused);
}

// Runs the hooks, then only raises a flag; App::Run sees it after the frame and leaves its loop.
// It checks the flag before calling Quit itself, so a quit already asked for does not run the
// hooks again.
void Engine::Quit() {
    auto& live = E().live;
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i]->isActiveAndEnabled()) live[i]->OnApplicationQuit();
    E().quitRequested = true;
}

bool Engine::QuitRequested() { return E().quitRequested; }
void Engine::ClearQuitRequest() { E().quitRequested = false; }

void Engine::Reset() {
    // Scenes go first, so timers or tweens started by their closing hooks are cleared too.
    // Registered systems, targetFrameRate and vSync are kept.
    SceneManager::UnloadAll();
    Timers::Clear();
    Tweens().Clear();
    E().accumulator = 0;
    E().quitRequested = false;
    Time::Reset();
}
