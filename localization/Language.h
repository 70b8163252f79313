#pragma once
// The keyed text table: one XML file per language ("LanguagesVersion2/en.xml") maps
// keys to texts. Labels with a LabelLanguages component show the text of their key;
// a key the table lacks shows as itself.
//
// File format: the XML declaration, then the root element (any name); each child
// element "item" is an entry, its attribute "key" the key and all the text inside
// it the text, less one trailing line break. The last entry of a key wins.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "core/Enums.h"

class LabelLanguages;

class Language {
public:
    using Dictionary = std::unordered_map<std::string, std::string>;

    static inline pugi::xml_document xmlDocument;  // the document parsed last
    static inline Dictionary dict;                 // the table in use; empty until the first load
    static inline std::vector<LabelLanguages*> ListLableLanguage;  // live labels, in order of creation
    static inline std::map<Languages, std::string> languageResource;  // file texts read so far

    // The text of `key`, or the key itself when the table has none.
    static std::string GetKey(const std::string& key);
    // Makes the table of `languageType` the one in use. The file is read once; its
    // parsed table is kept too, so the many labels of a scene parse it only once.
    static void LoadLanguageFile(Languages languageType);
    // A new table from an XML text. A malformed text gives an empty table and an
    // error line naming `source` and the fault.
    static Dictionary ReadXML(const std::string& xml, std::string_view source = "keyed table");
    // Loads `lang` and redraws every live label.
    static void ChangeLanguage(Languages lang);
    static void AddLableLanguage(LabelLanguages* lang);
    static void RemoveLaleLanguage(LabelLanguages* lang);
    static const Dictionary& GetLanguageDictionary();

    // Resource name of a language's keyed table.
    static std::string ResourceName(Languages languageType);
    // Forgets the parsed tables (not the file texts): the next load parses again.
    static void ForgetParsedTables();
    // Back to the state before first use (tests, asset reloads).
    static void Reset();

private:
    static void EnsureStarted();
    static inline bool started_ = false;
    static inline std::map<Languages, std::shared_ptr<const Dictionary>> parsed_;
    static inline std::shared_ptr<const Dictionary> inUse_;  // the parsed table `dict` copies
};
