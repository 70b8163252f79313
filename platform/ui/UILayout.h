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
    int firstGraphic = 0, graphicCount = 0;  // its graphics, in Graphics()
};

namespace UILayout {
const std::vector<UINode>& Nodes();
// The nodes' graphics as the layout found them, node after node.
const std::vector<UIGraphic*>& Graphics();
// Index in Nodes() of the topmost node whose raycast target contains the point, or -1.
int Hit(Vector2 screenPx);
}  // namespace UILayout
