/*
 * Fills and answers the level panel. Awake turns the two child paths into handles that SetLevel
 * and Rows then use, so paths from the data must be read before it runs.
 */
#include "core/BoxLevelInfo.h"

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIText.h"
#include "ui/BoxLevelWar.h"
#include "ui/LoadingSceneManager.h"

REGISTER_COMPONENT(BoxLevelInfo);

void BoxLevelInfo::Awake() {
    // A handle that is already set is kept; the path is only searched for an empty one.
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
    // When the line table draws nothing, the title falls back to plain text such as "Level 5".
    if (label && !LineTable::Draw(label, Lines::LevelCaption, level)) label->SetText("Level " + std::to_string(level));
}

void BoxLevelInfo::ButPlayClick() {
    // Set before the scene change, so that the run starts as a campaign level.
    Modules::runEndless = false;
    SceneManager::LoadScene(Key_Const::Loading);
    PopupActions::Click();
}

void BoxLevelInfo::ButCloseClick() {
    PlayBoxState(gameObject(), "MessageBoxClose");
    PopupActions::Click();
}

std::vector<GameObject*> BoxLevelInfo::Rows() const {
    std::vector<GameObject*> rows;
    GameObject* contain = containText.Get();
    if (!contain) return rows;
    // Starts at 1 to pass over the template, so a container with only the template gives an empty
    // list.
    for (size_t i = 1; i < contain->childCount(); ++i) {
        GameObject* row = contain->GetChild(i);
        if (!row->IsDestroyPending() && row->activeSelf()) rows.push_back(row);
    }
    return rows;
}
