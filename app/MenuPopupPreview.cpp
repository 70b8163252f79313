// Preview scenes of the main menu's progression popups, for screenshots and tests
// before (and besides) the menu: a still jungle backdrop, the persistent managers, a
// canvas and one popup layout, opened by showing its root as the menu does.
// "Popups/Daily", "Popups/Achievement", "Popups/SpinMenu", "Popups/FirstGift".
#include <string>

#include "app/PopupPreview.h"
#include "persistence/DataManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "services/AdsManager.h"

namespace {
// Shows the popup once everything has woken, as a menu button would.
class MenuPopupOpener : public ComponentT<MenuPopupOpener> {
public:
    Handle<GameObject> popup;
    void Start() override {
        if (popup) popup->SetActive(true);
    }
    void RemapReferences(const ReferenceMap& map) override { map.Remap(popup); }
};

void Build(const std::string& layout) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    PopupPreview::Backdrop();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->ApplyPreset("stretch");
    GameObject* popup = UI::LoadScreen(layout, canvas);
    if (popup) popup->SetActive(false);
    GameObject::Create("PopupPreview")->AddComponent<MenuPopupOpener>()->popup = popup;
}

const bool kRegistered = [] {
    const std::pair<const char*, const char*> scenes[] = {{"Daily", "UI/box_daily.json"},
                                                          {"Achievement", "UI/box_achievement.json"},
                                                          {"SpinMenu", "UI/box_spin_menu.json"},
                                                          {"FirstGift", "UI/box_firstgift.json"}};
    for (const auto& [name, layout] : scenes)
        SceneManager::Register(std::string(PopupPreview::kPrefix) + name,
                               [layout = std::string(layout)](Scene&) { Build(layout); });
    return true;
}();
}  // namespace
