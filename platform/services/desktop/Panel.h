#pragma once
// The full-screen panels of the desktop services (the house interstitial, the video,
// the games-service screens): a screen file on its own top canvas that outlives scene
// loads, closed by destroying it.
#include <functional>
#include <string>

class GameObject;

namespace Panel {
// Loads `layout` shown, above every game canvas; null (with the loader's error lines)
// when it cannot be built.
GameObject* Open(const std::string& layout);
// `action` on a click of the object at `path` (it gets a pointer target if it has none).
void OnClick(GameObject* root, const std::string& path, std::function<void()> action);
void SetText(GameObject* root, const std::string& path, const std::string& text);
void Show(GameObject* root, const std::string& path, bool shown);
void Close(GameObject* root);
// Panels draw above this canvas order; game canvases stay below it.
inline constexpr int kSortOrder = 1000;
}  // namespace Panel
