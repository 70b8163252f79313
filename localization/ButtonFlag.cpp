/*
 * Turns a tap on the object's UIButton into a call to BoxLanguage that carries the button's index
 * and language code. Start makes that connection, so taps have no effect before it has run.
 * ShowSelect and SetFlag change the button's look through Part, which resolves their child paths.
 */
#include "localization/ButtonFlag.h"

#include "localization/BoxLanguage.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(ButtonFlag);

GameObject* ButtonFlag::Part(const std::string& path, const char* what) const {
    // A path that finds no child is logged and gives null, so callers must test the result.
    GameObject* part = path.empty() ? gameObject() : gameObject()->FindChild(path);
    if (!part) Log::Error("flag button '" + gameObject()->name + "': no " + what + " child '" + path + "'");
    return part;
}

void ButtonFlag::Start() {
    // Wired here, by each copy for itself: a copied button starts with no action.
    if (auto* button = GetComponent<UIButton>()) button->SetUpEvent([this] { ButFlagClick(); });
    else Log::Error("flag button '" + gameObject()->name + "' has no UIButton; it cannot be tapped");
}

void ButtonFlag::ButFlagClick() {
    GameObject* box = flagControll.Get();
    if (!box) return;
    // With index 1 and code "VN" the box receives "1;VN"; without a box or its BoxLanguage the tap
    // does nothing.
    if (auto* language = box->GetComponent<BoxLanguage>())
        language->ButFlagClick(std::to_string(indexBut) + ";" + codeLang);
}

void ButtonFlag::ShowSelect(bool selected) {
    if (GameObject* mark = Part(selectFlag, "selection mark")) mark->SetActive(selected);
}

void ButtonFlag::SetFlag(const std::string& sprite) {
    GameObject* icon = Part(iconFlag, "flag picture");
    UIImage* image = icon ? icon->GetComponent<UIImage>() : nullptr;
    // Part has already logged a missing child, so only a child without a UIImage is reported here.
    if (image) image->SetSprite(sprite);
    else if (icon) Log::Error("flag button '" + gameObject()->name + "': '" + icon->name + "' has no UIImage");
}

void ButtonFlag::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "selectFlag", selectFlag);
    Fields::Read(fields, "iconFlag", iconFlag);
    Fields::Read(fields, "indexBut", indexBut);
    Fields::Read(fields, "codeLang", codeLang);
}
