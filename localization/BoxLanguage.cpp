/*
 * Fills the language box with flag buttons, tracks which one is chosen and applies the choice on
 * confirmation. CallStart builds the row from Modules::listFlag, using the container's first child
 * as the template. A flag's message reaches ButFlagClick, which changes only `codeConfirm` and the
 * marks. ButConfirmClick then copies `codeConfirm` into Modules::codeLanguage, so closing the box
 * any other way leaves the language as it was.
 */
#include "localization/BoxLanguage.h"

#include <charconv>
#include <vector>

#include "core/Modules.h"
#include "localization/ButtonFlag.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "ui/ButtonList.h"
#include "ui/UIButton.h"

REGISTER_COMPONENT(BoxLanguage);


// An empty path and a missing child are both logged here and give null, so callers just return
// without logging again.
GameObject* BoxLanguage::Container() const {
    GameObject* container = containFlag.empty() ? nullptr : gameObject()->FindChild(containFlag);
    if (!container) Log::Error("language box '" + gameObject()->name + "': no flag container '" + containFlag + "'");
    return container;
}

void BoxLanguage::Start() {
    if (btnConfirm.empty()) return;
    GameObject* target = gameObject()->FindChild(btnConfirm);
    if (auto* button = target ? target->GetComponent<UIButton>() : nullptr)
        button->SetUpEvent([this] { ButConfirmClick(); });
    else
        Log::Error("language box '" + gameObject()->name + "': no confirm button '" + btnConfirm + "'");
}

void BoxLanguage::CallStart() {
    // Starts the choice at the current language, so confirming without tapping a flag keeps it.
    codeConfirm = Modules::codeLanguage;
    GameObject* container = Container();
    if (!container) return;
    const std::vector<GameObject*> children = ButtonList::LiveChildren(container);
    if (children.empty()) {
        Log::Error("language box '" + gameObject()->name + "': '" + containFlag + "' has no flag button template");
        return;
    }
    GameObject* first = children[0];
    // Clears the buttons left by an earlier opening. Counting starts at 1 because child 0 is the
    // template and must survive to be cloned.
    for (size_t i = 1; i < children.size(); ++i) GameObject::Destroy(children[i]);
    first->SetActive(!Modules::listFlag.empty());  // no language list: no flag to offer

    for (size_t i = 0; i < Modules::listFlag.size(); ++i) {
        // The template itself serves as the first flag, so three languages need only two clones.
        GameObject* button = i == 0 ? first : GameObject::Instantiate(first, container);
        if (i > 0) ButtonList::Place(first, button, i, 0, flagSpacing);
        auto* flag = button->GetComponent<ButtonFlag>();
        if (!flag) {
            Log::Error("language box '" + gameObject()->name + "': the flag button template has no ButtonFlag");
            return;
        }
        const ListCodeFlag& entry = Modules::listFlag[i];
        // Must equal the button's position in the container, because ButFlagClick compares this
        // number with child positions to decide which flag to mark.
        flag->indexBut = static_cast<int>(i);
        if (!entry.iconFlag.empty()) flag->SetFlag(entry.iconFlag);  // else keep the template's picture
        flag->codeLang = entry.codeFlag;
        flag->flagControll = gameObject();
        flag->ShowSelect(entry.codeFlag == Modules::codeLanguage);
    }
}

void BoxLanguage::ButFlagClick(const std::string& data) {
    const size_t semicolon = data.find(';');
    int index = 0;
    // Limits the number to the text before the semicolon. In "2;EN" the parser reads 2 and stops
    // exactly at `end`; "2x;EN" stops early and ";EN" has no digits, so both are rejected, as is
    // "2" without a semicolon.
    const char* end = data.data() + (semicolon == std::string::npos ? data.size() : semicolon);
    const auto parsed = std::from_chars(data.data(), end, index);
    if (semicolon == std::string::npos || parsed.ec != std::errc() || parsed.ptr != end) {
        Log::Error("language box: flag message '" + data + "' is not \"<index>;<code>\"");
        return;
    }
    // Reached only with a well-formed message, so a bad one leaves the earlier choice in place.
    // The code itself is not compared with Modules::listFlag.
    codeConfirm = data.substr(semicolon + 1);
    GameObject* container = Container();
    if (!container) return;
    const std::vector<GameObject*> children = ButtonList::LiveChildren(container);
    // Visits every flag, not just the tapped one, so the previous mark is removed. An index beyond
    // the last child leaves no flag marked.
    for (size_t position = 0; position < children.size(); ++position)
        if (auto* flag = children[position]->GetComponent<ButtonFlag>())
            flag->ShowSelect(static_cast<int>(position) == index);
}

void BoxLanguage::ButConfirmClick() {
    // Has to come before SetListTextFont, which rebuilds the line table for the language set here.
    Modules::codeLanguage = codeConfirm;
    Modules::SetListTextFont();
    // This box is the settings popup's language box.
    gameObject()->SetActive(false);
}

void BoxLanguage::ReadFields(const nlohmann::json& fields) {
    Fields::Read(fields, "containFlag", containFlag);
    Fields::Read(fields, "btnConfirm", btnConfirm);
    // Holds only until the box opens, since CallStart overwrites it with the current language.
    Fields::Read(fields, "codeConfirm", codeConfirm);
    Fields::Read(fields, "flagSpacing", flagSpacing);
}
