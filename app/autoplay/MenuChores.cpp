/*
 * Decides the next menu tap from what is on screen at the moment of the call, so the caller asks
 * again after each tap. An open popup is worked through first: take what it offers, then close it.
 * With none open, the menu's buttons are tried in the order calendar, wheel, tasks. Three flags,
 * set once a chore has nothing left to offer, keep its popup from being opened again.
 */
#include "app/autoplay/MenuChores.h"

#include "persistence/SaveLoad.h"
#include "platform/engine/Object.h"
#include "progression/Achievements.h"
#include "progression/DailyReward.h"
#include "progression/PageAchievement.h"
#include "progression/Spin.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"

namespace {
bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }
bool Shown(const GameObject* root, const std::string& path) { return root && Shown(root->FindChild(path)); }
bool AnyTaskDone() {
    for (const TaskDetail& t : Achievements::listTask)
        if (t.stateTask == TaskDetail::kDone) return true;
    return false;
}
}  // namespace

bool MenuChores::Next(const GameObject*& screen, const GameObject*& button) {
    const PageMenu* menu = PageMenu::Instance;
    if (!menu) return false;
    button = nullptr;
    if (const GameObject* popup = menu->Popup_Dailyreward.Get(); Shown(popup)) {
        screen = popup;
        const auto* calendar = popup->GetComponent<DailyrewardController>();
        // One claimable day per call; the next call looks again, and with none left the popup is
        // closed.
        for (int i = 0; calendar && i < 7; ++i)
            if (const DailyButton* day = calendar->Button(i); day && day->Canreward) {
                button = day->gameObject();
                return true;
            }
        daily_ = true;
        button = popup->FindChild(calendar ? calendar->btnExit : "Panel/btnExit");
        return true;
    }
    if (const GameObject* popup = menu->Popup_LuckySpin.Get(); Shown(popup)) {
        screen = popup;
        const auto* wheel = popup->GetComponent<Spin>();
        if (!wheel) return false;
        // The button stays null here, which tells the caller to wait.
        if (wheel->bSpining) return true;
        // The prize panel is tested before the spin button, so a prize is accepted before another
        // spin or the exit.
        if (Shown(popup, wheel->PopupShowItem)) button = popup->FindChild(wheel->PopupShowItem + "/Panel/btnOk");
        else if (Shown(popup, wheel->btnSpin)) button = popup->FindChild(wheel->btnSpin);
        else {
            spin_ = true;
            button = popup->FindChild(wheel->btnExit);
        }
        return true;
    }
    if (const GameObject* popup = menu->Popup_Achivement.Get(); Shown(popup)) {
        screen = popup;
        const auto* page = popup->GetComponent<PageAchievement>();
        if (!page) return false;
        if (Shown(popup, page->Popup_Gift)) return true;
        if (Shown(popup, page->btnGift)) {
            button = popup->FindChild(page->btnGift);
            return true;
        }
        if (const TaskListControll* list = page->List())
            for (int i = 0; i < list->RowCount(); ++i) {
                const GameObject* row = list->Row(i);
                const auto* task = row ? row->GetComponent<TaskControll>() : nullptr;
                // Hidden rows are passed over, since the pilot can only press a button that is
                // shown.
                if (!task || !Shown(row) || Achievements::listTask[task->idTask].stateTask != TaskDetail::kDone) continue;
                button = row->FindChild(task->imageButton);
                return true;
            }
        tasks_ = true;
        button = popup->FindChild(page->btnExit);
        return true;
    }
    screen = menu->gameObject();
    // A missing button gives false, so the chore is dropped; true with a null button would keep
    // the caller waiting.
    auto open = [&](const Handle<UIButton>& b) {
        button = b ? b->gameObject() : nullptr;
        return button != nullptr;
    };
    if (!daily_ && SaveLoad::LoadDayFlag(SaveID::Reward) && open(menu->btnDailyreward)) return true;
    daily_ = true;
    const GameObject* wheel = menu->Popup_LuckySpin.Get();
    const Spin* spin = wheel ? wheel->GetComponent<Spin>() : nullptr;
    if (!spin_ && spin && spin->timespinCD() <= 0 && open(menu->btnLuckySpin)) return true;
    // Also reached while the wheel is cooling down: a spin that comes free later is not opened
    // from the menu.
    spin_ = true;
    if (!tasks_ && AnyTaskDone() && open(menu->btnAchivement)) return true;
    tasks_ = true;
    return false;
}
