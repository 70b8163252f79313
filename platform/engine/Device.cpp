/*
 * Answers what the game asks about its device: whether a network is up, which language is
 * preferred, and how to open a web address. The network and language questions look in Settings
 * first and ask the system only when no override applies. Opening an address records it, then
 * hands it to SDL only while the switch set by SetOpensURLs is on. The record and the switch share
 * one state that lives as long as the process.
 */
#include "platform/engine/Device.h"

#include <SDL_locale.h>
#include <SDL_misc.h>
#include <SDL_stdinc.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <map>

#include "platform/data/Settings.h"
#include "platform/engine/Log.h"

namespace {
// ISO 639-1 codes (and the old ones some systems still report) of the languages
// the game can tell apart.
const std::map<std::string, std::string>& LanguageNames() {
    // Keys are lower case, so a code must pass through LowerAscii before the lookup. Several codes
    // may share a name: "hr", "sr" and "bs" all give "Serbo-Croatian".
    static const std::map<std::string, std::string> names{
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
        {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
        {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
        {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
        {"is", "Icelandic"},  {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
        {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
        {"no", "Norwegian"},  {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "Serbo-Croatian"},
        {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"},
        {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},
        {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    };
    return names;
}

// Changes A to Z alone, whatever the C locale: 'E' (69) becomes 69 - 65 + 97 = 101, 'e'. Null
// gives an empty string.
std::string LowerAscii(const char* s) {
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s >= 'A' && *s <= 'Z' ? *s - 'A' + 'a' : *s);
    return out;
}

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* i = list; i && !up; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // ifa_addr may be null for an interface without an address. Loopback leads to no other
        // machine, so it does not count. The first match ends the loop.
        up = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

struct UrlState {
    bool open = false;
    std::vector<std::string> opened;
};
UrlState& Urls() {
    static UrlState s;
    return s;
}
}  // namespace

namespace Device {
bool HasNetwork() {
    const std::string forced = Settings::GetString("networkOverride");
    if (forced == "reachable") return true;
    if (forced == "none") return false;
    return AnyInterfaceUp();
}

std::string SystemLanguage() {
    // The override is returned as it stands, without a check against LanguageNames.
    if (std::string forced = Settings::GetString("languageOverride"); !forced.empty()) return forced;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "";
    std::string name;
    // Only the first preference is the device's language; the rest are fallbacks.
    if (locales[0].language) {
        auto it = LanguageNames().find(LowerAscii(locales[0].language));
        if (it != LanguageNames().end()) name = it->second;
    }
    SDL_free(locales);
    return name;
}

void OpenURL(const std::string& url) {
    auto& u = Urls();
    // Recorded before the switch is checked, so an address SDL then fails to open is listed too.
    u.opened.push_back(url);
    if (!u.open) {
        Log::Info("open URL (no window, not opened): " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("open URL " + url + ": " + SDL_GetError());
}

void SetOpensURLs(bool open) { Urls().open = open; }
const std::vector<std::string>& OpenedURLs() { return Urls().opened; }
void ClearOpenedURLs() { Urls().opened.clear(); }
}  // namespace Device
