#pragma once
// The frame loop: fixed physics steps from an accumulator, then Update, timed
// routines, tweens, LateUpdate, and the end-of-frame flush of destroys and scene loads.
#include <functional>
#include <vector>

class Component;
class GameObject;

// Engine subsystems (physics, rendering, audio, tweens) plug in here.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}        // after every component's FixedUpdate
    virtual void AfterUpdate() {}                   // after Update and timed routines
    virtual void EndOfFrame() {}                    // after LateUpdate, before destroys are flushed
    virtual void OnSceneUnloaded() {}
};

class Engine {
public:
    // One frame of `realDt` seconds.
    static void Frame(float realDt);
    static void AddSystem(EngineSystem* s);
    static void RemoveSystem(EngineSystem* s);

    static void SetApplicationPaused(bool paused);  // OnApplicationPause to every live component
    static void Quit();                             // OnApplicationQuit to every live component, then quit request
    static bool QuitRequested();
    static void ClearQuitRequest();

    static int targetFrameRate;                     // 60 unless the game sets it
    static bool vSync;                              // a window waits for the display's refresh

    // Tear down every scene and reset the clock (tests, shutdown).
    static void Reset();

    // Internal: lifecycle bookkeeping used by GameObject and Component.
    static void Wake(Component* c);                 // Awake, once, and join the update list
    static void Activate(GameObject* obj);          // Awake/OnEnable for a newly active subtree
    static void Deactivate(GameObject* obj);        // OnDisable for a newly inactive subtree
    static void ComponentEnabled(Component* c);
    static void ComponentDisabled(Component* c);
    static void QueueDestroy(GameObject* obj);
    static void QueueDestroy(Component* c);
    static void FlushDestroyed();
};
