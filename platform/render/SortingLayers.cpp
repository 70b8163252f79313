/*
 * Turns layer names into positions in a list. The list is filled on first use and kept until
 * Reload clears the flag; the next lookup then fills the same vector again. Unknown names are
 * remembered, so each is logged once between reloads.
 */
#include "platform/render/SortingLayers.h"

#include <set>

#include "platform/engine/Log.h"
#include "platform/data/Settings.h"

namespace {
bool gLoaded = false;
std::set<std::string> gReported;

std::vector<std::string>& List() {
    static std::vector<std::string> names;
    if (!gLoaded) {
        gLoaded = true;
        names = {"Background", "Default", "Ground", "Items", "Player", "Effects", "UI"};
        if (const auto* list = Settings::Find("sortingLayers")) {
            std::vector<std::string> fromFile;
            if (list->is_array())
                for (const auto& n : *list)
                    if (n.is_string()) fromFile.push_back(n.get<std::string>());
            // One entry that is not a string rejects the whole list: three entries with a number
            // among them give two names, and 2 != 3.
            if (list->is_array() && !fromFile.empty() && fromFile.size() == list->size()) names = fromFile;
            else Log::Error("settings.json: \"sortingLayers\" must be a list of names; using the built-in layers");
        }
    }
    return names;
}
}  // namespace

namespace SortingLayers {
const std::vector<std::string>& Names() { return List(); }

int IndexOf(const std::string& name) {
    const auto& n = List();
    // Stays 0, the first layer, when the list has no "Default"; with the built-in list it becomes
    // 1.
    int fallback = 0;
    for (size_t i = 0; i < n.size(); ++i) {
        if (n[i] == name) return static_cast<int>(i);
        if (n[i] == "Default") fallback = static_cast<int>(i);
    }
    if (gReported.insert(name).second)
        Log::Error("sorting layer '" + name + "' is not in settings.json \"sortingLayers\"; drawing it as Default");
    return fallback;
}

void Reload() {
    gLoaded = false;
    gReported.clear();
}
}  // namespace SortingLayers
