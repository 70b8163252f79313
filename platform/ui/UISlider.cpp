/*
 * Keeps a slider's value in its range and mirrors it in a fill and a handle child. Code and
 * pointer input both end in Set, which stores the value, moves the children and then notifies; a
 * press or drag is first turned into a fraction of the track. Loading data writes the value
 * directly, with no event, and Awake then shows it.
 */
#include "platform/ui/UISlider.h"

#include <cmath>

#include "platform/data/Fields.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace {
bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
// Canvas y runs up, so top to bottom is the reversed vertical direction.
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float UISlider::normalizedValue() const {
    // An empty or inverted range gives 0 instead of a division by zero. In a range of -10 to 10, a
    // value of 5 gives 15 / 20 = 0.75.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void UISlider::SetValue(float v) { Set(v, true); }
void UISlider::SetValueWithoutNotify(float v) { Set(v, false); }

void UISlider::Set(float v, bool notify) {
    v = maxValue > minValue ? Mathf::Clamp(v, minValue, maxValue) : minValue;
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so with whole numbers a drag from 3.2 to 3.4 stays at 3 and raises
    // no event.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Comes last, so listeners find the value stored and the children already moved.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void UISlider::Awake() { UpdateVisuals(); }

void UISlider::UpdateVisuals() {
    if (!gameObject()) return;
    // The limits are public and can change without the value being clamped again, so the fraction
    // may lie outside 0 to 1.
    float n = Mathf::Clamp01(normalizedValue());
    const bool vertical = Vertical(direction);
    const bool reversed = Reversed(direction);
    if (GameObject* fill = fillPath.empty() ? nullptr : gameObject()->FindChild(fillPath)) {
        auto* image = fill->GetComponent<UIImage>();
        if (image && image->fillMethod != FillMethod::None) {
            image->SetFillAmount(n);
        } else if (auto* r = fill->GetComponent<UIRect>()) {
            // Both anchors are reset on every update, so no edge from an earlier direction
            // remains. Then one edge moves: at 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when
            // reversed.
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            float& lo = vertical ? r->anchorMin.y : r->anchorMin.x;
            float& hi = vertical ? r->anchorMax.y : r->anchorMax.x;
            if (reversed) lo = 1 - n;
            else hi = n;
        }
    }
    if (GameObject* handle = handlePath.empty() ? nullptr : gameObject()->FindChild(handlePath))
        if (auto* r = handle->GetComponent<UIRect>()) {
            const float at = reversed ? 1 - n : n;
            // Only the anchors along the slider move; those across it keep their layout.
            if (vertical) r->anchorMin.y = r->anchorMax.y = at;
            else r->anchorMin.x = r->anchorMax.x = at;
        }
}

void UISlider::SetFromPointer(Vector2 screenPx) {
    // Measured along the handle's track when there is one, else along the slider.
    UIRect* track = GetComponent<UIRect>();
    // The handle's anchors are fractions of its parent, so measuring there puts the handle where
    // the pointer is.
    if (GameObject* handle = handlePath.empty() ? nullptr : gameObject()->FindChild(handlePath))
        if (handle->parent())
            if (auto* r = handle->parent()->GetComponent<UIRect>()) track = r;
    if (!track || !track->IsLaidOut()) return;
    const Rect rect = track->rect();
    const Vector2 local = track->ScreenToLocal(screenPx);
    const bool vertical = Vertical(direction);
    const float span = vertical ? rect.height : rect.width;
    if (span <= 0) return;
    // The rectangle is relative to the pivot, so its start is subtracted. For a width of 200 with
    // a centred pivot, rect.x is -100 and a local x of 50 gives 150 / 200 = 0.75; reversed, that
    // is 0.25.
    float n = vertical ? (local.y - rect.y) / span : (local.x - rect.x) / span;
    n = Mathf::Clamp01(n);
    if (Reversed(direction)) n = 1 - n;
    SetValue(minValue + (maxValue - minValue) * n);
}

void UISlider::OnPointerDown(const PointerEventData& e) {
    UIPointerTarget::OnPointerDown(e);
    SetFromPointer(e.position);
}

void UISlider::OnDrag(const PointerEventData& e) {
    UIPointerTarget::OnDrag(e);
    SetFromPointer(e.position);
}

void UISlider::ReadFields(const nlohmann::json& j) {
    UIPointerTarget::ReadFields(j);
    Fields::Read(j, "minValue", minValue);
    Fields::Read(j, "maxValue", maxValue);
    Fields::Read(j, "wholeNumbers", wholeNumbers);
    UIFields::ReadEnum(j, "direction", direction,
                       {{"LeftToRight", SliderDirection::LeftToRight},
                        {"RightToLeft", SliderDirection::RightToLeft},
                        {"BottomToTop", SliderDirection::BottomToTop},
                        {"TopToBottom", SliderDirection::TopToBottom}});
    Fields::Read(j, "fill", fillPath);
    Fields::Read(j, "handle", handlePath);
    // Read after the limits, so that the clamp below uses the loaded range and not the defaults.
    float v = value_;
    Fields::Read(j, "value", v);
    value_ = maxValue > minValue ? Mathf::Clamp(v, minValue, maxValue) : minValue;
}
