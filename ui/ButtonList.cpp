/*
 * Filters a container's children down to those that outlast the frame, and positions copies of the
 * first one in a grid, by canvas rectangle where both objects have one and by local position
 * otherwise.
 */
#include "ui/ButtonList.h"

#include "platform/engine/Object.h"
#include "platform/ui/UIRect.h"

namespace ButtonList {
std::vector<GameObject*> LiveChildren(const GameObject* parent) {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (!parent->GetChild(i)->IsDestroyPending()) out.push_back(parent->GetChild(i));
    return out;
}

void Place(const GameObject* first, GameObject* copy, size_t index, size_t columns, float spacing) {
    const size_t column = columns ? index % columns : index;
    const size_t row = columns ? index / columns : 0;
    const auto* rect = first->GetComponent<UIRect>();
    auto* copyRect = copy->GetComponent<UIRect>();
    if (rect && copyRect) {
        const Vector2 size = rect->IsLaidOut() ? rect->size() : rect->sizeDelta;
        // With 3 columns, index 4 is column 1, row 1: a 100 by 40 template and spacing 10 put it
        // 110 right of and 50 below the first.
        copyRect->anchoredPosition =
            rect->anchoredPosition + Vector2{column * (size.x + spacing), -(row * (size.y + spacing))};
    } else {
        const Vector3 at = first->transform().localPosition();
        copy->transform().SetLocalPosition({at.x + column * spacing, at.y - row * spacing, at.z});
    }
}
}  // namespace ButtonList
