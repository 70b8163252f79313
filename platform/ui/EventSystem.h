#pragma once
// Routes pointers to widgets. A pointer goes down on the topmost raycast target
// under it (later siblings above earlier ones, canvases by sort order); the nearest
// object at or above that target with a PointerHandler takes the press, and every
// later event of that pointer (up, click, drags, exit) goes to it. A target with no
// handler above it swallows the press. A press that hits no widget at all goes to the
// play area handler, which game code installs (the run's touch input).
//
// Positions are screen pixels from the lower-left corner, y up (Screen's size, as
// the app loop's input has them). Each pointer id is tracked apart.
#include "platform/engine/Math.h"

class Component;
class PointerHandler;
struct PointerEvent;

struct EventSystemDefaults {
    static constexpr float dragThreshold = 10;  // pixels a press moves before it is a drag
};

class EventSystem {
public:
    static void PointerDown(int pointerId, Vector2 screenPx);
    static void PointerMove(int pointerId, Vector2 screenPx);
    static void PointerUp(int pointerId, Vector2 screenPx);
    // The pointer is lost (focus gone, app paused): released without a click.
    static void PointerCancel(int pointerId);
    static void CancelAll();
    static bool IsPointerDown(int pointerId);

    // Takes the events of presses that hit no widget. `handler` must also be a
    // PointerHandler; it is dropped by itself once its object is gone. Null clears it.
    static void SetPlayArea(Component* handler);
    static Component* PlayArea();

    // A pointer event of the app loop (Input.h): down, move or up.
    static void Feed(const PointerEvent& event);

    static float dragThreshold;
    // Forget every pointer and the play area (tests, scene teardown).
    static void Reset();
};
