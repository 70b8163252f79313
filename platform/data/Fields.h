#pragma once
// Reading a component's fields from data (scene files, Tiled properties):
//   Fields::Read(j, "cutRate", cutRate);
// A missing key keeps the default; a value of the wrong kind keeps it too and logs.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace Fields {
namespace detail {
inline void WrongKind(const char* key, const char* want) {
    Log::Error(std::string("field '") + key + "': expected " + want + "; keeping the default");
}
}  // namespace detail

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    const auto& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer()) out = v.get<int>() != 0;
        else if (v.is_string()) out = v.get<std::string>() == "true" || v.get<std::string>() == "1";
        else detail::WrongKind(key, "a truth value");
    } else if constexpr (std::is_enum_v<T>) {
        if (v.is_number_integer()) out = static_cast<T>(v.get<int>());
        else detail::WrongKind(key, "an enumeration number");
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        if (v.is_number()) out = v.get<T>();
        else detail::WrongKind(key, "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) out = v.get<std::string>();
        else detail::WrongKind(key, "a text");
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        bool ok = v.is_array();
        for (const auto& e : v) ok = ok && e.is_string();
        if (ok) out = v.get<std::vector<std::string>>();
        else detail::WrongKind(key, "a list of texts");
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
            out = {v[0].get<float>(), v[1].get<float>()};
        else detail::WrongKind(key, "[x, y]");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
            out = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 && v[2].is_number() ? v[2].get<float>() : 0.0f};
        else detail::WrongKind(key, "[x, y, z]");
    } else if constexpr (std::is_same_v<T, Color>) {
        if (v.is_array() && v.size() >= 3) {
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
        } else if (v.is_string()) {
            // "#RRGGBB" or "#AARRGGBB" (Tiled's colour properties)
            std::string s = v.get<std::string>();
            if (!s.empty() && s[0] == '#') s.erase(0, 1);
            unsigned long n = std::strtoul(s.c_str(), nullptr, 16);
            if (s.size() == 6) out = {((n >> 16) & 255) / 255.0f, ((n >> 8) & 255) / 255.0f, (n & 255) / 255.0f, 1};
            else if (s.size() == 8)
                out = {((n >> 16) & 255) / 255.0f, ((n >> 8) & 255) / 255.0f, (n & 255) / 255.0f, ((n >> 24) & 255) / 255.0f};
            else detail::WrongKind(key, "a colour");
        } else {
            detail::WrongKind(key, "a colour");
        }
    } else {
        static_assert(sizeof(T) == 0, "Fields::Read: unsupported field type");
    }
}
}  // namespace Fields
