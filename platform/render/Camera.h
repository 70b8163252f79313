#pragma once
// The orthographic 2D camera. It shows `orthographicSize` world units above and below
// its position; the width follows the screen's aspect. Screen points are pixels with
// (0, 0) at the bottom-left corner and y up. Its rotation and scale are ignored.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Camera : public ComponentT<Camera> {
public:
    float orthographicSize = 5;                       // half-height, world units
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1};  // what shows where nothing is drawn

    // The camera tagged "MainCamera", else the first live camera; null when there is none.
    static Camera* main();

    float aspect() const;          // screen width / height
    float pixelsPerUnit() const;   // screen pixels per world unit
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: the camera's z plus screen.z
    Vector3 WorldToScreenPoint(Vector3 world) const;   // z: the distance in front of the camera
    Vector2 ScreenToWorldPoint(Vector2 screen) const { return ScreenToWorldPoint(Vector3{screen}).xy(); }
    Vector2 WorldToScreenPoint(Vector2 world) const { return WorldToScreenPoint(Vector3{world}).xy(); }
    // World (y up) to render-target pixels (y down, origin top-left).
    Affine2D WorldToPixel() const;

    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& j) override;
    ~Camera() override;
};
