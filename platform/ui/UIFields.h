#pragma once
// Reading UI fields from data: enumerations by name ("Radial360", "center"), case
// not minded. A wrong name keeps the default and logs what the choices are.
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"

namespace UIFields {
bool SameName(const std::string& a, const char* b);

template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    if (!j.is_object()) return;
    Fields::Note(j, key);
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        for (const auto& [name, value] : names)
            if (SameName(s, name)) {
                out = value;
                return;
            }
    }
    std::string choices;
    for (const auto& n : names) choices += (choices.empty() ? "" : ", ") + std::string(n.first);
    Fields::Fault(key, Fields::detail::Shown(*it) + " is not one of " + choices + "; keeping the default");
}
}  // namespace UIFields
