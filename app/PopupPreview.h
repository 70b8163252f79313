#pragma once
// Preview scenes of the run's popups, for screenshots and for designers: a still jungle
// backdrop, the persistent managers, the play screen with sample counters, and one popup
// opened the way the play screen opens it. Scene names: "Popups/Pause",
// "Popups/SaveMe", "Popups/BuyCoin" (over the revive box), "Popups/Spin",
// "Popups/Complete", "Popups/Failed", "Popups/Endless". The result
// screens add their bananas to the save store, so run them with --no-save.
#include <string>

class GameObject;

namespace PopupPreview {
inline constexpr const char* kPrefix = "Popups/";
// The still jungle behind every preview, with the main camera.
void Backdrop();
// The persistent managers and a canvas holding the menu popup of `layout`, hidden, as the
// menu loads it (previews, tests, benchmarks).
GameObject* MenuPopup(const std::string& layout);
}  // namespace PopupPreview
