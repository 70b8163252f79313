/*
 * Shows the seven-day calendar and pays out the day that is due. The store holds the state: a flag
 * that a reward is waiting, the index of the next day and a taken flag per day. When the popup is
 * enabled, CheckDaily reads these, sets Canreward on the matching button and has the buttons
 * redraw. A press goes to ActionReward, which checks the store again, grants the prize and moves
 * the index on.
 */
#include "progression/DailyReward.h"

#include <algorithm>
#include <vector>

#include "core/PopupActions.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIText.h"
#include "progression/MenuCalls.h"
#include "progression/Prizes.h"

REGISTER_COMPONENT(DailyButton);
REGISTER_COMPONENT(DailyrewardController);

namespace {
// In day order, so day N uses entry N - 1, as in kDailyRewards.
const char* const kDayKeys[] = {SaveID::Day_1, SaveID::Day_2, SaveID::Day_3, SaveID::Day_4,
                                SaveID::Day_5, SaveID::Day_6, SaveID::Day_7};
void Show(const GameObject* root, const std::string& path, bool on) {
    if (GameObject* g = root->FindChild(path)) g->SetActive(on);
}
}  // namespace

// 0 doubles as "no day": callers test it before using day - 1 as an index, which would otherwise
// be -1.
int DailyButton::Day() const {
    const int d = static_cast<int>(type);
    return d >= 1 && d <= 7 ? d : 0;
}

void DailyButton::Awake() {
    if (const int day = Day()) {
        const DailyReward& r = kDailyRewards[day - 1];
        if (auto* icon = UI::Find<UIImage>(gameObject(), "Icon")) icon->SetSprite(Prizes::Sprite(r.kind));
        if (auto* count = UI::Find<UIText>(gameObject(), "Count")) count->SetText("x" + std::to_string(r.count));
        if (auto* title = UI::Find<UIText>(gameObject(), "Title")) {
            title->SetText("Day " + std::to_string(day));
            LineTable::Draw(title, Lines::DailyDay, day);
        }
    }
    // One listener for the button's whole life: every press asks whether the day may be
    // taken now, so opening the calendar again never stacks a second claim.
    if (auto* target = gameObject()->GetComponent<UIPointerTarget>())
        target->onClick.AddListener([this](const PointerEventData&) { ActionReward(); });
    else Log::Error("DailyButton " + gameObject()->name + ": no pointer target to press");
}

// The stored flag wins over Canreward, so a taken day never shows the badge. A button without a
// day counts as not taken.
void DailyButton::CheckReward() {
    const int day = Day();
    if (day && SaveLoad::LoadDayFlag(kDayKeys[day - 1])) {
        Show(gameObject(), bgRewarded, true);
        Show(gameObject(), imgNotif, false);
        return;
    }
    Show(gameObject(), bgRewarded, false);
    Show(gameObject(), imgNotif, Canreward);
}

void DailyButton::ActionReward() {
    const int day = Day();
    // Canreward was worked out when the calendar opened and may be out of date, so the store has
    // the last word. Day 3, for instance, needs the waiting flag set, a stored index of 2 and its
    // own flag still clear.
    if (!Canreward || !day || !SaveLoad::LoadDayFlag(SaveID::Reward) ||
        DailyrewardController::NumberReward() != day - 1 || SaveLoad::LoadDayFlag(kDayKeys[day - 1]))
        return;
    PopupActions::Click();
    {
        // The inner block ends the batch before the button is redrawn, so the prize, the flags and
        // the index belong to one save.
        SaveLoadData::Batch claim;
        Prizes::Grant(kDailyRewards[day - 1].kind, kDailyRewards[day - 1].count);
        KeyValueStore& store = Store::Get();
        SaveLoad::SaveDayFlag(kDayKeys[day - 1], true);
        // Day 7 must be marked before this call, which clears its flag along with the others and
        // sets the index to 0. In the reverse order day 7 would start the new week as taken.
        if (day == 7) ClearDaily();
        SaveLoad::SaveDayFlag(SaveID::Reward, false);
        // The day number is also the index of the following day: taking day 3 stores 3, which is
        // day 4. Day 7 is left out because 7 is outside the 0 to 6 range and would overwrite the 0
        // just stored.
        if (day != 7) store.SetInt(SaveID::NumberReward, day);
    }
    // Cleared before the redraw because CheckReward takes the badge from it. After day 7 the taken
    // flag is already gone, so a Canreward still true would bring the badge back.
    Canreward = false;
    CheckReward();
    MenuCalls::CheckDailyReward();
}

// Leaves the waiting flag alone; ActionReward clears that itself, so the new week's first day has
// to wait for the flag to be set again.
void DailyButton::ClearDaily() {
    for (const char* key : kDayKeys) SaveLoad::SaveDayFlag(key, false);
    Store::Get().SetInt(SaveID::NumberReward, 0);
}

void DailyButton::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "day", type);  // "type" names the component in the data
    PopupActions::ReadTexts(fields, {{"bgRewarded", &bgRewarded}, {"imgNotif", &imgNotif}});
}

// Looks the button up by its path on each call; null for an index out of range or a path that
// finds no button.
DailyButton* DailyrewardController::Button(int index) const {
    if (index < 0 || index >= static_cast<int>(buttonDaily.size())) return nullptr;
    return UI::Find<DailyButton>(gameObject(), buttonDaily[index]);
}

void DailyrewardController::Awake() { PopupActions::Bind(gameObject(), btnExit, [this] { ExitAction(); }); }

// At most one button becomes claimable: with a reward waiting and a stored index of 2, that is
// Day3. With none waiting, Canreward is false on all of them.
void DailyrewardController::CheckDaily() {
    const bool waiting = SaveLoad::LoadDayFlag(SaveID::Reward);
    const int next = NumberReward();
    for (int i = 0; i < static_cast<int>(buttonDaily.size()); ++i) {
        DailyButton* button = Button(i);
        if (!button) continue;
        // Has to be set before CheckReward, which draws the badge from it.
        button->Canreward = waiting && i == next;
        button->CheckReward();
    }
}

int DailyrewardController::NumberReward() { return SaveLoad::LoadDirectInt(SaveID::NumberReward, 0, 0, 6); }

// Hiding the root is enough to close the calendar, since showing it again runs OnEnable and reads
// the store afresh.
void DailyrewardController::ExitAction() {
    PopupActions::Click();
    MenuCalls::CheckDailyReward();
    gameObject()->SetActive(false);
}

void DailyrewardController::ReadFields(const nlohmann::json& fields) {
    std::vector<std::string> days;
    Fields::Read(fields, "buttonDaily", days);
    // The paths are replaced only as a full set of seven, because a position in the array stands
    // for a day. An absent or empty list keeps the defaults without an error.
    if (days.size() == buttonDaily.size()) std::copy(days.begin(), days.end(), buttonDaily.begin());
    else if (!days.empty())
        Log::Error("DailyrewardController: buttonDaily lists " + std::to_string(days.size()) +
                   " days, not 7; keeping the default paths");
    PopupActions::ReadTexts(fields, {{"btnExit", &btnExit}});
}
