/*
 * Pays out a failed run and holds the ways out of it. CallStart takes the coin count from
 * PagePlay, adds it to the balance, saves and fills both labels; the three click handlers differ
 * only in the scene name they pass to PopupActions::LeaveRun.
 */
#include "core/FormFailedLevel.h"

#include "platform/engine/Math.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(FormLevelFailed);

void FormLevelFailed::Start() { BindButtons(); }

void FormLevelFailed::BindButtons() {
    PopupActions::Bind(gameObject(), btnReplay, [this] { ButReplayClick(); });
    PopupActions::Bind(gameObject(), btnHome, [this] { ButHomeClick(); });
}

void FormLevelFailed::CallStart() {
    const int collected = PagePlay::Instance ? PagePlay::Instance->numCoin : 0;
    // Each call adds the run's coins again, so CallStart must run once per failed run. The sum has
    // to be in Modules::totalCoin before the save, which is handed no amount.
    Modules::totalCoin = Mathf::AddSaturated(Modules::totalCoin, collected);
    SaveLoad::SaveTotalCoin();
    for (const std::string& path : {txtColectBanana, txtTotalBanana})
        if (auto* label = UI::Find<UIText>(gameObject(), path)) label->SetText("x" + std::to_string(collected));
    BindButtons();
}

void FormLevelFailed::ButReplayClick() { PopupActions::LeaveRun("Loading"); }
void FormLevelFailed::ButChapterClick() { PopupActions::LeaveRun("Chapter"); }
void FormLevelFailed::ButHomeClick() { PopupActions::LeaveRun("Menu"); }

void FormLevelFailed::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"txtColectBanana", &txtColectBanana}, {"txtTotalBanana", &txtTotalBanana},
                              {"btnReplay", &btnReplay}, {"btnHome", &btnHome}});
}
