#pragma once
// The chapter screen's locked-level box: which level to finish first.
//
// Data: {"type": "BoxLevelWar", "textTitle": "Panel/Banner/Title", "textContent": "Panel/Text",
//        "btnClose": "Panel/btnClose"}; its UIAnimation has "MessageBoxOpen" and "MessageBoxClose".
#include <string>

#include "platform/engine/Object.h"

class UIText;

class BoxLevelWar : public ComponentT<BoxLevelWar> {
public:
    Handle<UIText> textTitle, textContent;

    void Awake() override;
    void ButCloseClick();  // no sound
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override {
        map.Remap(textTitle);
        map.Remap(textContent);
    }

private:
    std::string titlePath_ = "Panel/Banner/Title", contentPath_ = "Panel/Text", closePath_ = "Panel/btnClose";
};

// Plays a box's animation state; a box without it is simply shown (open) or hidden (close).
void PlayBoxState(GameObject* box, const char* state);
