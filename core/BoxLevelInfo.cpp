#include "core/BoxLevelInfo.h"

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "platform/Fields.h"
#include "platform/Scene.h"
#include "platform/UIText.h"

REGISTER_COMPONENT(BoxLevelInfo);

namespace {
constexpr int kLevelCaptionLine = 15;
}

void BoxLevelInfo::Awake() {
    if (!containText) containText = gameObject()->FindChild(containPath_);
    if (!textLevel)
        if (GameObject* g = gameObject()->FindChild(levelPath_)) textLevel = g->GetComponent<UIText>();
}

void BoxLevelInfo::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "containText", containPath_);
    Fields::Read(j, "textLevel", levelPath_);
}

void BoxLevelInfo::SetLevel(int level) {
    UIText* label = textLevel.Get();
    if (!label) return;
    const auto& table = Modules::listTextFont;
    if (table.size() > static_cast<size_t>(kLevelCaptionLine)) {
        const ListTextFont& line = table[kLevelCaptionLine];
        std::string text = line.textValue;
        const std::string number = std::to_string(level);
        for (size_t at = text.find("[?]"); at != std::string::npos; at = text.find("[?]", at + number.size()))
            text.replace(at, 3, number);
        label->SetText(text);
        if (line.indexFont >= 0 && static_cast<size_t>(line.indexFont) < Modules::listFont.size())
            label->SetFont(Modules::listFont[line.indexFont]);
    } else {
        label->SetText("Level " + std::to_string(level));
    }
}

std::vector<GameObject*> BoxLevelInfo::Rows() const {
    std::vector<GameObject*> rows;
    GameObject* contain = containText.Get();
    if (!contain) return rows;
    for (size_t i = 1; i < contain->childCount(); ++i) {
        GameObject* row = contain->GetChild(i);
        if (!row->IsDestroyPending() && row->activeSelf()) rows.push_back(row);
    }
    return rows;
}
