#pragma once
// On the loading screen: shows the next of its pictures each time a loading screen is
// made, in a cycle kept in Modules::NumberPageLoading.
#include <string>
#include <vector>

#include "platform/engine/Object.h"

class UIImage;

class LoadingSetMap : public ComponentT<LoadingSetMap> {
public:
    std::vector<std::string> ListBG;  // the pictures, sprite names
    Handle<UIImage> imgBG;            // where the picture is shown

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(imgBG); }
};
