#pragma once
// A keyed label: shows the keyed text of KEY (Language::GetKey) on the UIText of its
// object. Every label loads the English table when it is created and is listed in
// Language::ListLableLanguage while it exists. Screens that set KEY call SetText.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Object.h"

class UIText;

class LabelLanguages : public ComponentT<LabelLanguages> {
public:
    ~LabelLanguages() override;

    std::string KEY;  // empty: the label keeps its own text until a screen gives it a key
    Handle<UIText> current_label;  // the label on the same object, found on creation

    std::string Value() const;
    // The keyed text onto the label; a missing label logs "Null <object name>".
    virtual void SetText();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;
};
