/*
 * Builds full-screen panels from screen files and wires up their parts. Open returns the root
 * object, which the other calls take, mostly with the path of a child; OnClick and Show report a
 * missing child and carry on.
 */
#include "platform/services/desktop/Panel.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIText.h"

namespace Panel {
GameObject* Open(const std::string& layout) {
    GameObject* root = UI::LoadScreen(layout);
    if (!root) return nullptr;
    // The larger order wins: a layout at 1200 stays there, while one at 5 is raised to 1000.
    if (auto* canvas = root->GetComponent<Canvas>()) canvas->sortOrder = std::max(canvas->sortOrder, kSortOrder);
    else Log::Error(layout + ": the panel's root has no Canvas; it may draw under the game");
    SceneManager::DontDestroyOnLoad(root);
    root->SetActive(true);
    return root;
}

void OnClick(GameObject* root, const std::string& path, std::function<void()> action) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    if (!g) {
        UI::ReportMissing(root, path, nullptr);
        return;
    }
    // An existing target is reused, so listeners it already has stay in place.
    auto* target = g->GetComponent<UIPointerTarget>();
    if (!target) target = g->AddComponent<UIPointerTarget>();
    target->onClick.AddListener([action = std::move(action)](const PointerEventData&) { action(); });
}

void SetText(GameObject* root, const std::string& path, const std::string& text) {
    if (auto* label = UI::Find<UIText>(root, path)) label->SetText(text);
}

void Show(GameObject* root, const std::string& path, bool shown) {
    GameObject* g = root ? root->FindChild(path) : nullptr;
    if (g) g->SetActive(shown);
    else UI::ReportMissing(root, path, nullptr);
}

void Close(GameObject* root) {
    // A null root is ignored, and so is a second Close while destruction is pending.
    if (root && !root->IsDestroyPending()) GameObject::Destroy(root);
}
}  // namespace Panel
