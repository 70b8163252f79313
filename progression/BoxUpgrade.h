#pragma once
// One box of the shop's upgrade page: the next level's price (or "Max"), the current
// level's effect in the description, a row of level marks, and the upgrade button.
// Widgets by child path: Title, Icon, Desc, Process (its first five children are the
// marks), btnUpgrade (child "Price").
//
// Data: {"type": "BoxUpgrade", "upgrade": "Magnet"}
#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"

struct Shop_Upgrade;

class BoxUpgrade : public ComponentT<BoxUpgrade> {
public:
    TypeItemUpgrade type = TypeItemUpgrade::Magnet;

    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

    void CallStart();
    void SetText();
    void UpgradeAction();
    // The catalogue entry at index `type`, or null.
    Shop_Upgrade* shop_Upgrade() const;
};
