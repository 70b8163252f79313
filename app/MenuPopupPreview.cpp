// Preview scenes of the menu's side popups, for screenshots before (and apart from) the
// menu: the jungle backdrop, the persistent managers and one popup opened as the menu
// opens it. "Popups/Setting", "Popups/Credits" and "Popups/MoreGame" (over the settings
// popup, as their buttons open them) and "Popups/Rate" (its first three stars tapped).
// The more-games box asks the server of the "scoreServerBase" setting (--server URL).
#include <string>

#include "app/PopupPreview.h"
#include "persistence/DataManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "services/AdsManager.h"
#include "ui/PageSetting.h"
#include "ui/Rate.h"

namespace {
enum class Shown { Setting, Credits, MoreGame, Rate };

class MenuPopupOpener : public ComponentT<MenuPopupOpener> {
public:
    Shown shown = Shown::Setting;
    Handle<GameObject> popup;

    void Start() override {
        if (!popup) return;
        popup->SetActive(true);
        if (shown == Shown::Rate) {
            if (auto* rate = popup->GetComponent<Rate>()) rate->SetStar(2);
            return;
        }
        // The boxes open from the settings popup once it has started.
        DelayAction(0, [this] {
            PageSetting* page = PageSetting::Instance;
            if (!page) return;
            if (shown == Shown::Credits) page->ButCreditClick();
            if (shown == Shown::MoreGame) page->ButMoreGameClick();
        });
    }
};

void Build(Shown shown) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    PopupPreview::Backdrop();
    GameObject* popup = UI::LoadScreen(shown == Shown::Rate ? "UI/box_rate.json" : "UI/box_setting.json");
    auto* opener = GameObject::Create("MenuPopupPreview")->AddComponent<MenuPopupOpener>();
    opener->shown = shown;
    opener->popup = popup;
}

const bool kRegistered = [] {
    const std::pair<const char*, Shown> scenes[] = {
        {"Setting", Shown::Setting}, {"Credits", Shown::Credits}, {"MoreGame", Shown::MoreGame}, {"Rate", Shown::Rate}};
    for (const auto& [name, shown] : scenes)
        SceneManager::Register(std::string(PopupPreview::kPrefix) + name, [shown = shown](Scene&) { Build(shown); });
    return true;
}();
}  // namespace
