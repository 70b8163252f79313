#pragma once
// A pickup placed in a level piece: what it is and how its pickup looks and sounds.
// Fields only for now; sounds and templates are resource names.
#include "core/Enums.h"
#include "platform/Object.h"

struct ItemDefaults {
    float ability = 20;  // a mystery box's chance of each mount, percent
};

class Item : public ComponentT<Item> {
public:
    ItemType itemType = ItemType::Skateboard;
    float m_timeDestroy = 0;     // seconds from pickup to removal
    std::string soundCash;       // pickup sound
    std::string fxShattered;     // effect left behind on pickup
    float timeDestroy = 0;       // the effect's lifetime; 0 or less keeps it
    std::string banana;          // the single banana a bunch releases
    Vector2 Offset;              // bunch: spawn offset and spacing
    float abilityBird = ItemDefaults{}.ability;      // box: chances in percent
    float abilityRhino = ItemDefaults{}.ability;
    float abilityCarpet = ItemDefaults{}.ability;
    float abilitySkateboard = ItemDefaults{}.ability;
    float abilityApple = ItemDefaults{}.ability;
    bool flowPlayer = false;     // drawn to the hero by the magnet
    bool wasEnable = false;      // already taken

    void ReadFields(const nlohmann::json& fields) override;
};
