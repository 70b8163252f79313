#pragma once
// How the menu's popups close: their "Close" animation when they have one (it hides the
// root at its end), else at once.
class GameObject;

namespace MenuPopup {
void Close(GameObject* popup);
}  // namespace MenuPopup
