/*
 * Gives a touch target a press effect and one replaceable action. Remember records the resting
 * scale and the parent, and the pointer methods work from that record while still passing each
 * event to UIPointerTarget.
 */
#include "ui/UIButton.h"

#include "platform/engine/Scene.h"

REGISTER_COMPONENT(UIButton);

void UIButton::Remember() {
    parentObject = gameObject()->parent();
    const Vector2 s = transform().localScale();
    localScaleOld = {s.x, s.y, 1};
    *remembered_ = true;
}

void UIButton::Start() { Remember(); }

void UIButton::SetUpEvent(std::function<void()> action) {
    // Clearing first is what keeps a button at one action, since AddListener alone would add to
    // those already there.
    ClickEvent.RemoveAllListeners();
    ClickEvent.AddListener(std::move(action));
}

void UIButton::ClearEvent() { ClickEvent.RemoveAllListeners(); }

void UIButton::ReturnParent() {
    // Does nothing once the remembered parent is gone.
    if (GameObject* p = parentObject.Get()) gameObject()->SetParent(p);
}

void UIButton::OnPointerDown(const PointerEventData& e) {
    // A press in the frame the button appeared, before it started, must not shrink it to 0.
    if (!*remembered_) Remember();
    UIPointerTarget::OnPointerDown(e);
    // Scales from the remembered size and not the present one, so repeated presses do not add up:
    // 1 becomes 1.2 each time, not 1.44.
    transform().SetLocalScale(Vector2{localScaleOld.x, localScaleOld.y} * 1.2f);
}

void UIButton::OnPointerUp(const PointerEventData& e) {
    UIPointerTarget::OnPointerUp(e);
    // Without a remembered scale there is nothing to go back to, so the transform is left alone.
    if (*remembered_) transform().SetLocalScale(Vector2{localScaleOld.x, localScaleOld.y});
}

void UIButton::OnPointerClick(const PointerEventData& e) {
    UIPointerTarget::OnPointerClick(e);
    ClickEvent.Invoke();
}
