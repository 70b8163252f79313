#pragma once
// A label that draws one line of the current line table (text and font) each time it is
// shown, so a popup opened after a language change reads the new language. With no
// table loaded the label keeps its own text.
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class LabelLine : public ComponentT<LabelLine> {
public:
    int line = -1;  // the line number (localization/Lines.h); -1: none, the label keeps its text

    void SetText();

    void OnEnable() override { SetText(); }
    void ReadFields(const nlohmann::json& fields) override;
};
