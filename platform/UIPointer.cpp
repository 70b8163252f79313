/*
 * Reads a pointer target's interactable flag from its JSON fields.
 */
#include "platform/UIPointer.h"

#include "platform/Fields.h"

void UIPointerTarget::ReadFields(const nlohmann::json& j) { Fields::Read(j, "interactable", interactable); }
