/*
 * Fills in the box's text handles and binds its close button, and gives boxes one way to play an
 * opening or closing state with or without an animation.
 */
#include "ui/BoxLevelWar.h"

#include <cstring>

#include "core/PopupActions.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(BoxLevelWar);

void PlayBoxState(GameObject* box, const char* state) {
    if (!box) return;
    auto* anim = box->GetComponent<UIAnimation>();
    if (anim && anim->Play(state)) return;
    // Reached when there is no UIAnimation or Play returns false: only "MessageBoxClose" hides the
    // box, any other state name shows it.
    box->SetActive(std::strcmp(state, "MessageBoxClose") != 0);
}

void BoxLevelWar::Awake() {
    // A handle that is already set wins over its path.
    if (!textTitle) textTitle = UI::Find<UIText>(gameObject(), titlePath_);
    if (!textContent) textContent = UI::Find<UIText>(gameObject(), contentPath_);
    PopupActions::Bind(gameObject(), closePath_, [this] { ButCloseClick(); });
}

void BoxLevelWar::ButCloseClick() { PlayBoxState(gameObject(), "MessageBoxClose"); }

void BoxLevelWar::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "textTitle", titlePath_);
    Fields::Read(j, "textContent", contentPath_);
    Fields::Read(j, "btnClose", closePath_);
}
