/*
 * Settles an endless run and fills its result screen from the play screen's metres, bananas and
 * time. CallStart compares and saves first and draws the remaining labels last; the two buttons
 * then leave for another scene. Every call of CallStart adds the run's bananas again, so it must
 * be made once per run.
 */
#include "core/FormCompleteEndless.h"

#include "platform/engine/Math.h"
#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(FormEndlessComplete);

void FormEndlessComplete::Awake() {
    PopupActions::Bind(gameObject(), btnReplay, [this] { ButReplayClick(); });
    PopupActions::Bind(gameObject(), btnHome, [this] { ButHomeClick(); });
}

void FormEndlessComplete::CallStart() {
    // Without a play screen the run counts as 0 metres and 0 bananas, and the screen still opens.
    const PagePlay* page = PagePlay::Instance;
    const int metres = page ? page->numMetter : 0;
    const int collected = page ? page->numCoin : 0;

    // Drawn before the record is updated below, which is why it shows the old one. The plain text
    // is used only when the line table cannot draw the line.
    if (auto* label = UI::Find<UIText>(gameObject(), txtHighScore);
        label && !LineTable::Draw(label, Lines::HighScore, Modules::highScore))
        label->SetText("HighScore : " + std::to_string(Modules::highScore) + "m");
    // Equalling the record is not enough: 1200 metres against 1200 shows no badge and saves
    // nothing.
    const bool record = metres > Modules::highScore;
    if (record) {
        Modules::highScore = metres;
        SaveLoad::SaveHighScore();
    }
    if (GameObject* badge = gameObject()->FindChild(containHigh)) badge->SetActive(record);
    else UI::ReportMissing(gameObject(), containHigh, nullptr);

    // The sum stops at the limit of int where a plain addition would overflow.
    Modules::totalCoin = Mathf::AddSaturated(Modules::totalCoin, collected);
    SaveLoad::SaveTotalCoin();

    // Leaves only after the record and the balance are saved, so a run without loaded lines loses
    // nothing but its labels.
    if (Modules::listTextFont.empty()) return;
    if (auto* label = UI::Find<UIText>(gameObject(), textScore)) LineTable::Draw(label, Lines::EndlessScore, FormatThousands(metres));
    if (auto* label = UI::Find<UIText>(gameObject(), textTime))
        LineTable::Draw(label, Lines::PlayTime, LineTable::FormatF2(page ? page->timePlay : 0));
    if (auto* label = UI::Find<UIText>(gameObject(), txtCoinColecct)) label->SetText("x" + std::to_string(collected));
}

void FormEndlessComplete::ButReplayClick() { PopupActions::LeaveRun("Loading"); }
void FormEndlessComplete::ButHomeClick() { PopupActions::LeaveRun("Menu"); }

void FormEndlessComplete::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"containHigh", &containHigh}, {"textScore", &textScore},
                              {"textTime", &textTime}, {"txtHighScore", &txtHighScore},
                              {"txtCoinColecct", &txtCoinColecct}, {"btnReplay", &btnReplay}, {"btnHome", &btnHome}});
}
