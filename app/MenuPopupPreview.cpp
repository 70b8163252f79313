// Preview scenes of the main menu's progression popups, for screenshots and tests
// before (and besides) the menu: a still jungle backdrop, the persistent managers, a
// canvas and one popup layout, opened by showing its root as the menu does.
// "Popups/Daily", "Popups/Achievement", "Popups/SpinMenu", "Popups/FirstGift"; the settings
// popup "Popups/Setting", with its credits box ("Popups/Credits") or more-games box
// ("Popups/MoreGame", asking the server of --server) opened over it, and the rating popup
// "Popups/Rate" with three stars tapped.
#include <functional>
#include <string>

#include "app/PopupPreview.h"
#include "persistence/DataManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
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
    void Start() override {
        if (popup) popup->SetActive(true);
        if (then) DelayAction(0, [this] {
            if (popup) then(popup.Get());
        });
    }
    void RemapReferences(const ReferenceMap& map) override { map.Remap(popup); }
};

void Build(const std::string& layout, std::function<void(GameObject*)> then = nullptr) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    PopupPreview::Backdrop();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->ApplyPreset("stretch");
    GameObject* popup = UI::LoadScreen(layout, canvas);
    if (popup) popup->SetActive(false);
    auto* opener = GameObject::Create("PopupPreview")->AddComponent<MenuPopupOpener>();
    opener->popup = popup;
    opener->then = std::move(then);
}

void OverSettings(void (PageSetting::*press)()) {
    Build("UI/box_setting.json", [press](GameObject*) {
        if (PageSetting::Instance) (PageSetting::Instance->*press)();
    });
}

const bool kRegistered = [] {
    const std::pair<const char*, const char*> scenes[] = {{"Daily", "UI/box_daily.json"},
                                                          {"Achievement", "UI/box_achievement.json"},
                                                          {"SpinMenu", "UI/box_spin_menu.json"},
                                                          {"FirstGift", "UI/box_firstgift.json"}};
    for (const auto& [name, layout] : scenes)
        SceneManager::Register(std::string(PopupPreview::kPrefix) + name,
                               [layout = std::string(layout)](Scene&) { Build(layout); });
    auto scene = [](const char* name) { return std::string(PopupPreview::kPrefix) + name; };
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
