#pragma once
// A value between minValue and maxValue shown by a fill and a handle, set by code
// or by pressing and dragging along the slider. The fill child is stretched from
// the start to the value (or, if it is a filled UIImage, gets the value as its fill
// amount); the handle child is anchored at the value inside its parent.
#include <string>

#include "platform/ui/UIPointer.h"

class UIRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UISlider : public ComponentT<UISlider, UIPointerTarget> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::string fillPath;    // child path of the fill ("Fill Area/Fill"), may be empty
    std::string handlePath;  // child path of the handle, may be empty

    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v);               // clamps; onValueChanged when it changed
    void SetValueWithoutNotify(float v);  // clamps; shows it, tells no one

    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void ReadFields(const nlohmann::json& j) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screenPx);
    void UpdateVisuals();
    float value_ = 0;
};
