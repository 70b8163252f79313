/*
 * Loads the flag that UIPointerTarget answers with in IsInteractable.
 */
#include "platform/ui/UIPointer.h"

#include "platform/data/Fields.h"

void UIPointerTarget::ReadFields(const nlohmann::json& j) { Fields::Read(j, "interactable", interactable); }
