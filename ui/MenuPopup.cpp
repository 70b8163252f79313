/*
 * Hides an open popup, by animation where one can play, and ignores one already hidden.
 */
#include "ui/MenuPopup.h"

#include "platform/engine/Object.h"
#include "platform/ui/UIAnimation.h"

namespace MenuPopup {
void Close(GameObject* popup) {
    if (!popup || !popup->activeSelf()) return;
    auto* animation = popup->GetComponent<UIAnimation>();
    if (animation && animation->Has("Close") && popup->activeInHierarchy()) {
        // The handle lets the callback notice a popup destroyed while its animation was running.
        animation->Play("Close", [popup = Handle<GameObject>(popup)] {
            if (popup) popup->SetActive(false);
        });
        return;
    }
    popup->SetActive(false);
}
}  // namespace MenuPopup
