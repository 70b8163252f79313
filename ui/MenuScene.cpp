// The "Menu" scene: the home screen and the popups that live on it, each loaded from its
// own layout, hidden, and opened by the menu by showing its root.
#include "core/Modules.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "ui/ScreenCamera.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "shop/BoxBuyCoin.h"
#include "shop/SaleSpecial.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"

namespace {
constexpr const char* kLayout = "UI/page_menu.json";

// Loads one popup layout below the canvas and hides it at once. The result is null when the layout
// does not load, so callers test it before asking for components.
GameObject* Popup(GameObject* canvas, const char* layout) {
    GameObject* popup = UI::LoadScreen(layout, canvas);
    if (popup) popup->SetActive(false);
    return popup;
}

void BuildMenu(Scene&) {
    BuildScreenCamera();
    GameObject* holder = GameObject::Create("Menu");
    holder->SetActive(false);  // bound before anything wakes
    GameObject* root = UI::LoadScreen(kLayout, holder);
    if (!root) return;
    // The page component is added by code, and the inactive holder gives time to fill its handles
    // first.
    auto* page = root->AddComponent<PageMenu>();
    // The strings from here on are child paths inside page_menu.json; a node renamed or moved
    // there must be changed here too, or its handle is no longer bound.
    page->btnRate = root->FindChild("btnRate");
    page->textButPlay = UI::Find<UIText>(root, "btnPlaySellectChapter/Text");
    page->textButEndless = UI::Find<UIText>(root, "btnPlayRunEnless/Text");
    page->btnSetting = UI::Find<UIButton>(root, "btnSetting");
    page->btnShop = UI::Find<UIButton>(root, "btnShop");
    page->btnAchivement = UI::Find<UIButton>(root, "btnAchivement");
    page->btnPlaySellectChapter = UI::Find<UIButton>(root, "btnPlaySellectChapter");
    page->btnPlayRunEnless = UI::Find<UIButton>(root, "btnPlayRunEnless");
    page->btnSpecial = UI::Find<UIButton>(root, "btnSpecial");
    page->btnDailyreward = UI::Find<UIButton>(root, "btnDailyreward");
    page->btnLuckySpin = UI::Find<UIButton>(root, "btnLuckySpin");
    page->btnWatchAds = UI::Find<UIButton>(root, "btnWatchAds");
    page->btnShowPopupFirstRechrage = UI::Find<UIButton>(root, "btnShowPopupFirstRechrage");
    page->btnPurchase = UI::Find<UIButton>(root, "Coins/btnPurchase");
    page->btnInvite = UI::Find<UIButton>(root, "btnInvite");
    page->btnGoogleSv = UI::Find<UIButton>(root, "btnGoogleSv");
    page->btnGoogleLeader = UI::Find<UIButton>(root, "btnGoogleLeader");
    page->bgButtonAchive = UI::Find<UIImage>(root, "AchiveGlow");
    // The badge is a child of the achievement button, so it disappears along with it.
    page->notifAchivement = UI::Find<UIImage>(root, "btnAchivement/Badge");
    page->txtTimeCountdownSpin = UI::Find<UIText>(root, "txtTimeCountdownSpin");
    page->txtCoin = UI::Find<UIText>(root, "Coins/txtCoin");

    // Popups over the menu, in the order they may stack.
    page->Popup_Setting = Popup(root, "UI/box_setting.json");
    // The page keeps no handle to this popup or the next one, so code that opens them has to find
    // them another way.
    Popup(root, "UI/box_credits.json");
    Popup(root, "UI/box_moregame.json");
    page->rate = Popup(root, "UI/box_rate.json");
    page->Popup_Achivement = Popup(root, "UI/box_achievement.json");
    page->Popup_Dailyreward = Popup(root, "UI/box_daily.json");
    page->Popup_LuckySpin = Popup(root, "UI/box_spin_menu.json");
    // The field for the sale box is called Popup_LuckyCharm; go by the layout path, not the field
    // name.
    page->Popup_LuckyCharm = Popup(root, "UI/box_sale.json");
    // The sale box needs the object of the menu's special button, so btnSpecial has to be bound
    // before this point. Either may be absent, and then the link is simply not made.
    if (auto* sale = page->Popup_LuckyCharm ? page->Popup_LuckyCharm->GetComponent<SaleSpecial>() : nullptr)
        if (UIButton* special = page->btnSpecial.Get()) sale->btnFirt = special->gameObject();
    page->Popup_FirstRecharge = Popup(root, "UI/box_firstgift.json");
    GameObject* buyCoin = Popup(root, "UI/box_buycoin.json");
    if (auto* box = buyCoin ? buyCoin->GetComponent<BoxBuyCoin>() : nullptr) box->additiveIAP = false;  // no run to return to
    page->Popup_buyCoins = buyCoin;
    // The cover's own canvas sorts it over the popups.
    page->PanelMask = root->FindChild("PanelMask");
    // The popups were deactivated one by one, so switching the holder on shows the menu without
    // them.
    holder->SetActive(true);
}
}  // namespace

REGISTER_SCENE("Menu", BuildMenu);
