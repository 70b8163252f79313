/*
 * Runs the popup that sells one kind of item for bananas during play. CallStart picks the item,
 * fills in its texts and picture from the shop record and resets the amount. Up and Down change
 * the amount and Redraw shows the result, while Buy turns bananas into stock. The shown price, the
 * button's tint and the charge agree because they all come from TotalPrice.
 */
#include "shop/MiniShopItem.h"

#include <algorithm>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "localization/LabelLanguages.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(MiniShopItem);

namespace {
constexpr Color kCanBuy{1, 1, 1, 1};
constexpr Color kCannotBuy{116 / 255.0f, 116 / 255.0f, 166 / 255.0f, 1};

// Gives null when the root, the child or the component is missing, so callers can skip a widget
// the layout lacks.
template <class T>
T* Part(const GameObject* root, const char* path) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

void MiniShopItem::Start() {
    auto wire = [this](const char* path, void (MiniShopItem::*action)()) {
        if (auto* b = Part<UIButton>(gameObject(), path)) b->SetUpEvent([this, action] { (this->*action)(); });
    };
    wire("Panel/btnExit", &MiniShopItem::Exit);
    wire("Panel/btnBuy", &MiniShopItem::Buy);
    wire("Panel/btnIncre", &MiniShopItem::Up);
    wire("Panel/btnDes", &MiniShopItem::Down);
    if (Modules::megaSale) megaSale = 2;
}

void MiniShopItem::CallStart(TypeItemBuy item) {
    type = item;
    // Checked again at each opening, so a perk gained since Start counts: 3 items then cost 3 *
    // 200 / 2 = 300 instead of 600.
    if (Modules::megaSale) megaSale = 2;
    const auto* list = DataManager::Instance ? &DataManager::Instance->shopModel.shop_Items : nullptr;
    const int i = static_cast<int>(item);
    // The enum value is the index into shop_Items, so the list must keep the enum's order. Out of
    // range, the previous name and picture stay.
    if (list && i >= 0 && i < static_cast<int>(list->size())) {
        const Shop_Item& record = (*list)[i];
        if (auto* image = Part<UIImage>(gameObject(), "Panel/imgItem"); image && Resources::Exists(record.image))
            image->SetSprite(record.image);
        for (auto [path, key] : {std::pair{"Panel/txtName", &record.name}, std::pair{"Panel/txtDesc", &record.Desc}})
            if (auto* label = Part<LabelLanguages>(gameObject(), path)) {
                label->KEY = *key;
                label->SetText();
            }
    }
    number = 0;
    Redraw();
}

// Call it after any change of the amount. The buy button is only tinted, not disabled, so Buy has
// to check the price itself.
void MiniShopItem::Redraw() {
    if (auto* image = Part<UIImage>(gameObject(), "Panel/btnBuy"))
        image->color = Modules::totalCoin >= TotalPrice() ? kCanBuy : kCannotBuy;
    if (auto* t = Part<UIText>(gameObject(), "Panel/txtNumberHaving")) t->SetText(std::to_string(number));
    if (auto* t = Part<UIText>(gameObject(), "Panel/txtTotalPrice")) t->SetText(std::to_string(TotalPrice()));
}

void MiniShopItem::Up() {
    ++number;
    Redraw();
    PopupActions::Click();
}

void MiniShopItem::Down() {
    // Below 0 the price would turn negative and Buy would pay bananas out.
    if (number <= 0) return;
    --number;
    Redraw();
    PopupActions::Click();
}

void MiniShopItem::Buy() {
    PopupActions::Click();
    const int price = TotalPrice();
    StockProperty* stock = Modules::StockOf(type);
    // With too few bananas or no stock for this item, the popup stays open and the clock is left
    // alone.
    if (Modules::totalCoin < price || !stock) return;
    {
        SaveLoadData::Batch batch;  // what was paid and what it bought, together
        Modules::totalCoin -= price;
        SaveLoad::SaveTotalCoin();
        *stock += number;
        SaveLoad::SaveTotalItem(type);
    }
    gameObject()->SetActive(false);
    if (PagePlay::Instance) PagePlay::Instance->UpdateItem();
    Time::timeScale = 1;
}

void MiniShopItem::Exit() {
    gameObject()->SetActive(false);
    Time::timeScale = 1;
    PopupActions::Click();
}
