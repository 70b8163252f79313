#include "platform/data/Settings.h"

#include "platform/data/Fields.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"

#include <set>

namespace {
nlohmann::json& Root() {
    static nlohmann::json root = nlohmann::json::object();
    return root;
}
bool gLoaded = false;
std::string gWhere = "settings.json";
// Keys asked for and not in the file, each looked at once for a near key in the file.
std::set<std::string>& Missed() {
    static std::set<std::string> missed;
    return missed;
}
std::set<std::string>& Asked() {
    static std::set<std::string> asked;
    return asked;
}
// A key the game asks for that the file lacks, beside one it has that is spelt nearly
// the same, is most likely a typo in the file: say so once.
void WarnIfMisspelt(const std::string& key) {
    if (!Missed().insert(key).second) return;
    // Keys the game reads, and keys that only add a word to this one ("storeAnswer" beside
    // "storeAnswerDelay"), are settings of their own, not typos.
    std::vector<std::string> keys;
    for (const auto& [k, v] : Root().items())
        if (!Asked().count(k) && k.find(key) == std::string::npos && key.find(k) == std::string::npos)
            keys.push_back(k);
    const std::string near = Fields::Nearest(key, keys);
    if (!near.empty())
        Log::Warning(gWhere + ": no \"" + key + "\", but a key \"" + near +
                     "\" (misspelt?); using the default");
}
void EnsureLoaded() {
    if (!gLoaded) Settings::Load();
}
// The value of `key` when it is of the wanted kind; otherwise an error line and the fallback.
template <class T>
T Typed(const std::string& key, T fallback, const char* want) {
    const nlohmann::json* v = Settings::Find(key);
    if (!v || v->is_null()) return fallback;
    T out = fallback;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        ok = v->is_boolean();
        if (ok) out = v->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        ok = v->is_string();
        if (ok) out = v->get<std::string>();
    } else {
        ok = Fields::detail::Number(*v, out);
    }
    if (!ok)
        Log::Error("settings.json: \"" + key + "\" expected " + want + ", found " + Fields::detail::Shown(*v) +
                   "; using the default");
    return ok ? out : fallback;
}
}  // namespace

namespace Settings {
void Load() {
    gLoaded = true;
    auto text = Resources::ReadText("settings.json");
    if (text) LoadText(*text);
}

void LoadText(const std::string& text, const std::string& where) {
    gLoaded = true;
    gWhere = where;
    Missed().clear();
    std::string why;
    nlohmann::json parsed = Fields::ParseJson(text, &why);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error(where + ": " + (parsed.is_discarded() ? why : std::string("not a JSON object")) +
                   "; using built-in defaults");
        return;
    }
    // Overrides made before loading win over the file.
    for (auto& [k, v] : Root().items()) parsed[k] = v;
    Root() = std::move(parsed);
}

const nlohmann::json& All() {
    EnsureLoaded();
    return Root();
}

const nlohmann::json* Find(const std::string& key) {
    EnsureLoaded();
    auto it = Root().find(key);
    if (it == Root().end()) {
        WarnIfMisspelt(key);
        return nullptr;
    }
    Asked().insert(key);
    return &*it;
}

std::string GetString(const std::string& key, const std::string& fallback) {
    return Typed(key, fallback, "a text");
}
int GetInt(const std::string& key, int fallback) { return Typed(key, fallback, "a whole number in range"); }
float GetFloat(const std::string& key, float fallback) { return Typed(key, fallback, "a number"); }
bool GetBool(const std::string& key, bool fallback) { return Typed(key, fallback, "true or false"); }
void Set(const std::string& key, nlohmann::json value) {
    Root()[key] = std::move(value);
}
Saved Save() { return {Root(), gLoaded}; }
void Restore(Saved saved) {
    Root() = std::move(saved.values);
    gLoaded = saved.loaded;
    Missed().clear();
}
void Clear() {
    Root() = nlohmann::json::object();
    Missed().clear();
    Asked().clear();
    gLoaded = false;
}
}  // namespace Settings
