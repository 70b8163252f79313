#include "platform/data/Settings.h"

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

namespace {
nlohmann::json& Root() {
    static nlohmann::json root = nlohmann::json::object();
    return root;
}
bool gLoaded = false;
void EnsureLoaded() {
    if (!gLoaded) Settings::Load();
}
}  // namespace

namespace Settings {
void Load() {
    gLoaded = true;
    auto text = Resources::ReadText("settings.json");
    if (!text) return;
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("settings.json: not a JSON object; using built-in defaults");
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
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}
int GetInt(const std::string& key, int fallback) {
    auto* v = Find(key);
    return v && v->is_number() ? v->get<int>() : fallback;
}
float GetFloat(const std::string& key, float fallback) {
    auto* v = Find(key);
    return v && v->is_number() ? v->get<float>() : fallback;
}
bool GetBool(const std::string& key, bool fallback) {
    auto* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}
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
