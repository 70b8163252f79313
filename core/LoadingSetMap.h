#pragma once
// On the loading screen: shows the next of its pictures each time a loading screen is
// made, in a cycle kept in Modules::NumberPageLoading. The picture is a sprite name until
// the screen has an image widget to show it in.
#include <string>
#include <vector>

#include "platform/Object.h"

class LoadingSetMap : public ComponentT<LoadingSetMap> {
public:
    std::vector<std::string> ListBG;  // the pictures, sprite names
    std::string imgBG;                // the picture shown; empty without pictures

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};
