#pragma once
// The game's button: grows to 1.2 times its starting scale while a finger presses
// it and runs its one action when tapped (pressed and released on it). Screens wire
// it at run time with SetUpEvent, which replaces the action it had. It plays no sound.
#include "platform/ui/UIPointer.h"

class UIButton : public ComponentT<UIButton, UIPointerTarget> {
public:
    Handle<GameObject> parentObject;  // the parent when it started (null once it is gone)
    Vector3 localScaleOld;        // the local scale when it started
    UIEvent<> ClickEvent;

    void SetUpEvent(std::function<void()> action);
    void ClearEvent();
    void ReturnParent();

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(parentObject); }
    Transform* parent() const { return parentObject ? &parentObject->transform() : nullptr; }

private:
    void Remember();
    Transient<bool> remembered_;
};
