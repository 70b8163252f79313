#pragma once
// Base of everything a canvas draws (images, labels). A graphic that is a raycast
// target catches pointers inside its rectangle, even where it is transparent, so a
// popup's backdrop keeps touches from the game behind it.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct UIDrawContext;

// Where a graphic is drawn, as laid out this frame.
struct UIGeometry {
    Rect local;            // canvas units, relative to the pivot
    Affine2D toScreen;     // local -> screen pixels, y up
    float alpha = 1;       // product of the UIGroup alphas above
    float canvasScale = 1; // canvas units -> pixels, for crisp text and art
};

class UIGraphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    virtual void Draw(const UIDrawContext& ctx, const UIGeometry& geometry) = 0;
    // Hit test in local canvas units; the default is the whole rectangle.
    virtual bool HitTest(const UIGeometry& geometry, Vector2 local) const { return geometry.local.Contains(local); }

protected:
    void ReadGraphicFields(const nlohmann::json& j);
};
