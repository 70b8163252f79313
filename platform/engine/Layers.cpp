/*
 * Turns layer names into indices and bit masks, using a list built on the first lookup and kept
 * until Reload() makes the next lookup build it again.
 */
#include "platform/engine/Layers.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/data/Settings.h"

namespace {
bool gLoaded = false;
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    if (!gLoaded) {
        // Set first, so a bad entry is reported once per load.
        gLoaded = true;
        names = {"Default", "UI", "Player", "Skateboard", "Transform", "Vines", "Water", "Ground", "Ground-Force",
                 "Item", "Enemy", "Obstacle", "Effect"};
        if (const auto* list = Settings::Find("layers")) {
            if (list->is_array() && list->size() <= 32) {
                std::vector<std::string> fromFile;
                for (const auto& n : *list)
                    if (n.is_string()) fromFile.push_back(n.get<std::string>());
                // A non-string entry rejects the list, since dropping it would shift later
                // indices: in ["A", 5, "B"], B would move from 2 to 1.
                if (fromFile.size() == list->size()) names = fromFile;
                else Log::Error("settings.json: \"layers\" must be a list of names; using the built-in layers");
            } else {
                Log::Error("settings.json: \"layers\" must be a list of at most 32 names; using the built-in layers");
            }
        }
    }
    return names;
}
}  // namespace

namespace Layers {
int NameToLayer(const std::string& name) {
    const auto& n = Names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}
int Mask(std::initializer_list<const char*> names) {
    int m = 0;
    for (const char* n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. With the built-in list, UI (1) and Water (6) give 2 | 64 = 66.
        if (l >= 0) m |= 1 << l;
    }
    return m;
}
void Reload() { gLoaded = false; }
}  // namespace Layers
