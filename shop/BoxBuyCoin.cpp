/*
 * Asks whether the player wants to buy bananas and, on yes, leads to the shop's pack page by one
 * of three routes: the shop already open, the shop scene added over the run, or the shop loaded
 * through LoadingSceneManager. Either answer hides the box and ends with PopupActions::Click.
 */
#include "shop/BoxBuyCoin.h"

#include "core/Modules.h"
#include "core/PopupActions.h"
#include "persistence/DataManager.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"
#include "shop/PageShop.h"
#include "ui/LoadingSceneManager.h"

REGISTER_COMPONENT(BoxBuyCoin);

void BoxBuyCoin::Awake() {
    PopupActions::Bind(gameObject(), btnYes, [this] { ButYesClick(); });
    PopupActions::Bind(gameObject(), btnNo, [this] { ButNoClick(); });
}

void BoxBuyCoin::SetTextBoxBuyCoins(const std::string& title, const std::string& desc) {
    // A text that is not found is skipped, and the other is still set.
    if (auto* t = UI::Find<UIText>(gameObject(), txtTitle)) t->SetText(title);
    if (auto* d = UI::Find<UIText>(gameObject(), txtDesc)) d->SetText(desc);
}

void BoxBuyCoin::ButYesClick() {
    // Set ahead of the branches, so it holds whichever route is taken.
    Modules::tabIAPBuyCoin = true;
    DataManager* manager = DataManager::Instance;
    if (manager && manager->pageShop && PageShop::Instance) {
        PageShop::Instance->ShowPagePack();
    } else if (additiveIAP) {
        // Over the run: the run stays loaded, its revive countdown held by pauseTimeSave.
        if (const Scene* active = SceneManager::GetActiveScene()) Modules::oldScene = active->name();
        // Set before the load is requested, so the start page is already chosen when the shop
        // scene comes up.
        if (manager) manager->pageShopStart = PAGE_SHOP::Pack;
        SceneManager::LoadScene(Key_Const::Shop, LoadSceneMode::Additive);
    } else {
        LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack);
    }
    // Written on each route, so a box with the flag off also clears a true left by an earlier one.
    Modules::additiveIAP = additiveIAP;
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void BoxBuyCoin::ButNoClick() {
    // Declining releases the revive countdown; the yes path leaves the hold untouched.
    Modules::pauseTimeSave = false;
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void BoxBuyCoin::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "additiveIAP", additiveIAP);
    PopupActions::ReadTexts(fields, {{"txtTitle", &txtTitle}, {"txtDesc", &txtDesc}, {"btnYes", &btnYes}, {"btnNo", &btnNo}});
}
