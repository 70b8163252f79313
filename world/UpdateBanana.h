#pragma once
// A label showing the stored banana total ("#,##0"), refreshed every physics step. A total
// that has gone to 0 or below is put back to 0 and stored, so a bad balance does not stick.
//
// Data: {"type": "UpdateBanana"}; the label is the first UIText on the object or below it.
#include <string>

#include "platform/engine/Object.h"

class UIText;

class UpdateBanana : public ComponentT<UpdateBanana> {
public:
    Handle<UIText> textValue;

    void Awake() override;
    void FixedUpdate() override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(textValue); }

    static std::string Text(long long total);
};
