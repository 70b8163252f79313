/*
 * Shows a passed level's stars one after another, then its bananas. CallStart resets the form,
 * works out maxStar and records the level at once; StarStep lights one star per wait and hands
 * over to ShowTotals, which pays the bananas. countStar and maxStar carry the state between the
 * timer steps.
 */
#include "core/FormCompleteLevel.h"

#include <algorithm>

#include "platform/engine/Math.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"

REGISTER_COMPONENT(FormLevelComplete);

namespace {
bool AsksForRating(int level) { return level == 3 || level == 10 || level == 15; }

// The lit picture is the first child of a star slot. A missing container, slot or picture gives
// null, and the callers then skip that star.
GameObject* LitStar(const GameObject* container, size_t slot) {
    if (!container || slot >= container->childCount()) return nullptr;
    GameObject* s = container->GetChild(slot);
    return s->childCount() > 0 ? s->GetChild(0) : nullptr;
}
}  // namespace

void FormLevelComplete::CallStart() {
    if (AsksForRating(Modules::levelRun) && !Modules::rateApp && DataManager::Instance) DataManager::Instance->Rate = true;

    PopupActions::Bind(gameObject(), btnReplay, [this] { ButReplayClick(); });
    PopupActions::Bind(gameObject(), btnChapter, [this] { ButChapterClick(); });
    PopupActions::Bind(gameObject(), btnHome, [this] { ButHomeClick(); });

    const GameObject* stars = gameObject()->FindChild(containStar);
    if (!stars) UI::ReportMissing(gameObject(), containStar, nullptr);
    // Puts out stars left lit by an earlier showing, so that StarStep can light them afresh.
    for (size_t i = 0; stars && i < stars->childCount(); ++i)
        if (GameObject* lit = LitStar(stars, i)) lit->SetActive(false);
    for (size_t row = 0; row < 3; ++row) SetRow(row, 0);

    countStar = 0;
    totalsShown_ = false;
    const int goals = PagePlay::Instance ? PagePlay::Instance->numStarNow : 0;
    // Finishing is worth one star and each goal another, up to three: 0 goals give 1, 2 give 3,
    // and 3 still give 3.
    maxStar = goals < 3 ? goals + 1 : 3;
    Achievements::CheckTaskCollectStar(maxStar);

    starAnimation_->Cancel();
    *starAnimation_ = DelayAction(FormLevelCompleteDefaults::starWait, [this] { StarStep(); }, TimeKind::Real);

    // Done now, not after the star steps, so leaving early does not lose the stars or the next
    // level.
    RecordLevel();
}

void FormLevelComplete::RecordLevel() {
    std::vector<int>& levels = Modules::dataLevel;
    const int index = Modules::levelRun - 1;
    // levelRun counts from 1 and the list from 0; a level outside the list must stop here, before
    // it is used as an index.
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        Log::Error("FormLevelComplete: level " + std::to_string(Modules::levelRun) + " is not one of the " +
                   std::to_string(levels.size()) + " levels of dataLevel; nothing recorded");
        return;
    }
    if (levels[index] < maxStar) levels[index] = maxStar;  // a replay never lowers the record
    // -1 marks a locked level and 0 an open one without stars. Only the first pass unlocks the
    // next level, so replays do not count for the achievement, nor does the last level, which has
    // no successor.
    if (index + 1 < static_cast<int>(levels.size()) && levels[index + 1] == -1) {
        levels[index + 1] = 0;
        Achievements::CheckTaskPassLevel(1);
    }
    SaveLoad::SaveLevelData(levels);

    int total = 0;
    // Locked levels must not lower the sum: 3, 2, 0 and -1 add up to 5, not 4.
    for (int stars : levels) total += std::max(stars, 0);
    KeyValueStore& store = Store::Get();
    // The stored total only grows, and the store is written only when it does.
    if (store.GetInt(SaveID::TotalStarAchiment, 0) < total) {
        store.SetInt(SaveID::TotalStarAchiment, total);
        store.Flush();
    }
}

void FormLevelComplete::StarStep() {
    // With maxStar 2, the first two steps light stars 0 and 1 and the third shows the totals
    // without setting another timer.
    if (countStar >= maxStar) {
        ShowTotals();
        return;
    }
    if (GameObject* lit = LitStar(gameObject()->FindChild(containStar), static_cast<size_t>(countStar))) {
        lit->SetActive(true);
        if (auto* animation = lit->GetComponent<UIAnimation>()) animation->Play("StarPlay");
    }
    // Counts on even when a star's picture is missing, or the steps would never reach the totals.
    countStar += 1;
    *starAnimation_ = DelayAction(FormLevelCompleteDefaults::starWait, [this] { StarStep(); }, TimeKind::Real);
}

void FormLevelComplete::ShowTotals() {
    const PagePlay* page = PagePlay::Instance;
    const int collected = page ? page->numCoin : 0;
    if (auto* label = UI::Find<UIText>(gameObject(), textTime))
        LineTable::Draw(label, Lines::PlayTime, LineTable::FormatF2(page ? page->timePlay : 0));
    const int bonus = maxStar * FormLevelCompleteDefaults::bonusPerStar;
    // Both sums are saturated, so a huge balance stays at the limit and does not turn negative.
    const int total = Mathf::AddSaturated(bonus, collected);
    SetRow(0, collected);
    SetRow(1, bonus);
    SetRow(2, total);
    Modules::totalCoin = Mathf::AddSaturated(Modules::totalCoin, total);
    SaveLoad::SaveTotalCoin();
    totalsShown_ = true;
}

void FormLevelComplete::SetRow(size_t row, int amount) {
    const GameObject* rows = gameObject()->FindChild(containGet);
    if (!rows || row >= rows->childCount()) {
        // Rows are counted from 0 in the code but reported from 1.
        UI::ReportMissing(gameObject(), containGet + " (row " + std::to_string(row + 1) + ")", nullptr);
        return;
    }
    if (auto* label = UI::Find<UIText>(rows->GetChild(row), FormLevelCompleteDefaults::amount))
        label->SetText("x" + std::to_string(amount));
}

void FormLevelComplete::ButReplayClick() { PopupActions::LeaveRun("Loading"); }
void FormLevelComplete::ButChapterClick() { PopupActions::LeaveRun("Chapter"); }
void FormLevelComplete::ButHomeClick() { PopupActions::LeaveRun("Menu"); }

void FormLevelComplete::ReadFields(const nlohmann::json& fields) {
    PopupActions::ReadTexts(fields, {{"containStar", &containStar}, {"containGet", &containGet},
                              {"textTime", &textTime}, {"btnReplay", &btnReplay}, {"btnChapter", &btnChapter},
                              {"btnHome", &btnHome}});
    Fields::Read(fields, "maxStar", maxStar);
}
