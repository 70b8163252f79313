// Preview scenes of the main menu's progression popups, for screenshots and tests
// before (and besides) the menu: a still jungle backdrop, the persistent managers, a
// canvas and one popup layout, opened by showing its root as the menu does.
// "Popups/Daily", "Popups/Achievement", "Popups/SpinMenu", "Popups/FirstGift", with
// "Popups/DailyWeek" (three days taken), "Popups/AchievementGift" (a reward taken that
// reached a level, its gift opening), "Popups/SpinMenuTurning" and
// "Popups/SpinPlayTurning" (the free spin pressed) part-way through a game (run them with --no-save); the settings
// popup "Popups/Setting", with its credits box ("Popups/Credits") or more-games box
// ("Popups/MoreGame", asking the server of --server) opened over it, and the rating popup
// "Popups/Rate" with three stars tapped.
#include <functional>
#include <string>

#include "app/PopupPreview.h"
#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "platform/store/KeyValueStore.h"
#include "progression/Achievements.h"
#include "progression/PageAchievement.h"
#include "progression/Spin.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "services/AdsManager.h"
#include "ui/PageSetting.h"
#include "ui/Rate.h"

namespace {
// Shows the popup once everything has woken, as a menu button would.
class MenuPopupOpener : public ComponentT<MenuPopupOpener> {
public:
    Handle<GameObject> popup;
    std::function<void(GameObject*)> then;  // what a player does next, once the popup has started
    std::function<void()> before;           // the game part-way through, before the popup opens
    void Start() override {
        if (before) before();
        if (popup) popup->SetActive(true);
        if (then) DelayAction(0, [this] {
            if (popup) then(popup.Get());
        });
    }
    void RemapReferences(const ReferenceMap& map) override { map.Remap(popup); }
};

void Build(const std::string& layout, std::function<void(GameObject*)> then = nullptr,
           std::function<void()> before = nullptr) {
    GameObject* popup = PopupPreview::MenuPopup(layout);
    PopupPreview::Backdrop();
    auto* opener = GameObject::Create("PopupPreview")->AddComponent<MenuPopupOpener>();
    opener->popup = popup;
    opener->then = std::move(then);
    opener->before = std::move(before);
}

// Days 1 to 3 taken: day 4 is due.
void DailyWeek() {
    KeyValueStore& store = Store::Get();
    for (const char* day : {SaveID::Day_1, SaveID::Day_2, SaveID::Day_3}) store.SetString(day, SaveID::True);
    store.SetInt(SaveID::NumberReward, 3);
}

// Some tasks done, others part-way, 40 experience short of level 2.
void TasksDone() {
    Modules::expPlayer = 260;
    Achievements::CheckTaskCollectStar(12);
    Achievements::CheckTaskCollectMagnet(1);
    Achievements::CheckTaskRunMarathon(230);
    Achievements::CheckTaskPassLevel(2);
}

// The first done task's reward taken, which reaches a level; its gift opening.
void OpenGift(GameObject* popup) {
    for (GameObject* row = popup->FindChild("Panel/Tasks/List/Task0"); row;) {
        if (auto* task = row->GetComponent<TaskControll>()) task->ButRewardClick();
        break;
    }
    if (auto* page = popup->GetComponent<PageAchievement>())
        if (GameObject* gift = popup->FindChild(page->Popup_Gift)) gift->SetActive(true);
}

void OverSettings(void (PageSetting::*press)()) {
    Build("UI/box_setting.json", [press](GameObject*) {
        if (PageSetting::Instance) (PageSetting::Instance->*press)();
    });
}

}  // namespace

GameObject* PopupPreview::MenuPopup(const std::string& layout) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<AdsManager>();
    managers->AddComponent<DataManager>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->ApplyPreset("stretch");
    GameObject* popup = UI::LoadScreen(layout, canvas);
    if (popup) popup->SetActive(false);
    return popup;
}

namespace {
const bool kRegistered = [] {
    auto scene = [](const char* name) { return std::string(PopupPreview::kPrefix) + name; };
    const std::pair<const char*, const char*> alone[] = {{"Daily", "UI/box_daily.json"},
                                                         {"SpinMenu", "UI/box_spin_menu.json"},
                                                         {"FirstGift", "UI/box_firstgift.json"}};
    for (const auto& [name, layout] : alone)
        SceneManager::Register(scene(name), [layout = std::string(layout)](Scene&) { Build(layout); });
    SceneManager::Register(scene("DailyWeek"), [](Scene&) { Build("UI/box_daily.json", nullptr, DailyWeek); });
    SceneManager::Register(scene("Achievement"), [](Scene&) { Build("UI/box_achievement.json", nullptr, TasksDone); });
    SceneManager::Register(scene("AchievementGift"), [](Scene&) { Build("UI/box_achievement.json", OpenGift, TasksDone); });
    SceneManager::Register(scene("SpinPlayTurning"), [](Scene&) {
        Build("UI/popup_spin.json", [](GameObject* popup) {
            if (auto* wheel = popup->GetComponent<Spin>()) wheel->SpinFree();
        }, [] { Time::timeScale = 0.00001f; });  // as the play screen leaves it behind its wheel
    });
    SceneManager::Register(scene("SpinMenuTurning"), [](Scene&) {
        Build("UI/box_spin_menu.json", [](GameObject* popup) {
            if (auto* wheel = popup->GetComponent<Spin>()) wheel->SpinFree();
        });
    });
    SceneManager::Register(scene("Setting"), [](Scene&) { Build("UI/box_setting.json"); });
    SceneManager::Register(scene("Credits"), [](Scene&) { OverSettings(&PageSetting::ButCreditClick); });
    SceneManager::Register(scene("MoreGame"), [](Scene&) { OverSettings(&PageSetting::ButMoreGameClick); });
    SceneManager::Register(scene("Rate"), [](Scene&) {
        Build("UI/box_rate.json", [](GameObject* popup) {
            if (auto* rate = popup->GetComponent<Rate>()) rate->SetStar(2);
        });
    });
    return true;
}();
}  // namespace
