/*
 * Registers ten scenes that each show one popup over a play screen filled with fixed numbers.
 * Registration happens while the program's statics are set up; loading a scene later runs Build,
 * which creates the managers, sets the mode and level in Modules, and adds the backdrop, the play
 * screen and an opener. The opener's Start then fills the HUD, stops scaled time and brings up the
 * chosen popup through the page's own handles or, for the language box, a separately loaded
 * screen.
 */
#include "app/PopupPreview.h"

#include <string>

#include "core/BoxPause.h"
#include "core/BoxSaveMe.h"
#include "core/FormCompleteEndless.h"
#include "core/FormCompleteLevel.h"
#include "core/FormFailedLevel.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PlayScreen.h"
#include "localization/BoxLanguage.h"
#include "persistence/DataManager.h"
#include "platform/render/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIAnimation.h"
#include "services/AdsManager.h"
#include "shop/BoxBuyCoin.h"
#include "shop/MiniShopItem.h"
#include "shop/Purchaser.h"

namespace {
// Build reads this for the run mode and Start for the popup. A new value needs a case in Start and
// a row in the scene table at the end.
enum class Shown { Pause, SaveMe, BuyCoin, Spin, Complete, Failed, Endless, Language, MiniShop, ShopOverRun };

// Opens its popup once everything has woken, as the play screen would.
class PopupPreviewOpener : public ComponentT<PopupPreviewOpener> {
public:
    // Build sets this after AddComponent returns, so it must be in place before Start runs.
    Shown shown = Shown::Pause;

    void Start() override {
        PagePlay* page = PagePlay::Instance;
        // Every case but the language box works on the page, and the HUD is filled from it first,
        // so without a page nothing is opened.
        if (!page) return;
        // The HUD stays behind the popup; the panels a level starts with do not.
        for (GameObject* panel : {page->InfoMap.Get(), page->PanelTutorial.Get()})
            if (panel) panel->SetActive(false);
        page->UpdateCoin(37);
        page->UpdateStar();
        page->UpdateStar();
        // Build has already set the mode, so the HUD gets either metres or level progress to
        // match.
        if (Modules::runEndless) page->UpdateMetter(1234);
        else page->UpdateProcess(100);
        // These values are in place before the popup opens. The 1234 metres lie above the high
        // score of 1000 set below.
        page->numMetter = 1234;
        page->timePlay = 83.42f;
        Modules::highScore = 1000;
        Time::timeScale = 0;
        switch (shown) {
            case Shown::Pause: Open<BoxPause>(page->boxPause); break;
            case Shown::SaveMe: Open<BoxSaveMe>(page->boxSaveMe); break;
            case Shown::BuyCoin:
                // The balance is emptied before ButSaveCoin is pressed, so the press finds no
                // coins to pay with.
                Modules::totalCoin = 0;
                Open<BoxSaveMe>(page->boxSaveMe);
                if (page->boxSaveMe) page->boxSaveMe->GetComponent<BoxSaveMe>()->ButSaveCoin();
                break;
            case Shown::Spin:
                // This popup is started by playing its animation by name rather than by CallStart,
                // so it does not go through Open.
                if (!page->PopupSpin) break;
                page->PopupSpin->SetActive(true);
                if (auto* animation = page->PopupSpin->GetComponent<UIAnimation>()) animation->Play("ShowSpinlucky");
                break;
            case Shown::Complete: Open<FormLevelComplete>(page->formCompleteLevel); break;
            case Shown::Failed: Open<FormLevelFailed>(page->formFailedLevel); break;
            case Shown::Endless: Open<FormEndlessComplete>(page->formCompleteEndless); break;
            case Shown::Language: OpenLanguageBox(); break;
            case Shown::MiniShop:
                // The balance is set before the box is shown. The count is changed afterwards,
                // which is why a Redraw has to follow.
                Modules::totalCoin = 250;
                page->ShowMiniShopItem(TypeItemBuy::Magnet);
                if (page->Minishop)
                    if (auto* mini = page->Minishop->GetComponent<MiniShopItem>()) {
                        mini->number = 2;  // more than 250 bananas pay for: the buy button is tinted
                        mini->Redraw();
                    }
                break;
            case Shown::ShopOverRun:
                // The revive box short of bananas, its coin box, and "yes": the shop over the run.
                Modules::totalCoin = 0;
                Open<BoxSaveMe>(page->boxSaveMe);
                // The presses keep the order of play: the coin box has to come up before its "yes"
                // is pressed.
                if (page->boxSaveMe) page->boxSaveMe->GetComponent<BoxSaveMe>()->ButSaveCoin();
                if (page->boxBuyCoin) page->boxBuyCoin->GetComponent<BoxBuyCoin>()->ButYesClick();
                break;
        }
    }

private:
    // The settings popup's language box, on its own canvas over the play screen.
    static void OpenLanguageBox() {
        GameObject* root = UI::LoadScreen("UI/BoxLanguage.json");
        // The box may be switched off inside its screen, so root and box are both activated before
        // CallStart.
        auto* box = root ? root->GetComponentInChildren<BoxLanguage>(true) : nullptr;
        if (!box) return;
        root->SetActive(true);
        box->gameObject()->SetActive(true);
        box->CallStart();
    }

