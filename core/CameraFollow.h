#pragma once
// Keeps the camera `offset.x` ahead of the hero on every physics step and, once the
// level's finish is reached, slides it to the end piece. Each step is one critically
// damped move from rest, so it closes a fixed share of the gap; y and z stay put.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

struct CameraFollowDefaults {
    Vector2 offset{5, 0};
    float followTime = 0.05f;  // smoothing time behind the hero
    float endTime = 0.1f;      // smoothing time of the slide to the end piece
};

class CameraFollow : public ComponentT<CameraFollow> {
public:
    Vector2 offset = CameraFollowDefaults{}.offset;

    void FixedUpdate() override;
    void ReadFields(const nlohmann::json& fields) override;
};
