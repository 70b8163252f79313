/*
 * Moves on a picture index that outlives the scene and shows the sprite at that place.
 */
#include "core/LoadingSetMap.h"

#include "core/Modules.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIImage.h"

REGISTER_COMPONENT(LoadingSetMap);

void LoadingSetMap::Awake() {
    const int next = Modules::NumberPageLoading + 1;
    // The index starts at 0 and is raised before use: with three pictures the first screen shows
    // entry 1, then 2, then 0. An empty or shortened list also falls back to 0.
    Modules::NumberPageLoading = next >= 0 && next < static_cast<int>(ListBG.size()) ? next : 0;
    if (ListBG.empty()) return;
    if (UIImage* image = imgBG.Get()) image->SetSprite(ListBG[static_cast<size_t>(Modules::NumberPageLoading)]);
}

void LoadingSetMap::ReadFields(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("ListBG")) return;
    const auto& list = j["ListBG"];
    if (!list.is_array()) {
        Log::Error("field 'ListBG': expected a list of sprite names; keeping the default");
        return;
    }
    ListBG.clear();
    for (const auto& v : list)
        if (v.is_string()) ListBG.push_back(v.get<std::string>());
        else Log::Error("field 'ListBG': " + v.dump() + " is not a sprite name; skipped");
}
