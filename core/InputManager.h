#pragma once
// Turns the play area's pointer events into the hero's moves: a press jumps after a short
// delay (so a swipe that starts with it does not also jump), holding glides, a swipe down
// drops or rolls, a swipe right surfs, and on the flying carpet the finger steers. Sits on
// the hero's object and, while enabled, is the event system's play area: it gets every
// press that no widget takes. Positions are screen pixels, y up.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIPointer.h"

class PlayerController;

struct InputManagerDefaults {
    float dragSensitivity = 70;  // pixels, until Start measures the screen
    double screenShare = 0.15;   // the swipe threshold as a share of the screen height
    float jumpDelay = 0.025f;    // seconds between a press and its jump
};

class InputManager : public ComponentT<InputManager>, public PointerHandler {
public:
    Handle<PlayerController> player;
    float dragSensitivity = InputManagerDefaults{}.dragSensitivity;
    Vector2 firstDrag;
    bool isPointerClick = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // the hold: a glide every frame
    void RemapReferences(const ReferenceMap& map) override { map.Remap(player); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    bool IsJumpPending() const { return waitJump->IsPending(); }

private:
    Transient<TimerHandle> waitJump;
};
