#pragma once
// Pointer events as the UI delivers them. Positions are screen pixels from the
// lower-left corner, y up (a swipe down has a negative y delta).
//
// A component that wants pointer events derives from PointerHandler too; the event
// system finds it on the object under the pointer or the nearest ancestor that has
// one. UIPointerTarget is the ready-made one with listener lists.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

struct PointerEventData {
    int pointerId = 0;        // 0 the mouse, 1.. fingers
    Vector2 position;         // now
    Vector2 delta;            // since the last event of this pointer
    Vector2 pressPosition;    // where it went down
    bool dragging = false;    // moved past the drag threshold since it went down
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    // To the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the object that took the press.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // A pressed pointer moving onto / off the object; lifting a pointer leaves too.
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    // False: events stop here and go nowhere (a disabled button still blocks).
    virtual bool IsInteractable() const { return true; }
};

class UIPointerTarget : public ComponentT<UIPointerTarget>, public PointerHandler {
public:
    bool interactable = true;

    UIEvent<const PointerEventData&> onPointerDown, onPointerUp, onClick, onBeginDrag, onDrag, onEndDrag,
        onPointerEnter, onPointerExit;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
    void OnPointerEnter(const PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(const PointerEventData& e) override { onPointerExit.Invoke(e); }
    bool IsInteractable() const override { return interactable; }

    void ReadFields(const nlohmann::json& j) override;
};
