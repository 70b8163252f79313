#pragma once
// The icons of the long-term tasks, one per TypeTask, installed as Achievements::listIcon
// when the component is created (the achievement page shows them).
//
// Data: {"type": "ListIconTask", "listIcon": ["Sprites/UI/star_lit.svg", ...]}
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct ListIconTaskDefaults {
    // In TypeTask order, CollectStar to RunStupidBird.
    std::vector<std::string> listIcon{
        "Sprites/UI/star_lit.svg",       "Sprites/UI/icon_flag.svg",       "Sprites/UI/icon_magnet.svg",
        "Sprites/UI/icon_shield.svg",    "Sprites/UI/icon_x2banana.svg",   "Sprites/UI/icon_run.svg",
        "Sprites/UI/icon_carpet.svg",    "Sprites/UI/icon_carpet.svg",     "Sprites/UI/icon_skateboard.svg",
        "Sprites/UI/icon_skateboard.svg", "Sprites/UI/icon_rhino.svg",     "Sprites/UI/icon_rhino.svg",
        "Sprites/UI/icon_bird.svg",      "Sprites/UI/icon_bird.svg"};
};

class ListIconTask : public ComponentT<ListIconTask> {
public:
    std::vector<std::string> listIcon = ListIconTaskDefaults{}.listIcon;

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};
