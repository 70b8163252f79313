#pragma once
// Reading fields from data (scene and screen files, Tiled properties, catalogues):
//   Fields::Read(j, "cutRate", cutRate);
// Reading never throws. A missing key keeps the default; a value of the wrong kind or
// out of the field's range keeps it too, with one error line saying what was expected
// and what was found. While a Fields::Scope is open on an object, its lines start with
// the scope's place ("UI/hud.json: 'HUD/Coins': UIImage") and, when it ends, every key
// of the object that nothing read is a warning naming the nearest field that was read.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace Fields {
// Parses JSON text without throwing: a discarded value (and the reason in `why`) when it is
// not valid, numbers too big for a double included.
nlohmann::json ParseJson(std::string_view text, std::string* why = nullptr);

// The key of `choices` closest to `key` by edit distance, or "" when none is near.
std::string Nearest(const std::string& key, const std::vector<std::string>& choices);

class Scope {
public:
    // `where` prefixes each line; `known` are keys read some other way (a "type" key).
    Scope(const nlohmann::json& object, std::string where, std::initializer_list<const char*> known = {});
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // The read stopped at a fault before reaching every key: say nothing of the unread ones.
    void Abandon() { abandoned_ = true; }

private:
    bool abandoned_ = false;
    const nlohmann::json* object_;
    std::string where_;
    std::vector<std::string> read_;
    Scope* outer_;
    friend void Note(const nlohmann::json& j, const char* key);
    friend void Fault(const char* key, const std::string& what);
};

// Marks `key` of `j` as read (code that reads a key by hand).
void Note(const nlohmann::json& j, const char* key);
// One error line about field `key`, with the innermost scope's place.
void Fault(const char* key, const std::string& what);

namespace detail {
std::string Shown(const nlohmann::json& v);  // the value as found, shortened
inline void WrongKind(const char* key, const char* want, const nlohmann::json& found) {
    Fault(key, std::string("expected ") + want + ", found " + Shown(found) + "; keeping the default");
}
template <class T>
bool Number(const nlohmann::json& v, T& out) {
    if (!v.is_number()) return false;
    if constexpr (std::is_integral_v<T>) {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                const auto u = v.get<unsigned long long>();
                if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
                out = static_cast<T>(u);
                return true;
            }
            const auto i = v.get<long long>();
            if (i < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<unsigned long long>(i) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                return false;
            out = static_cast<T>(i);
            return true;
        }
        // A whole number written with a fraction ("3.0") is taken; anything else is not.
        const double d = v.get<double>();
        if (!(d == std::floor(d)) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(d);
        return true;
    } else {
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(d);
        return true;
    }
}
}  // namespace detail

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) return;
    Note(j, key);
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    const auto& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) out = v.get<long long>() != 0;
        else if (v.is_string() && (v.get<std::string>() == "true" || v.get<std::string>() == "1")) out = true;
        else if (v.is_string() && (v.get<std::string>() == "false" || v.get<std::string>() == "0")) out = false;
        else detail::WrongKind(key, "true or false", v);
    } else if constexpr (std::is_enum_v<T>) {
        int n = 0;
        if (detail::Number(v, n)) out = static_cast<T>(n);
        else detail::WrongKind(key, "an enumeration number", v);
    } else if constexpr (std::is_integral_v<T>) {
        if (!detail::Number(v, out)) detail::WrongKind(key, "a whole number in range", v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!detail::Number(v, out)) detail::WrongKind(key, "a number", v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) out = v.get<std::string>();
        else detail::WrongKind(key, "a text", v);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        bool ok = v.is_array();
        for (const auto& e : v) ok = ok && e.is_string();
        if (ok) out = v.get<std::vector<std::string>>();
        else detail::WrongKind(key, "a list of texts", v);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
        constexpr size_t n = std::is_same_v<T, Vector2> ? 2 : 3;
        float c[3] = {0, 0, 0};
        bool ok = v.is_array() && v.size() >= 2 && v.size() <= 3;
        for (size_t i = 0; ok && i < v.size(); ++i) ok = detail::Number(v[i], c[i]);
        if (!ok) detail::WrongKind(key, n == 2 ? "[x, y]" : "[x, y, z]", v);
        else if constexpr (n == 2) out = {c[0], c[1]};
        else out = {c[0], c[1], c[2]};
    } else if constexpr (std::is_same_v<T, Color>) {
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; ok && i < v.size(); ++i) ok = detail::Number(v[i], c[i]);
            if (ok) out = {c[0], c[1], c[2], c[3]};
            else detail::WrongKind(key, "a colour [r, g, b] or [r, g, b, a] of numbers", v);
        } else if (v.is_string()) {
            // "#RRGGBB" or "#AARRGGBB" (Tiled's colour properties)
            std::string s = v.get<std::string>();
            if (!s.empty() && s[0] == '#') s.erase(0, 1);
            char* end = nullptr;
            unsigned long n = std::strtoul(s.c_str(), &end, 16);
            const bool hex = !s.empty() && end == s.c_str() + s.size();
            if (hex && s.size() == 6) out = {((n >> 16) & 255) / 255.0f, ((n >> 8) & 255) / 255.0f, (n & 255) / 255.0f, 1};
            else if (hex && s.size() == 8)
                out = {((n >> 16) & 255) / 255.0f, ((n >> 8) & 255) / 255.0f, (n & 255) / 255.0f, ((n >> 24) & 255) / 255.0f};
            else detail::WrongKind(key, "a colour \"#RRGGBB\", \"#AARRGGBB\" or [r, g, b, a]", v);
        } else {
            detail::WrongKind(key, "a colour \"#RRGGBB\", \"#AARRGGBB\" or [r, g, b, a]", v);
        }
    } else {
        static_assert(sizeof(T) == 0, "Fields::Read: unsupported field type");
    }
}

// A number read as above, then held to [lo, hi]: a value outside is an error and keeps the default.
template <class T>
void ReadInRange(const nlohmann::json& j, const char* key, T& out, T lo, T hi) {
    T v = out;
    Read(j, key, v);
    if (v < lo || v > hi) {
        auto it = j.find(key);
        Fault(key, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
                       (it != j.end() ? detail::Shown(*it) : std::to_string(v)) + "; keeping the default");
        return;
    }
    out = v;
}
}  // namespace Fields
