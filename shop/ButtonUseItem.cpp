#include "shop/ButtonUseItem.h"

#include <nlohmann/json.hpp>

#include "core/PagePlay.h"
#include "core/PopupActions.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/UIText.h"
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

void ButtonUseItem::OnClick() {
    if (PagePlay* page = PagePlay::Instance) page->UpdateItem();
    PopupActions::Click();
}

void ButtonUseItem::ReadFields(const nlohmann::json& j) {
    if (auto it = j.find("itemType"); it != j.end() && it->is_string()) {
        if (auto type = FromName<TypeItemBuy>(it->get<std::string>())) itemType = *type;
        else Log::Error("ButtonUseItem: 'itemType' " + it->dump() + " is not an item; keeping Magnet");
    } else {
        Fields::Read(j, "itemType", itemType);
    }
    Fields::Read(j, "btnAdd", addPath_);
    Fields::Read(j, "label", labelPath_);
}
