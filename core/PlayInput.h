#pragma once
// Keys for the play scene, through the same handlers a finger reaches (the mouse and
// touches come through the event system's play area): Space or Up press and hold until
// the key is let go; Down and Right make a whole swipe a pixel past the swipe threshold,
// press first, so the swipe cancels its own jump. While enabled it is the platform's
// input sink; it feeds the InputManager on its object.
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class InputManager;

class PlayInput : public ComponentT<PlayInput>, public InputSink {
public:
    Handle<InputManager> target;  // the InputManager on this object unless set

    PlayInput() = default;
    PlayInput(const PlayInput& o) : ComponentT<PlayInput>(o), InputSink(), target(o.target) {}
    ~PlayInput() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(target); }

    void OnKey(const KeyEvent& event) override;

    // A whole swipe in `direction` (unit), from the middle of the screen.
    void Swipe(Vector2 direction);

private:
    Transient<bool> keyHeld_;
};