    // T names the component whose CallStart runs, after its object has been activated. An empty
    // handle or a missing component is passed over without an error.
    template <class T>
    static void Open(const Handle<GameObject>& popup) {
        if (!popup) return;
        popup->SetActive(true);
        if (T* c = popup->GetComponent<T>()) c->CallStart();
    }
};

// The order matters: managers first, then the mode and level, then the play screen, and last the
// opener that looks up the page.
void Build(Shown shown) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    managers->AddComponent<Purchaser>();
    Modules::runEndless = shown == Shown::Endless;  // before the play screen starts in its mode
    Modules::levelRun = 5;
    PopupPreview::Backdrop();
    BuildPlayScreen();
    GameObject::Create("PopupPreview")->AddComponent<PopupPreviewOpener>()->shown = shown;
}

}  // namespace

void PopupPreview::Backdrop() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vector3{0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    // One counter sets both depth and drawing order: far gets local z 30 and order 0, middle 29
    // and 1, near 28 and 2. As children of the camera, the layers move with it.
    int order = 0;
    for (const char* layer : {"far", "middle", "near"}) {
        GameObject* g = GameObject::Create(layer, cam);
        g->transform().SetLocalPosition({0, 0, 30.0f - order});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = std::string("Sprites/Background/") + layer + ".svg";
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {19.2f * 3, 10.8f};  // three widths: a 20:9 or wider phone sees no bare edge
        r->sortingLayerName = "Background";
        r->sortingOrder = order++;
    }
}

namespace {
// The bool exists for its initializer, which registers the scenes before main. Register must
// therefore work at that stage, when statics of other files may not be set up yet.
const bool kRegistered = [] {
    const std::pair<const char*, Shown> scenes[] = {{"Pause", Shown::Pause},
                                                    {"SaveMe", Shown::SaveMe},
                                                    {"BuyCoin", Shown::BuyCoin},
                                                    {"Spin", Shown::Spin},
                                                    {"Complete", Shown::Complete},
                                                    {"Failed", Shown::Failed},
                                                    {"Endless", Shown::Endless},
                                                    {"Language", Shown::Language},
                                                    {"MiniShop", Shown::MiniShop},
                                                    {"ShopOverRun", Shown::ShopOverRun}};
    // Each lambda copies its shown value, because it runs when the scene loads, after this table
    // is gone.
    for (const auto& [name, shown] : scenes)
        SceneManager::Register(std::string(PopupPreview::kPrefix) + name, [shown = shown](Scene&) { Build(shown); });
    return true;
}();
}  // namespace
