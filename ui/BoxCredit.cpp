/*
 * Wires the confirm button of the credits box to a handler that closes the box through MenuPopup.
 */
#include "ui/BoxCredit.h"

#include "core/PopupActions.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "ui/MenuPopup.h"
#include "ui/PageSetting.h"

REGISTER_COMPONENT(BoxCredit);

void BoxCredit::Start() { PopupActions::Bind(gameObject(), btnConfirm, [this] { ButConfirmClick(); }); }

void BoxCredit::ButConfirmClick() {
    // The box held by the settings page comes first; without a page, or with its handle empty,
    // this component's own object is closed.
    GameObject* box = PageSetting::Instance && PageSetting::Instance->boxCredit ? PageSetting::Instance->boxCredit.Get()
                                                                                 : gameObject();
    MenuPopup::Close(box);
    PopupActions::Click();
}

void BoxCredit::ReadFields(const nlohmann::json& fields) { Fields::Read(fields, "btnConfirm", btnConfirm); }
