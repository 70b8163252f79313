/*
 * Assembles the shop scene and leads back out of it. BuildShop, registered under the name Shop,
 * loads the page layout, ties the PageShop fields to widgets by child path and hangs the hidden
 * coin box under the same root. ButHomeClick leaves in one of two ways, chosen by
 * Modules::additiveIAP, which stands for a shop laid over a run.
 */
#include "shop/ShopScene.h"

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "localization/LabelLanguages.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"
#include "shop/BoxBuyCoin.h"
#include "shop/PageShop.h"
#include "ui/ScreenCamera.h"
#include "ui/UIButton.h"

namespace {
constexpr const char* kLayout = "UI/page_shop.json";
constexpr const char* kCoinBox = "UI/box_buycoin.json";

template <class T>
Handle<T> Part(GameObject* root, const char* path) {
    GameObject* g = root->FindChild(path);
    T* t = g ? g->GetComponent<T>() : nullptr;
    // A missing widget is logged and gives an empty handle, so the rest of the page is still tied
    // up.
    if (!t) Log::Error(std::string("Shop scene: ") + kLayout + " has no " + path);
    return t;
}

void BuildShop(Scene&) {
    // Over a run the play scene's camera already draws (and hears); the shop covers it.
    if (!SceneManager::GetSceneByName("Play")) BuildScreenCamera();
    GameObject* root = UI::LoadScreen(kLayout);
    PageShop* page = root ? root->GetComponent<PageShop>() : nullptr;
    if (!page) {
        Log::Error(std::string("Shop scene: ") + kLayout + " gave no PageShop; only a way home is left");
        // This reduced page keeps the path Header/btnExit, which the lookup below needs to find
        // the exit button; the other widgets looked up through Part are then logged as missing.
        root = UI::LoadScreenText(R"({"objects": [{"name": "PageShop", "components": [{"type": "Canvas", "sortOrder": 20},
            {"type": "UIRect", "anchor": "stretch"}, {"type": "UIImage", "color": "#2B6B1E"}, {"type": "PageShop"}],
            "children": [{"name": "Header", "children": [{"name": "btnExit", "components": [{"type": "UIRect",
            "anchor": "top-left", "anchoredPosition": [40, -30], "size": [150, 150]}, {"type": "UIImage",
            "sprite": "Sprites/UI/button_round.svg"}, {"type": "UIButton"}]}]}]}]})", "Shop scene fallback");
        if (!root) return;
        page = root->GetComponent<PageShop>();
    }
    // The pages are looked up without an error line, so these fields can be null.
    page->popup_Items = root->FindChild("Pages/Items");
    page->popup_Upgrade = root->FindChild("Pages/Upgrades");
    page->popup_Pack = root->FindChild("Pages/Packs");
    page->popup_Special = root->FindChild("Pages/Special");
    page->contentShopSpecial = root->FindChild("Pages/Special");
    page->txttitleShop = Part<LabelLanguages>(root, "Header/txtTitle");
    page->txtCoins = Part<UIText>(root, "Header/Coins/Text");
    page->btnExit = Part<UIButton>(root, "Header/btnExit");
    page->btnPurChase = Part<UIButton>(root, "btnPurChase");
    page->btnItems = Part<UIButton>(root, "Tabs/btnItems");
    page->btnUpgrades = Part<UIButton>(root, "Tabs/btnUpgrades");
    page->btnPack = Part<UIButton>(root, "Tabs/btnPack");
    page->btnSpecial = Part<UIButton>(root, "Tabs/btnSpecial");
    if (GameObject* coins = UI::LoadScreen(kCoinBox, root)) {
        coins->SetActive(false);
        if (auto* box = coins->GetComponent<BoxBuyCoin>()) box->additiveIAP = false;  // already in the shop
        page->popup_BuyCoins = coins;
    }
}
}  // namespace

void ShopScene::ButHomeClick() {
    PopupActions::Click();
    // Over a run the flags are cleared first and just the shop is unloaded, so the run underneath
    // is kept and the time scale is not touched here.
    if (Modules::additiveIAP) {
        Modules::additiveIAP = false;
        Modules::pauseTimeSave = false;
        SceneManager::UnloadScene("Shop");
        if (PagePlay::Instance) PagePlay::Instance->UpdateItem();
        return;
    }
    // Set before the load, so that the scene returned to starts at normal speed.
    Time::timeScale = 1;
    SceneManager::LoadScene(Modules::oldScene);
}

REGISTER_SCENE("Shop", BuildShop);
