#pragma once
// A picture in a UI rectangle: a sprite by resource name (PNG or SVG, through the
// texture cache; or a plain colour when none is named), tinted by `color`, optionally cut by a fill amount (bars, timers,
// the countdown ring) or drawn 9-sliced so a panel keeps its corners at any size.
#include <string>

#include "platform/ui/UIGraphic.h"

class UIRect;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Default: Left for horizontal fills, Bottom for vertical and radial ones.
enum class FillOrigin { Default, Left, Right, Bottom, Top };

struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // sprite pixels
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class UIImage : public ComponentT<UIImage, UIGraphic> {
public:
    std::string sprite;             // resource name; empty: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Default;
    float fillAmount = 1;           // 0..1
    bool fillClockwise = true;      // radial fills
    bool preserveAspect = false;    // fit the sprite inside the rectangle, centred
    bool nativeSize = false;        // the rectangle's size follows the sprite (point anchors)
    SliceBorder slice;              // non-zero: 9-sliced (fills do not slice)

    void SetSprite(const std::string& name) { sprite = name; }
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    // The sprite's native size, 0 x 0 when there is none.
    Vector2 NativeSize() const;
    void SetNativeSize();

    void ReadFields(const nlohmann::json& j) override;
    void Draw(const UIDrawContext& ctx, const UIGeometry& geometry) override;
};
