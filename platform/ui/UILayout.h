#pragma once
// The laid-out widget list of the last UI::Layout, in drawing order (engine side of
// the UI: drawing and hit tests share it).
#include <vector>

#include "platform/ui/UIGraphic.h"

struct UINode {
    GameObject* object = nullptr;
    UIGeometry geometry;
    bool interactable = true;    // no UIGroup above says otherwise
    bool blocksRaycasts = true;
};

namespace UILayout {
const std::vector<UINode>& Nodes();
// Index in Nodes() of the topmost node whose raycast target contains the point, or -1.
int Hit(Vector2 screenPx);
}  // namespace UILayout
