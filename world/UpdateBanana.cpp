/*
 * Clamps the shared `Modules::totalCoin` at zero on each physics step before its text goes to the
 * label, so the label is not given a negative total.
 */
#include "world/UpdateBanana.h"

#include "core/Modules.h"
#include "core/NumberFormat.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(UpdateBanana);

void UpdateBanana::Awake() {
    // A label that is already set is kept; the search only fills an empty handle.
    if (!textValue) textValue = GetComponentInChildren<UIText>(true);
}

std::string UpdateBanana::Text(long long total) { return FormatThousands(total); }

void UpdateBanana::FixedUpdate() {
    if (Modules::totalCoin <= 0) {
        // Only a total below zero is a change worth storing; 0 stays as stored.
        const bool wasNegative = Modules::totalCoin < 0;
        Modules::totalCoin = 0;
        if (wasNegative) SaveLoad::SaveTotalCoin();
    }
    if (UIText* label = textValue.Get()) label->SetText(Text(Modules::totalCoin));
}
