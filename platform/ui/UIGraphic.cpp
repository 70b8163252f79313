#include "platform/ui/UIGraphic.h"

#include "platform/data/Fields.h"

void UIGraphic::ReadGraphicFields(const nlohmann::json& j) {
    Fields::Read(j, "color", color);
    Fields::Read(j, "alpha", color.a);  // after the colour: a faded tint of the same hue
    Fields::Read(j, "raycastTarget", raycastTarget);
}
