/*
 * Drives the shop screen: Start wires the buttons and opens the first page, ShowPageShop swaps
 * panel, title and tab together, and Update polls the back key, the banana total and the owned
 * perks. Polling lets the header and the offer boxes follow changes made elsewhere, such as a
 * completed purchase, without a call from there. DataManager holds the state that outlasts the
 * page: which page to open on and whether the shop is open.
 */
#include "shop/PageShop.h"

#include "core/Modules.h"
#include "core/PopupActions.h"
#include "localization/LabelLanguages.h"
#include "localization/Language.h"
#include "persistence/DataManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "shop/ShopBoxes.h"
#include "shop/ShopScene.h"
#include "ui/BackKeyButton.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(PageShop);

namespace {
// Packs the owned offers into one number, bit i for offer i, so Update can spot a change with a
// single compare. Owning offers 0 and 2 gives 1 + 4 = 5.
int OwnedPerks() {
    int bits = 0;
    for (int i = 0; i < static_cast<int>(EnumCount<TypeSpecialPack>()); ++i)
        if (OwnsOffer(static_cast<TypeSpecialPack>(i))) bits |= 1 << i;
    return bits;
}
}  // namespace

PageShop::~PageShop() {
    // Only the registered page clears the pointer; a second copy going away leaves the first one
    // in place.
    if (Instance == this) Instance = nullptr;
}

void PageShop::Awake() {
    if (!Instance) Instance = this;
}

void PageShop::Start() {
    auto wire = [](const Handle<UIButton>& b, std::function<void()> action) {
        if (UIButton* button = b.Get()) button->SetUpEvent(std::move(action));
    };
    wire(btnExit, [this] { ButHomeClick(); });
    wire(btnPurChase, [this] { ShowPagePack(); });
    wire(btnItems, [this] { ShowPageShop(PAGE_SHOP::Item); });
    wire(btnUpgrades, [this] { ShowPageShop(PAGE_SHOP::Upgrade); });
    wire(btnPack, [this] { ShowPageShop(PAGE_SHOP::Pack); });
    wire(btnSpecial, [this] { ShowPageShop(PAGE_SHOP::Special); });
    // Must be filled before the ShowPageShop call below: MarkTab walks this list, and with it
    // empty no tab would be marked.
    list_button = {btnItems, btnUpgrades, btnPack, btnSpecial};
    ShowPageShop(DataManager::Instance ? DataManager::Instance->pageShopStart : PAGE_SHOP::Item);
    // Keyed labels start in English; the shop is read in the player's language.
    if (Modules::codeLanguage == "VN") Language::ChangeLanguage(Languages::vn);
}

void PageShop::OnEnable() {
    if (DataManager::Instance) DataManager::Instance->pageShop = true;
}

void PageShop::OnDisable() {
    if (DataManager::Instance) DataManager::Instance->pageShop = false;
}

void PageShop::Update() {
    if (Input::BackKeyDown() && !BackKeyButton::TakesKey()) {  // a coin box over the shop closes first
        BackKeyButton::Take();  // the run under a shop opened over it must not act on it too
        ButHomeClick();
    }
    // shownCoins_ starts at -1, so the first update writes the label even for a player with 0
    // bananas.
    if (Modules::totalCoin != shownCoins_) {
        shownCoins_ = Modules::totalCoin;
        if (UIText* t = txtCoins.Get()) t->SetText(std::to_string(shownCoins_));
    }
    // A perk bought while its box is on screen: the box goes at once, not at the next visit.
    if (const int owned = OwnedPerks(); owned != ownedPerks_) {
        // -1 means nothing has been recorded yet, so the first look only stores what is owned and
        // the boxes are checked again on later changes.
        if (ownedPerks_ >= 0) CheckShopSpecial();
        ownedPerks_ = owned;
    }
}

std::string PageShop::TitleKey(PAGE_SHOP page) {
    switch (page) {
    case PAGE_SHOP::Item: return "SHOP_TITLE_ITEM";
    case PAGE_SHOP::Upgrade: return "SHOP_TITLE_UPGRADE";
    case PAGE_SHOP::Pack: return "SHOP_TITLE_SHOP";
    case PAGE_SHOP::Special: return "SHOP_TITLE_SPECIAL";
    }
    return "";
}

void PageShop::ShowPageShop(PAGE_SHOP page) {
    // All four panels are switched off first, so the code needn't know which one was open.
    for (const Handle<GameObject>* p : {&popup_Items, &popup_Upgrade, &popup_Pack, &popup_Special})
        if (GameObject* g = p->Get()) g->SetActive(false);
    if (LabelLanguages* title = txttitleShop.Get()) {
        title->KEY = TitleKey(page);
        title->SetText();
    }
    const Handle<GameObject>* panel = nullptr;
    UIButton* tab = nullptr;
    switch (page) {
    case PAGE_SHOP::Item: panel = &popup_Items, tab = btnItems.Get(); break;
    case PAGE_SHOP::Upgrade: panel = &popup_Upgrade, tab = btnUpgrades.Get(); break;
    case PAGE_SHOP::Pack: panel = &popup_Pack, tab = btnPack.Get(); break;
    case PAGE_SHOP::Special: panel = &popup_Special, tab = btnSpecial.Get(); break;
    }
    if (panel) {
        shown = page;
        if (GameObject* g = panel->Get()) g->SetActive(true);
        MarkTab(tab);
        // A stored start page of Pack is used up once shown, so the next visit opens on the items
        // again.
        if (page == PAGE_SHOP::Pack && DataManager::Instance) DataManager::Instance->pageShopStart = PAGE_SHOP::Item;
    }
    PopupActions::Click();
}

void PageShop::MarkTab(UIButton* chosen) {
    // Goes over each tab, not just the chosen one, so the tab chosen before falls back to its off
    // look. SetNativeSize follows SetSprite because it takes the size from the new sprite.
    for (const Handle<UIButton>& h : list_button) {
        UIButton* b = h.Get();
        if (!b) continue;
        const bool on = b == chosen;
        if (auto* image = b->GetComponent<UIImage>()) {
            image->SetSprite(on ? sprOnbutton : sprOffbutton);
            image->SetNativeSize();
        }
        GameObject* g = b->gameObject();
        if (g->childCount() > 0) g->GetChild(0)->SetActive(on);
        if (g->childCount() > 1) g->GetChild(1)->SetActive(!on);
    }
}

void PageShop::ShowPopup_BuyCoins() {
    if (GameObject* box = popup_BuyCoins.Get()) box->SetActive(true);
}

void PageShop::CheckShopSpecial() {
    for (const Handle<BoxShopSpecial>& h : list_BoxShopScpecial)
        if (BoxShopSpecial* box = h.Get()) box->CheckOwned();
}

void PageShop::ButHomeClick() { ShopScene::ButHomeClick(); }
