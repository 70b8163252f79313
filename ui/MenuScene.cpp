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

template <class T>
Handle<T> Part(GameObject* root, const char* path) {
    return UI::Find<T>(root, path);
}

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
    auto* page = root->AddComponent<PageMenu>();
    page->btnRate = root->FindChild("btnRate");
    page->textButPlay = Part<UIText>(root, "btnPlaySellectChapter/Text");
    page->textButEndless = Part<UIText>(root, "btnPlayRunEnless/Text");
    page->btnSetting = Part<UIButton>(root, "btnSetting");
    page->btnShop = Part<UIButton>(root, "btnShop");
    page->btnAchivement = Part<UIButton>(root, "btnAchivement");
    page->btnPlaySellectChapter = Part<UIButton>(root, "btnPlaySellectChapter");
    page->btnPlayRunEnless = Part<UIButton>(root, "btnPlayRunEnless");
    page->btnSpecial = Part<UIButton>(root, "btnSpecial");
    page->btnDailyreward = Part<UIButton>(root, "btnDailyreward");
    page->btnLuckySpin = Part<UIButton>(root, "btnLuckySpin");
    page->btnWatchAds = Part<UIButton>(root, "btnWatchAds");
    page->btnShowPopupFirstRechrage = Part<UIButton>(root, "btnShowPopupFirstRechrage");
    page->btnPurchase = Part<UIButton>(root, "Coins/btnPurchase");
    page->btnInvite = Part<UIButton>(root, "btnInvite");
    page->btnGoogleSv = Part<UIButton>(root, "btnGoogleSv");
    page->bgButtonAchive = Part<UIImage>(root, "AchiveGlow");
    page->notifAchivement = Part<UIImage>(root, "btnAchivement/Badge");
    page->txtTimeCountdownSpin = Part<UIText>(root, "txtTimeCountdownSpin");
    page->txtCoin = Part<UIText>(root, "Coins/txtCoin");

    // Popups over the menu, in the order they may stack.
    page->Popup_Setting = Popup(root, "UI/box_setting.json");
    Popup(root, "UI/box_credits.json");
    Popup(root, "UI/box_moregame.json");
    page->rate = Popup(root, "UI/box_rate.json");
    page->Popup_Achivement = Popup(root, "UI/box_achievement.json");
    page->Popup_Dailyreward = Popup(root, "UI/box_daily.json");
    page->Popup_LuckySpin = Popup(root, "UI/box_spin_menu.json");
    page->Popup_LuckyCharm = Popup(root, "UI/box_sale.json");
    if (auto* sale = page->Popup_LuckyCharm ? page->Popup_LuckyCharm->GetComponent<SaleSpecial>() : nullptr)
        if (UIButton* special = page->btnSpecial.Get()) sale->btnFirt = special->gameObject();
    page->Popup_FirstRecharge = Popup(root, "UI/box_firstgift.json");
    GameObject* buyCoin = Popup(root, "UI/box_buycoin.json");
    if (auto* box = buyCoin ? buyCoin->GetComponent<BoxBuyCoin>() : nullptr) box->additiveIAP = false;  // no run to return to
    page->Popup_buyCoins = buyCoin;
    // The cover's own canvas sorts it over the popups.
    page->PanelMask = root->FindChild("PanelMask");
    holder->SetActive(true);
}
}  // namespace

REGISTER_SCENE("Menu", BuildMenu);
