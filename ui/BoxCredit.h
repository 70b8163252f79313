#pragma once
// The credits box of the settings popup: who made the game, and a button that closes it.
//
// Data: {"type": "BoxCredit", "btnConfirm": "Panel/btnClose"}
#include <string>

#include "platform/engine/Object.h"

class BoxCredit : public ComponentT<BoxCredit> {
public:
    std::string btnConfirm = "Panel/btnClose";

    void ButConfirmClick();
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
};
