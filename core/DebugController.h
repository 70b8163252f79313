#pragma once
// A frames-per-second counter in a label that survives scene loads: frames are counted
// in one-second windows of real time and the label shows the last window's count,
// "FPS:" and two decimals, refreshed every half second.
#include <string>

#include "platform/engine/Object.h"

class UIText;

struct DebugControllerDefaults {
    float refreshSeconds = 0.5f;
};

class DebugController : public ComponentT<DebugController> {
public:
    static inline DebugController* Instance = nullptr;  // the first one; later copies remove themselves

    Handle<UIText> textDebug;
    float timeleft = 0;  // seconds left in the current window
    float fps = 0;       // frames counted in the last window
    int frames = 0;      // frames counted in the current window

    ~DebugController() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowFPS();
    static std::string FpsText(float fps);

private:
    void ScheduleShow();
};
