#pragma once
// Drifts its picture left at `scrollSpeed` units a second of game time and starts over from
// its starting place after one picture width, so two copies side by side make an endless
// strip (z is kept at 0).
//
// Data: {"type": "BackgroundMoveScript", "scrollSpeed": 1}
#include "platform/engine/Object.h"

struct BackgroundMoveScriptDefaults {
    float scrollSpeed = 1;
};

class BackgroundMoveScript : public ComponentT<BackgroundMoveScript> {
public:
    float scrollSpeed = BackgroundMoveScriptDefaults{}.scrollSpeed;
    float scrollOffset = 0;  // the length of one round: the sprite's width
    Vector2 startPos;
    float newPos = 0;

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    Transient<float> startTime_;
};
