#pragma once
// The root of a UI tree. Lays its children out on a reference resolution scaled
// to the screen: matchWidthOrHeight 0 keeps the reference width, 1 the reference
// height, and values between blend the two (in log space, so 0.5 on a screen twice
// as wide and as high as the reference scales by 2). Canvases draw in sortOrder,
// higher on top; equal orders draw in the order they were shown.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class Canvas : public ComponentT<Canvas> {
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 1;  // a landscape game: keep the height, widen on 21:9
    int sortOrder = 0;

    // Canvas units -> screen pixels on a screen of this size.
    float ScaleFor(int widthPx, int heightPx) const;
    void ReadFields(const nlohmann::json& j) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shown canvases that are not inside another canvas, bottom first.
    static std::vector<Canvas*> DrawOrder();

private:
    Transient<unsigned long long> shownSeq_;
};
