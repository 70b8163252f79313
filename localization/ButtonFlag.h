#pragma once
// One flag button of the language box: shows a language's flag and, when tapped,
// tells the box (flagControll) which one was chosen: "ButFlagClick" with
// "<indexBut>;<codeLang>". The tap comes from the UIButton on the same object.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class UIImage;

struct ButtonFlagDefaults {
    static constexpr const char* codeLang = "EN";
    static constexpr const char* selectFlag = "Select";  // child path of the selection mark
    static constexpr const char* iconFlag = "Icon";      // child path of the flag picture
};

class ButtonFlag : public ComponentT<ButtonFlag> {
public:
    std::string selectFlag = ButtonFlagDefaults::selectFlag;  // "" = this object
    std::string iconFlag = ButtonFlagDefaults::iconFlag;      // "" = this object
    int indexBut = 0;
    std::string codeLang = ButtonFlagDefaults::codeLang;
    Handle<GameObject> flagControll;  // the language box's object

    void ButFlagClick();
    void ShowSelect(bool selected);
    void SetFlag(const std::string& sprite);

    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(flagControll); }

private:
    GameObject* Part(const std::string& path, const char* what) const;
};
