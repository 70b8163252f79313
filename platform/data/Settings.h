#pragma once
// The game's settings asset (assets/settings.json): server address, store links,
// the save scramble key and table, the physics layer matrix and the like.
// Values can be overridden at run time (tests, command line).
#include <nlohmann/json.hpp>
#include <string>

namespace Settings {
// Loads "settings.json" from the resources; a missing or malformed file logs an
// error and leaves the built-in defaults of each caller in force.
void Load();
// The same from text already read (`where` names it in error lines).
void LoadText(const std::string& text, const std::string& where = "settings.json");
const nlohmann::json& All();

// A value of the wrong kind, or a number the type cannot hold, gives one error line
// naming the key and keeps the fallback.
std::string GetString(const std::string& key, const std::string& fallback = "");
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0);
bool GetBool(const std::string& key, bool fallback = false);
const nlohmann::json* Find(const std::string& key);

void Set(const std::string& key, nlohmann::json value);
void Clear();  // forget loaded values and overrides (tests)
// Everything loaded and overridden, to be put back as it was (tests).
struct Saved {
    nlohmann::json values;
    bool loaded = false;
};
Saved Save();
void Restore(Saved saved);
}  // namespace Settings
