/*
 * Keeps one table of keyed texts in use and redraws the listed labels when the language changes. A
 * language's file text is held in languageResource, ReadXML turns it into a table held in parsed_,
 * and LoadLanguageFile copies that table into dict, where GetKey looks. Labels enter and leave the
 * list themselves through AddLableLanguage and RemoveLaleLanguage.
 */
#include "localization/Language.h"

#include <algorithm>

#include "localization/LabelLanguages.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

namespace {
// Line and column of a byte offset, for error lines a translator can act on.
std::string Where(const std::string& text, ptrdiff_t offset) {
    offset = std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    const auto begin = text.begin(), at = text.begin() + offset;
    const long line = 1 + std::count(begin, at, '\n');
    const auto lineStart = std::find(std::make_reverse_iterator(at), text.rend(), '\n').base();
    return "line " + std::to_string(line) + ", column " + std::to_string(1 + (at - lineStart));
}

// The text of an item with its inner markup dropped; false when the markup nests deeper
// than any line needs (a broken or hostile file).
bool AppendText(const pugi::xml_node& node, std::string& out, int depth = 0) {
    constexpr int kMaxDepth = 32;
    // The item itself is depth 0, so markup may nest 32 levels below it. On false, out may already
    // hold part of the text and the caller must drop it.
    if (depth > kMaxDepth) return false;
    for (pugi::xml_node child : node.children()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata: out += child.value(); break;
            case pugi::node_element:
                if (!AppendText(child, out, depth + 1)) return false;
                break;
            default: break;
        }
    }
    return true;
}

// One trailing line break is not part of the text: LF, or CR LF.
void DropTrailingLineBreak(std::string& text) {
    if (text.empty() || text.back() != '\n') return;
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}
}  // namespace

std::string Language::GetKey(const std::string& key) {
    // Uses find, not [], so asking for an absent key adds nothing to the table.
    auto it = dict.find(key);
    return it == dict.end() ? key : it->second;
}

std::string Language::ResourceName(Languages languageType) {
    return "LanguagesVersion2/" + std::string(Name(languageType)) + ".xml";
}

void Language::EnsureStarted() {
    if (started_) return;
    started_ = true;
    for (Languages lang : {Languages::vn, Languages::en}) {
        // A text already in the map is kept and its file is not read.
        if (languageResource.count(lang)) continue;
        // A file that cannot be read counts as read (and empty): its error shows once.
        languageResource[lang] = Resources::ReadText(ResourceName(lang)).value_or("");
    }
}

void Language::LoadLanguageFile(Languages languageType) {
    EnsureStarted();
    auto text = languageResource.find(languageType);
    if (text == languageResource.end())
        text = languageResource.emplace(languageType, Resources::ReadText(ResourceName(languageType)).value_or("")).first;
    std::shared_ptr<const Dictionary>& table = parsed_[languageType];
    // The result is stored even when a failed parse left it empty, so a broken file is not parsed
    // or reported again until the tables are forgotten.
    if (!table) table = std::make_shared<const Dictionary>(ReadXML(text->second, ResourceName(languageType)));
    // Compares pointers, not contents, so loading the language in use again costs no copy.
    if (inUse_ == table) return;
    dict = *table;
    inUse_ = table;
}

Language::Dictionary Language::ReadXML(const std::string& xml, std::string_view source) {
    Dictionary out;
    const std::string where(source);
    // parse_default drops the declaration, and the check below needs it as the first node, hence
    // the extra flag. Loading replaces what xmlDocument held, so nodes kept from an earlier parse
    // become invalid.
    const pugi::xml_parse_result parsed =
        xmlDocument.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration);
    if (!parsed) {
        Log::Error(where + ": " + parsed.description() + " at " + Where(xml, parsed.offset) +
                   "; its keys show as themselves");
        return out;
    }
    const pugi::xml_node declaration = xmlDocument.first_child();
    const pugi::xml_node root = declaration.next_sibling();
    if (declaration.type() != pugi::node_declaration || root.type() != pugi::node_element) {
        Log::Error(where + ": expected the XML declaration followed by the root element; its keys show as themselves");
        return out;
    }
    // Anything else in the file is skipped, but said: a misspelt <item> or "key" would lose a text without a word.
    const auto unknown = [&](const std::string& what, const std::string& name, const char* known, ptrdiff_t at) {
        const std::string near = Fields::Nearest(name, {known});
        Log::Warning(where + ": unknown " + what + " '" + name + "' at " + Where(xml, at) + " (skipped" +
                     (near.empty() ? "" : "; did you mean '" + near + "'?") + ")");
    };
    for (pugi::xml_node item : root.children()) {
        if (item.type() != pugi::node_element) continue;
        if (std::string_view(item.name()) != "item") {
            unknown("element", item.name(), "item", item.offset_debug());
            continue;
        }
        for (pugi::xml_attribute a : item.attributes())
            if (std::string_view(a.name()) != "key") unknown("attribute", a.name(), "key", item.offset_debug());
        const pugi::xml_attribute key = item.attribute("key");
        // Tests whether the attribute exists, not whether it has a value: key="" is stored under
        // the empty key.
        if (!key) {
            Log::Error(where + ": item without a \"key\" attribute at " + Where(xml, item.offset_debug()) +
                       "; skipped");
            continue;
        }
        std::string text;
        if (!AppendText(item, text)) {
            Log::Error(where + ": item \"" + std::string(key.value()) + "\" at " + Where(xml, item.offset_debug()) +
                       " nests its markup too deep; skipped");
            continue;
        }
        DropTrailingLineBreak(text);
        out[key.value()] = std::move(text);
    }
    return out;
}

void Language::ChangeLanguage(Languages lang) {
    // The table must change first, since SetText reads dict. A label awakened later loads the
    // table chosen by Modules::codeLanguage, so that code must match lang for the change to last.
    LoadLanguageFile(lang);
    const std::vector<LabelLanguages*> labels = ListLableLanguage;  // a label may go while others redraw
    for (LabelLanguages* label : labels) {
        const bool listed = std::find(ListLableLanguage.begin(), ListLableLanguage.end(), label) != ListLableLanguage.end();
        // A label without a key still shows its scene text, as at its start.
        if (listed && !label->KEY.empty()) label->SetText();
    }
}

void Language::AddLableLanguage(LabelLanguages* lang) {
    if (std::find(ListLableLanguage.begin(), ListLableLanguage.end(), lang) == ListLableLanguage.end())
        ListLableLanguage.push_back(lang);
}

void Language::RemoveLaleLanguage(LabelLanguages* lang) {
    // A label calls this from both OnDestroy and its destructor, so finding nothing is normal.
    auto it = std::find(ListLableLanguage.begin(), ListLableLanguage.end(), lang);
    if (it != ListLableLanguage.end()) ListLableLanguage.erase(it);
}

const Language::Dictionary& Language::GetLanguageDictionary() { return dict; }

void Language::ForgetParsedTables() {
    // dict stays as it is, so GetKey goes on answering from the old table until the next load.
    parsed_.clear();
    inUse_.reset();
}

void Language::Reset() {
    ForgetParsedTables();
    xmlDocument.reset();
    dict.clear();
    // Labels still alive drop off the list, so ChangeLanguage no longer redraws them, and their
    // own later removal does nothing.
    ListLableLanguage.clear();
    languageResource.clear();
    started_ = false;
}
