/*
 * Hides its own object when the close button or the back key is pressed.
 */
#include "ui/BoxPlaceholder.h"

#include "core/PopupActions.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(BoxPlaceholder);

void BoxPlaceholder::Awake() { PopupActions::Bind(gameObject(), btnClose, [this] { ButCloseClick(); }); }

void BoxPlaceholder::ButCloseClick() {
    gameObject()->SetActive(false);
    PopupActions::Click();
}

void BoxPlaceholder::Update() {
    // Goes through the button's handler, so both ways of closing also run PopupActions::Click.
    if (Input::BackKeyDown()) ButCloseClick();
}

void BoxPlaceholder::ReadFields(const nlohmann::json& fields) { PopupActions::ReadTexts(fields, {{"btnClose", &btnClose}}); }
