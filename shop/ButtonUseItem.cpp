/*
 * Turns a press on an item button into a power-up for the running hero or a visit to the in-play
 * shop. ReadFields takes the item and the child paths, Awake resolves those paths into handles and
 * Start hooks up the click, so paths read after Awake have no effect. A press ends with the play
 * page, if there is one, refreshing its counts.
 */
#include "shop/ButtonUseItem.h"

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIText.h"
#include "player/PlayerController.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(ButtonUseItem);

void ButtonUseItem::Awake() {
    if (!btnAdd && !addPath_.empty()) btnAdd = gameObject()->FindChild(addPath_);
    if (!label && !labelPath_.empty())
        if (GameObject* g = gameObject()->FindChild(labelPath_)) label = g->GetComponent<UIText>();
}

void ButtonUseItem::Start() {
    if (auto* button = GetComponent<UIButton>()) button->SetUpEvent([this] { OnClick(); });
}

// One from the stock starts the power-up on the hero; with none left the in-play shop opens.
void ButtonUseItem::OnClick() {
    PagePlay* page = PagePlay::Instance;
    StockProperty* stock = Modules::StockOf(itemType);
    PlayerController* hero = PlayerController::Instance;
    if (stock && *stock > 0) {
        // With stock but no hero the press spends nothing: the count drops only when there is
        // someone to receive the power-up.
        if (hero) {
            *stock -= 1;
            switch (itemType) {
            case TypeItemBuy::Magnet: hero->UsingMagnet(); break;
            case TypeItemBuy::X2Banana: hero->UsingX2Banana(); break;
            case TypeItemBuy::Protect: hero->UsingProtect(false, true, -1); break;
            case TypeItemBuy::Reborn: hero->UsingRevival(); break;
            default: break;
            }
        }
    } else if (page) {
        page->ShowMiniShopItem(itemType);
    }
    if (page) page->UpdateItem();  // shows and stores the new counts
    PopupActions::Click();
}

void ButtonUseItem::ReadFields(const nlohmann::json& j) {
    Fields::Note(j, "itemType");
    // A string is looked up as an enum name, and an unknown one is logged and leaves the item as
    // it was. A number or a missing key goes to Fields::Read instead.
    if (auto it = j.find("itemType"); it != j.end() && it->is_string()) {
        if (auto type = FromName<TypeItemBuy>(it->get<std::string>())) itemType = *type;
        else Log::Error("ButtonUseItem: 'itemType' " + it->dump() + " is not an item; keeping Magnet");
    } else {
        Fields::Read(j, "itemType", itemType);
    }
    Fields::Read(j, "btnAdd", addPath_);
    Fields::Read(j, "label", labelPath_);
}
