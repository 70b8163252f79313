/*
 * Hands a label's line number to LineTable::Draw; a negative number or an object without a UIText
 * changes nothing.
 */
#include "localization/LabelLine.h"

#include "localization/LineTable.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(LabelLine);

void LabelLine::SetText() {
    if (line < 0) return;
    if (auto* label = GetComponent<UIText>()) LineTable::Draw(label, line);
}

void LabelLine::ReadFields(const nlohmann::json& fields) { Fields::Read(fields, "line", line); }
