/*
 * Replaces the default task icons with a list from the scene data, whole or not at all, and on
 * waking hands the result to the achievements.
 */
#include "core/ListIconTask.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "progression/Achievements.h"

REGISTER_COMPONENT(ListIconTask);

void ListIconTask::Awake() { Achievements::listIcon = listIcon; }

void ListIconTask::ReadFields(const nlohmann::json& j) {
    auto it = j.find("listIcon");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Log::Error("ListIconTask: 'listIcon' must be a list of sprite names; keeping the default icons");
        return;
    }
    std::vector<std::string> icons;
    for (const auto& v : *it) {
        if (!v.is_string()) {
            Log::Error("ListIconTask: 'listIcon' holds " + v.dump() + ", not a sprite name; keeping the default icons");
            return;
        }
        icons.push_back(v.get<std::string>());
    }
    // Reached only when the entries have all proved to be strings, so one bad entry leaves the
    // previous list intact.
    listIcon = std::move(icons);
}
