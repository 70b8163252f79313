#pragma once
// The phone's back key presses a popup's close button: put it on the popup's root with the
// button's path. Only the popup opened last of those shown takes the key, once a frame,
// so a box over a popup closes before the popup under it. An empty path takes the key and
// presses nothing, for a box that must play out (a gift opening) over its popup.
//
// Data: {"type": "BackKeyButton", "button": "Panel/btnExit"}
#include <string>

#include "platform/engine/Object.h"

class BackKeyButton : public ComponentT<BackKeyButton> {
public:
    std::string button = "Panel/btnClose";

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;
    // True when this one would take a back key now.
    bool OnTop() const;
    // True while a popup of this kind is shown or one took this frame's key: a screen's own
    // back-key action (pause, leave the shop) must then leave the key to it.
    static bool TakesKey();
    // A screen that acted on this frame's key says so, for the screens under it.
    static void Take();
};
