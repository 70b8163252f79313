#pragma once
// The level information panel shown before a campaign level starts: the level's title
// and its goal rows. The first child of `containText` is the row template (with a text
// label somewhere in it); the play screen copies it once per goal.
//
// Data: {"type": "BoxLevelInfo", "containText": "Panel/containText", "textLevel": "Panel/Banner/Title"}
// (child paths; these are the defaults).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class UIText;

class BoxLevelInfo : public ComponentT<BoxLevelInfo> {
public:
    Handle<GameObject> containText;
    Handle<UIText> textLevel;

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override {
        map.Remap(containText);
        map.Remap(textLevel);
    }

    // Shows the title of level `level`: line-table line 15 when a table is loaded.
    void SetLevel(int level);
    // On the chapter screen: start the level chosen (levelRun) through "Loading", or close.
    void ButPlayClick();
    void ButCloseClick();
    // The goal rows shown now (the template and rows being removed left out).
    std::vector<GameObject*> Rows() const;

private:
    std::string containPath_ = "Panel/containText", levelPath_ = "Panel/Banner/Title";
};
