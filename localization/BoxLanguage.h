#pragma once
// The language box of the settings popup: one flag button per language of
// Modules::listFlag, the current one marked. A tapped flag is only marked; Confirm
// makes it the language (codeLanguage, stored) and rebuilds the line table. Texts on
// screen change when their screens draw them again.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

struct BoxLanguageDefaults {
    static constexpr const char* codeConfirm = "EN";
    static constexpr float flagSpacing = 24;  // canvas units between two flag buttons
};

class BoxLanguage : public ComponentT<BoxLanguage> {
public:
    std::string containFlag;  // path to the flag buttons' parent; its first child is the template
    std::string btnConfirm;   // path to the confirm UIButton, wired on start ("" = wired elsewhere)
    std::string codeConfirm = BoxLanguageDefaults::codeConfirm;
    float flagSpacing = BoxLanguageDefaults::flagSpacing;

    // Opening: a flag button per language, beside the template, the current one marked.
    void CallStart();
    // From a flag button: "<index>;<code>". Marks that flag and remembers its code.
    void ButFlagClick(const std::string& data);
    void ButConfirmClick();

    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    GameObject* Container() const;
};
