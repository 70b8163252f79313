#include "ui/BackKeyButton.h"

#include <algorithm>
#include <vector>

#include "platform/data/Fields.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(BackKeyButton);

namespace {
// Shown popups in the order they opened; the last is on top.
std::vector<const BackKeyButton*>& Shown() {
    static std::vector<const BackKeyButton*> shown;
    return shown;
}
long long handledPress = 0;  // the back key press one took (presses count from 1)
}  // namespace

void BackKeyButton::OnEnable() {
    OnDisable();
    Shown().push_back(this);
}

void BackKeyButton::OnDisable() { std::erase(Shown(), this); }

bool BackKeyButton::OnTop() const { return !Shown().empty() && Shown().back() == this; }

bool BackKeyButton::TakesKey() {
    return !Shown().empty() || (Input::BackKeyDown() && handledPress == Input::BackKeyPress());
}

void BackKeyButton::Take() { handledPress = Input::BackKeyPress(); }

void BackKeyButton::Update() {
    if (!Input::BackKeyDown() || !OnTop() || handledPress == Input::BackKeyPress()) return;
    handledPress = Input::BackKeyPress();
    if (button.empty()) return;  // a box that must play out takes the key and ignores it
    auto* close = UI::Find<UIButton>(gameObject(), button);
    if (!close || !close->gameObject()->activeInHierarchy() || !close->IsInteractable()) return;
    close->ClickEvent.Invoke();
}

void BackKeyButton::ReadFields(const nlohmann::json& fields) { Fields::Read(fields, "button", button); }
