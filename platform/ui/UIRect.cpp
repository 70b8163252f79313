/*
 * Turns layout data into the anchors, pivot, offset and size of a UIRect, and into the settings of
 * a UIGroup. A named preset is looked up in a fixed table and applied first; the explicit fields
 * are read after it, so they can override what the preset chose. The anchors are put in order
 * last, once both corners have their final values.
 */
#include "platform/ui/UIRect.h"

#include <array>
#include <cctype>

#include "platform/data/Fields.h"
#include "platform/ui/UIFields.h"

namespace {
struct Preset {
    const char* name;
    Vector2 min, max, pivot;
    bool stretch;
};
constexpr std::array<Preset, 16> kPresets{{
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, false},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, false},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, false},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, false},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, false},
    {"top-left", {0, 1}, {0, 1}, {0, 1}, false},
    {"top-right", {1, 1}, {1, 1}, {1, 1}, false},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}, false},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}, false},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, true},
    {"top-stretch", {0, 1}, {1, 1}, {0.5f, 1}, true},
    {"middle-stretch", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, true},
    {"bottom-stretch", {0, 0}, {1, 0}, {0.5f, 0}, true},
    {"left-stretch", {0, 0}, {0, 1}, {0, 0.5f}, true},
    {"center-stretch", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, true},
    {"right-stretch", {1, 0}, {1, 1}, {1, 0.5f}, true},
}};
}  // namespace

namespace UIFields {
// Compares without regard to case. The casts keep bytes above 127 from reaching tolower as
// negative numbers, which it does not accept.
bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: "top" against "top-left" stops at i = 3 with '-' still to come, so
    // it is no match.
    return i == a.size() && !b[i];
}
}  // namespace UIFields

bool UIRect::ApplyPreset(const std::string& name) {
    for (const auto& p : kPresets) {
        if (!UIFields::SameName(name, p.name)) continue;
        anchorMin = p.min;
        anchorMax = p.max;
        pivot = p.pivot;
        // A stretched axis fills its parent unless a size says otherwise.
        if (p.min.x != p.max.x) sizeDelta.x = 0;
        // With "top-stretch" the x anchors are 0 and 1, so the width becomes 0, while both y
        // anchors are 1 and the height stays as it was.
        if (p.min.y != p.max.y) sizeDelta.y = 0;
        return true;
    }
    // An unknown name leaves every field untouched.
    return false;
}

void UIRect::ReadFields(const nlohmann::json& j) {
    Fields::Note(j, "anchor");
    if (auto it = j.find("anchor"); it != j.end()) {
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        if (!it->is_string() || !ApplyPreset(it->get<std::string>())) {
            std::string names;
            for (const auto& p : kPresets) names += (names.empty() ? "" : ", ") + std::string(p.name);
            Log::Error("field 'anchor': " + it->dump() + " is not one of " + names + "; keeping the default");
        }
    }
    Fields::Read(j, "anchorMin", anchorMin);
    Fields::Read(j, "anchorMax", anchorMax);
    Fields::Read(j, "pivot", pivot);
    Fields::Read(j, "anchoredPosition", anchoredPosition);
    Fields::Read(j, "size", sizeDelta);
    // Runs after all the reads because a preset and a single override can cross: "top-right" sets
    // both x anchors to 1, and an anchorMax of x 0.5 then leaves the minimum above it. The swap
    // gives 0.5 to 1.
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis ? anchorMin.y : anchorMin.x;
        float& hi = axis ? anchorMax.y : anchorMax.x;
        if (lo > hi) {
            Log::Error(std::string("field 'anchorMin': ") + (axis ? "y" : "x") +
                       " is above anchorMax; using the two swapped");
            std::swap(lo, hi);
        }
    }
}

void UIGroup::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "alpha", alpha);
    Fields::Read(j, "interactable", interactable);
    Fields::Read(j, "blocksRaycasts", blocksRaycasts);
}
