#pragma once
// Where a UI element sits: anchors in its parent's rectangle, a pivot, an offset
// from the anchors and a size. Canvas units run from the lower-left corner, y up.
//
// The object's Transform adds on top of the layout, around the pivot: its local
// position is an extra offset (what "move" animations drive), its rotation and scale
// turn and grow the element. So a tween of the Transform never fights the layout.
// The laid-out rectangle is refreshed by every UI::Layout (every UI::Draw).
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class Canvas;

class UIRect final : public ComponentT<UIRect> {
public:
    // Centre anchors and a 100 x 100 box, as a new widget starts.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot from the anchors' reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchors' span

    // "anchor": a preset name in data ("center", "top-left", "stretch", "top-stretch", ...).
    // Point presets move the pivot there too; stretch presets zero the size.
    bool ApplyPreset(const std::string& name);
    void ReadFields(const nlohmann::json& j) override;

    // Laid-out values (canvas units), as of the last layout.
    Rect rect() const { return rect_->local; }          // relative to the pivot
    Vector2 size() const { return {rect_->local.width, rect_->local.height}; }
    const Affine2D& LocalToScreen() const { return rect_->toScreen; }  // screen pixels, y up
    Vector2 ScreenToLocal(Vector2 screenPx) const { return rect_->toScreen.Inverse().Apply(screenPx); }
    bool ContainsScreenPoint(Vector2 screenPx) const { return rect_->local.Contains(ScreenToLocal(screenPx)); }
    bool IsLaidOut() const { return rect_->laidOut; }

    // Layout's use.
    struct Computed {
        Rect local;
        Affine2D toScreen;
        bool laidOut = false;
    };
    void SetComputed(const Computed& c) { *rect_ = c; }

private:
    Transient<Computed> rect_;
};

// Fades, disables or hides a whole subtree for pointer events (a popup in its opening
// animation, a dimmed panel).
class UIGroup final : public ComponentT<UIGroup> {
public:
    float alpha = 1;            // multiplies every graphic below
    bool interactable = true;   // false: widgets below take no pointer events
    bool blocksRaycasts = true; // false: pointers pass through everything below
    void ReadFields(const nlohmann::json& j) override;
};
