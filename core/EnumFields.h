#pragma once
// Reads an enumeration field written as its value's name ("Banana", as level pieces do)
// or as its number; anything else keeps the default and logs the key and the value.
#include <nlohmann/json.hpp>

#include <string>

#include "core/Enums.h"
#include "platform/data/Fields.h"

namespace Fields {
template <class E>
void ReadKind(const nlohmann::json& j, const char* key, E& out) {
    if (!j.is_object()) return;
    Note(j, key);  // a known key, even when its value is wrong
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_string()) {
        if (auto v = FromName<E>(it->get_ref<const std::string&>())) {
            out = *v;
            return;
        }
    } else if (int n = 0; it->is_number_integer() && detail::Number(*it, n)) {
        // 2^32 + 1 must not wrap round to kind 1.
        if (n >= 0 && static_cast<size_t>(n) < EnumCount<E>()) {
            out = static_cast<E>(n);
            return;
        }
    }
    Fault(key, "expected a kind's name or number, found " + detail::Shown(*it) + "; keeping the default");
}
}  // namespace Fields
