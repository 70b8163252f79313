#pragma once
// The UI layer: canvases of widgets (UIRect, UIImage, UIText, UIPointerTarget,
// UISlider, UIGroup, UIAnimation) on ordinary scene objects, so SetActive shows and
// hides a popup. Screens are data (assets/UI/*.json) built by LoadScreen.
//
// The renderer draws the UI after the world (UI::Draw) and the app loop hands pointer
// events to EventSystem; both use the same laid-out rectangles. Screen positions are
// pixels from the lower-left corner, y up.
#include <string>
#include <typeinfo>

#include "platform/engine/Object.h"

struct SDL_Renderer;

namespace UI {
// Lays every shown canvas out for the screen (Screen's size; Draw lays out too).
void Layout();
void LayoutFor(int widthPx, int heightPx);
// Draws every shown canvas, lowest sortOrder first, later siblings on top. The
// renderer calls it after the world, at the screen's size.
void Draw(SDL_Renderer* renderer, int widthPx, int heightPx);
// Frees the text textures made for `renderer`; its owner calls this before destroying it.
void ReleaseTextures(SDL_Renderer* renderer);
// The object of the topmost raycast target under a screen point, or null.
GameObject* Raycast(Vector2 screenPx);

// Builds a screen description ({"objects": [...]}, the scene data format) under
// `parent` (or as roots of the scene being built / the active scene) and returns its
// first root object. Whatever is wrong is logged with the file and the object's path;
// everything valid is still built. Null when nothing could be built.
GameObject* LoadScreen(const std::string& resourceName, GameObject* parent = nullptr);
// The same from JSON text; `where` names it in the error lines.
GameObject* LoadScreenText(const std::string& json, const std::string& where, GameObject* parent = nullptr);

// The component T on the object at `path` below `root` ("Panel/BtnResume"); logs and
// returns null when either is missing, so a screen with a renamed widget says so.
void ReportMissing(const GameObject* root, const std::string& path, const char* what);
template <class T>
T* Find(const GameObject* root, const std::string& path) {
    GameObject* g = root ? (path.empty() ? const_cast<GameObject*>(root) : root->FindChild(path)) : nullptr;
    if (!g) {
        ReportMissing(root, path, nullptr);
        return nullptr;
    }
    T* t = g->GetComponent<T>();
    if (!t) ReportMissing(root, path, typeid(T).name());
    return t;
}
}  // namespace UI
