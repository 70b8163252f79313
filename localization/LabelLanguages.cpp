#include "localization/LabelLanguages.h"

#include "core/Modules.h"
#include "localization/Language.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIText.h"

REGISTER_COMPONENT(LabelLanguages);

// Also here, not only in OnDestroy: a label torn down without its moments must not
// stay listed.
LabelLanguages::~LabelLanguages() { Language::RemoveLaleLanguage(this); }

std::string LabelLanguages::Value() const { return Language::GetKey(KEY); }

void LabelLanguages::SetText() {
    UIText* label = current_label.Get();
    if (!label) {
        Log::Error("Null " + (gameObject() ? gameObject()->name : std::string("(no object)")));
        return;
    }
    label->SetText(Value());
}

void LabelLanguages::Awake() {
    current_label = GetComponent<UIText>();
    // In the player's language, as the shop reads: a label made later (a shop tab's page
    // shown for the first time) must not turn the whole table back to English.
    Language::LoadLanguageFile(Modules::codeLanguage == "VN" ? Languages::vn : Languages::en);
    Language::AddLableLanguage(this);
}

void LabelLanguages::Start() {
    if (!KEY.empty()) SetText();
}

void LabelLanguages::OnDestroy() { Language::RemoveLaleLanguage(this); }

void LabelLanguages::ReadFields(const nlohmann::json& fields) { Fields::Read(fields, "KEY", KEY); }
