// Preview scenes of the shop for headless screenshots: "Shop/Item", "Shop/Upgrade",
// "Shop/Pack" and "Shop/Special" make the persistent managers as the first scene does
// (the store included), then open the shop on that page. "Shop/Confirm" opens the pack
// page and asks the store for the mini pack, so its confirmation dialog shows (with
// --store-answer ask). "Shop/Sale" is the special-sale popup alone.
#include <string>

#include "core/Enums.h"
#include "core/Persistent.h"
#include "persistence/DataManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "services/AdsManager.h"
#include "shop/PageShop.h"
#include "shop/Purchaser.h"
#include "ui/ScreenCamera.h"

namespace {
class ShopPreviewOpener : public ComponentT<ShopPreviewOpener> {
public:
    PAGE_SHOP page = PAGE_SHOP::Item;
    bool confirm = false;
    void Start() override {
        if (DataManager::Instance) DataManager::Instance->pageShopStart = page;
        SceneManager::LoadScene("Shop");
        if (confirm)
            DelayAction(0.5f, [] {
                if (Purchaser::Instance) Purchaser::Instance->BuyProductID("buy_1_minipack");
            }, TimeKind::Real);
        KeepAcrossScenes(gameObject());
    }
};

void Managers() {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    managers->AddComponent<Purchaser>();
}

const bool kRegistered = [] {
    for (const char* name : {"Item", "Upgrade", "Pack", "Special"})
        SceneManager::Register(std::string("Shop/") + name, [name](Scene&) {
            Managers();
            GameObject::Create("ShopPreview")->AddComponent<ShopPreviewOpener>()->page = *FromName<PAGE_SHOP>(name);
        });
    SceneManager::Register("Shop/Confirm", [](Scene&) {
        Managers();
        auto* opener = GameObject::Create("ShopPreview")->AddComponent<ShopPreviewOpener>();
        opener->page = PAGE_SHOP::Pack;
        opener->confirm = true;
    });
    SceneManager::Register("Shop/Sale", [](Scene&) {
        Managers();
        BuildScreenCamera();
        GameObject* canvas = GameObject::Create("Menu");
        if (GameObject* sale = UI::LoadScreen("UI/box_sale.json", canvas)) sale->SetActive(true);
    });
    return true;
}();
}  // namespace
