#pragma once
// A popup still to come: a plain panel whose close button (or the back key) hides it.
// It grants nothing.
//
// Data: {"type": "BoxPlaceholder", "btnClose": "Panel/btnClose"}
#include <string>

#include "platform/engine/Object.h"

class BoxPlaceholder : public ComponentT<BoxPlaceholder> {
public:
    std::string btnClose = "Panel/btnClose";

    void Awake() override;
    void ButCloseClick();
    void Update() override;  // the back key closes it too
    void ReadFields(const nlohmann::json& fields) override;
};
