#pragma once
// The first-purchase gift of the main menu: once the player has bought anything in the
// shop, its button grants 10 magnets, 10 double bananas and 10 shields; before that the
// same button leads to the shop's pack page. The gift is granted once: after it is
// taken the popup says so and its button only closes it.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class FirstRechages : public ComponentT<FirstRechages> {
public:
    static constexpr int kEach = 10;
    std::string btnFirstRechage = "Panel/btnFirstRechage";
    std::string btnCloseFirstRechage = "Panel/btnClose";
    std::string txtState = "Panel/Text";  // what the button will do

    void CallStart();
    void GetFirstrechage();
    void LinkToShop();
    void Close();

    void OnEnable() override { CallStart(); }
    void ReadFields(const nlohmann::json& fields) override;
};
