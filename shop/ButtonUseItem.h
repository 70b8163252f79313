#pragma once
// An item button of the play screen (magnet, double bananas, shield, revival). The play
// screen shows its add badge when none are owned and writes the count on its label.
// Pressing it uses one from the stock on the hero, or opens the in-play item shop with none.
//
// Data: {"type": "ButtonUseItem", "itemType": "Magnet", "btnAdd": "Add", "label": "Count"}
// (child paths of the button; the item by TypeItemBuy name or number).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class UIText;

class ButtonUseItem : public ComponentT<ButtonUseItem> {
public:
    TypeItemBuy itemType = TypeItemBuy::Magnet;
    Handle<GameObject> btnAdd;  // the add badge
    Handle<UIText> label;       // "x" + the count

    void Awake() override;
    void Start() override;
    void OnClick();
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override {
        map.Remap(btnAdd);
        map.Remap(label);
    }

private:
    std::string addPath_ = "Add", labelPath_ = "Count";
};
