#pragma once
// The rating popup: the player picks one to five stars; rating sends three stars or more
// to the game's store page, and any rating hides the menu's rating button for good
// ("hasRated" stored as 1). The star last tapped is stored as "rate" (0 to 4).
//
// Data: {"type": "Rate", "StarEmpty": "...svg", "StarPick": "...svg",
//        "lstStar": ["Panel/Stars/Star0", ...], "btnRate": "Panel/btnRate", "btnClose": "Panel/btnClose",
//        "btnRateMain": "btnRate"}  (the menu's button, looked for beside the popup)
#include <string>
#include <vector>

#include "platform/engine/Object.h"

class Rate : public ComponentT<Rate> {
public:
    static constexpr const char* kRateKey = "rate";
    static constexpr const char* kHasRatedKey = "hasRated";

    std::string StarEmpty = "Sprites/UI/star_empty.svg";
    std::string StarPick = "Sprites/UI/star_lit.svg";
    std::vector<std::string> lstStar{"Panel/Stars/Star0", "Panel/Stars/Star1", "Panel/Stars/Star2",
                                     "Panel/Stars/Star3", "Panel/Stars/Star4"};
    Handle<GameObject> rate;         // the popup; this object when not set
    Handle<GameObject> btnRateMain;  // the menu's rating button
    std::string rateButton = "Panel/btnRate";
    std::string closeButton = "Panel/btnClose";
    std::string rateMainPath = "btnRate";

    // Lights stars 0..num (num 0 to 4); stores "rate" = num whatever it is.
    void SetStar(int num);
    // Three stars or more: the store page (the popup stays); fewer: the popup closes.
    void RateStore();
    void btnClose();
    // The address RateStore opens: the store link and the game's store identifier (settings).
    static std::string StoreLink();

    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
};
