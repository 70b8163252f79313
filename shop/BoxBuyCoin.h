#pragma once
// The banana-shortage box: a yes/no popup shown where bananas run short. "Yes" leads to
// the shop's pack page: in the shop, by switching the page; over a run (additiveIAP), by
// loading the shop on top with the run held; elsewhere, by going to the shop. "No"
// clears pauseTimeSave (a revive countdown held behind it runs on) and hides it.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct BoxBuyCoinDefaults {
    static constexpr const char* txtTitle = "Panel/Banner/txtTitle";
    static constexpr const char* txtDesc = "Panel/txtDesc";
    static constexpr const char* btnYes = "Panel/btnYes";
    static constexpr const char* btnNo = "Panel/btnNo";
};

class BoxBuyCoin : public ComponentT<BoxBuyCoin> {
public:
    bool additiveIAP = false;  // true for the box of the play scene: the shop opens over the run
    // Child paths of the widgets.
    std::string txtTitle = BoxBuyCoinDefaults::txtTitle;
    std::string txtDesc = BoxBuyCoinDefaults::txtDesc;
    std::string btnYes = BoxBuyCoinDefaults::btnYes;
    std::string btnNo = BoxBuyCoinDefaults::btnNo;

    void SetTextBoxBuyCoins(const std::string& title, const std::string& desc);
    void ButYesClick();
    void ButNoClick();

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};
