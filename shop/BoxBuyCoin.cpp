#include "shop/BoxBuyCoin.h"

#include "core/Modules.h"
#include "core/PopupActions.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(BoxBuyCoin);

void BoxBuyCoin::Awake() {
    PopupActions::Bind(gameObject(), btnYes, [this] { ButYesClick(); });
    PopupActions::Bind(gameObject(), btnNo, [this] { ButNoClick(); });
}

void BoxBuyCoin::SetTextBoxBuyCoins(const std::string& title, const std::string& desc) {
    if (auto* t = UI::Find<UIText>(gameObject(), txtTitle)) t->SetText(title);
    if (auto* d = UI::Find<UIText>(gameObject(), txtDesc)) d->SetText(desc);
}

void BoxBuyCoin::ButYesClick() {
    Log::Info("BoxBuyCoin: the shop is not in the game yet; declining");
    ButNoClick();
}

void BoxBuyCoin::ButNoClick() {
    Modules::pauseTimeSave = false;
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void BoxBuyCoin::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "additiveIAP", additiveIAP);
    PopupActions::ReadTexts(fields, {{"txtTitle", &txtTitle}, {"txtDesc", &txtDesc}, {"btnYes", &btnYes}, {"btnNo", &btnNo}});
}
