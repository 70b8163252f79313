#pragma once
// The shop screen: four pages (items, upgrades, packs, offers) behind four tabs, the
// page title, the player's bananas, the home button and the coin box. It opens on
// DataManager::pageShopStart and leads back where the player came from (ShopScene).
//
// The layout (UI/page_shop.json) names its parts: Pages/Items|Upgrades|Packs|Special,
// Tabs/btnItems|btnUpgrades|btnPack|btnSpecial (child 0 shown when chosen, child 1 when
// not), Header/txtTitle (a keyed label), Header/Coins/Text, Header/btnExit, btnPurChase
// (the banana counter's "+"), and the coin box BoxBuyCoin.
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class BoxShopSpecial;
class LabelLanguages;
class UIButton;
class UIText;

class PageShop : public ComponentT<PageShop> {
public:
    static inline PageShop* Instance = nullptr;

    Handle<GameObject> popup_Items, popup_Upgrade, popup_Pack, popup_Special, popup_BuyCoins;
    Handle<LabelLanguages> txttitleShop;
    Handle<UIButton> btnItems, btnUpgrades, btnPack, btnSpecial, btnExit, btnPurChase;
    Handle<UIText> txtCoins;
    std::string sprOnbutton = "Sprites/UI/button_wide_yellow.svg";
    std::string sprOffbutton = "Sprites/UI/button_wide.svg";
    Handle<GameObject> contentShopSpecial;
    std::vector<Handle<BoxShopSpecial>> list_BoxShopScpecial;
    std::vector<Handle<UIButton>> list_button;
    PAGE_SHOP shown = PAGE_SHOP::Item;  // the page on screen

    ~PageShop() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    static std::string TitleKey(PAGE_SHOP page);
    void ShowPageShop(PAGE_SHOP page);
    void ShowPagePack() { ShowPageShop(PAGE_SHOP::Pack); }
    void ShowPopup_BuyCoins();
    void CheckShopSpecial();
    void ButHomeClick();

private:
    void MarkTab(UIButton* chosen);
    int shownCoins_ = -1;
    int ownedPerks_ = -1;
};
