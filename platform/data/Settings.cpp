#include "platform/data/Settings.h"

#include "platform/data/Fields.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"

namespace {
nlohmann::json& Root() {
    static nlohmann::json root = nlohmann::json::object();
    return root;
}
bool gLoaded = false;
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
    return it == Root().end() ? nullptr : &*it;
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
}
void Clear() {
    Root() = nlohmann::json::object();
    gLoaded = false;
}
}  // namespace Settings
