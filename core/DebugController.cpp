/*
 * Counts frames in Update and writes the last finished count to a label from a separate real-time
 * timer chain. The two sides share only fps, so the label can show the same window twice.
 */
#include "core/DebugController.h"

#include <cstdio>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timers.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(DebugController);

DebugController::~DebugController() {
    // A copy that removes itself must not clear the pointer to the first counter.
    if (Instance == this) Instance = nullptr;
}

void DebugController::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!gameObject()->parent()) SceneManager::DontDestroyOnLoad(gameObject());
    // A label that is already wired wins over the search among the children.
    if (!textDebug) textDebug = GetComponentInChildren<UIText>(true);
}

void DebugController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DebugController::Start() { ScheduleShow(); }

void DebugController::ScheduleShow() {
    // Real time, so the counter goes on while the game is paused.
    DelayAction(DebugControllerDefaults{}.refreshSeconds, [this] {
        ShowFPS();
        ScheduleShow();
    }, TimeKind::Real);
}

void DebugController::Update() {
    frames += 1;
    timeleft -= Time::unscaledDeltaTime;
    if (timeleft <= Timers::kDueSlack) {  // sixty float frames of 1/60 s make a whole second
        // timeleft starts at 0, so the very first frame closes a window with a count of 1.
        fps = static_cast<float>(frames);
        frames = 0;
        timeleft = 1;
    }
}

void DebugController::ShowFPS() {
    if (UIText* label = textDebug.Get()) label->SetText(FpsText(fps));
}

std::string DebugController::FpsText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "FPS:%.2f", value);
    return buf;
}
