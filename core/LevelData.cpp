/*
 * Turns the level asset into a LevelData, or into nothing plus one error text. Load fetches the
 * text and passes it to Parse, which runs the Checker's tests in a fixed order and stops reading
 * fields at the first failure. Draws from a pool that does not exist are the exception: they are
 * logged and cut from the recipe, and loading goes on.
 */
#include "core/LevelData.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cctype>
#include <cmath>

#include "platform/data/Fields.h"
#include "platform/data/Resources.h"
#include "platform/engine/Log.h"

namespace LevelText {
// Gives one part more than there are semicolons, so empty text yields a single empty part, not an
// empty list. A recipe's parts are matched to pools by position, which is why empty ones must be
// kept.
std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // std::from_chars takes a leading minus but no plus, so the plus is dropped by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end test refuses trailing text, so "7b" gives nothing rather than 7. A number too large
    // for int sets ec and is refused as well.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}
}  // namespace LevelText

namespace {
using nlohmann::json;

// Validation state for one asset. A failing check writes file, key and fault into error and
// returns false or null; error holds just the latest message.
struct Checker {
    std::string file;
    std::string error;
    // Returns false in every case, so a check can record the fault and fail in one return
    // statement.
    bool Fail(const std::string& key, const std::string& what) {
        error = file + ": '" + key + "' " + what;
        return false;
    }

    // The result points into root and is valid only as long as root is. The type must match
    // exactly: the parser stores -1 as a signed integer and 2.0 as a float, so neither passes for
    // number_unsigned.
    const json* Require(const json& root, const char* key, json::value_t kind, const char* kindName) {
        auto it = root.find(key);
        if (it == root.end()) return Fail(key, "is missing"), nullptr;
        if (it->type() != kind) return Fail(key, std::string("is not ") + kindName), nullptr;
        return &*it;
    }

    // Entries ahead of a bad one have already been appended, so out is complete only when this
    // returns true.
    bool Strings(const json& root, const char* key, std::vector<std::string>& out, bool nonEmpty) {
        const json* arr = Require(root, key, json::value_t::array, "an array of strings");
        if (!arr) return false;
        for (size_t i = 0; i < arr->size(); ++i) {
            const json& v = (*arr)[i];
            const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
            if (!v.is_string()) return Fail(at, "is not a string");
            if (nonEmpty && v.get_ref<const std::string&>().empty()) return Fail(at, "is empty");
            out.push_back(v.get<std::string>());
        }
        return true;
    }

    bool Name(const json& root, const char* key, std::string& out) {
        const json* v = Require(root, key, json::value_t::string, "a string");
        if (!v) return false;
        out = v->get<std::string>();
        return out.empty() ? Fail(key, "is empty") : true;
    }

    bool Lengths(const json& root, std::vector<float>& out) {
        const json* arr = Require(root, "groundLength", json::value_t::array, "an array of numbers");
        if (!arr) return false;
        for (size_t i = 0; i < arr->size(); ++i) {
            const json& v = (*arr)[i];
            const std::string at = "groundLength[" + std::to_string(i) + "]";
            if (!v.is_number()) return Fail(at, "is not a number");
            const double d = v.get<double>();
            if (!std::isfinite(d) || d <= 0) return Fail(at, "must be a positive length, is " + v.dump());
            out.push_back(static_cast<float>(d));
        }
        return true;
    }

    // A recipe that draws from a pool that is not there would read past the pools: those
    // draws are left out, each with its error line, and the rest of the recipe stands.
    void Recipes(LevelData& d) const {
        for (size_t m = 0; m < d.maps.size(); ++m) {
            auto positions = LevelText::Split(d.maps[m]);
            bool changed = false;
            // Starts at the first position that has no pool. With two pools, "3;1;4" loses its 4
            // and is joined again as "3;1;". The part is emptied, not removed, and positions
            // without a positive count draw nothing, so they stay as they are.
            for (size_t g = d.blockLevel.size(); g < positions.size(); ++g) {
                auto n = LevelText::ParseInt(positions[g]);
                if (!n || *n <= 0) continue;
                Log::Error(file + ": 'maps[" + std::to_string(m) + "]' draws " + std::to_string(*n) + " from pool " +
                           std::to_string(g) + " but 'blockLevel' has " + std::to_string(d.blockLevel.size()) +
                           " pools; those draws are left out");
                positions[g].clear();
                changed = true;
            }
            if (!changed) continue;
            std::string recipe;
            for (size_t g = 0; g < positions.size(); ++g) recipe += (g ? ";" : "") + positions[g];
            d.maps[m] = recipe;
        }
    }
};
}  // namespace

std::optional<LevelData> LevelData::Parse(std::string_view text, const std::string& name, std::string* error) {
    Checker c{name, {}};
    LevelData d;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which is tested below.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    bool ok = false;
    // An optional, so that it is built only for an object yet lives on past that if, through the
    // checks.
    std::optional<Fields::Scope> keys;  // a misspelt key: a warning naming the nearest key of the file
    if (root.is_object())
        keys.emplace(root, name, std::initializer_list<const char*>{"pieces", "groundLength", "firstGround", "endGround",
                                                                   "blockLevel", "maps", "endLessLevel"});
    if (root.is_discarded()) c.error = name + ": not valid JSON";
    else if (!root.is_object()) c.error = name + ": not a JSON object";
    else if (c.Strings(root, "pieces", d.pieces, true) && c.Lengths(root, d.groundLength) &&
             c.Name(root, "firstGround", d.firstGround) && c.Name(root, "endGround", d.endGround) &&
             c.Strings(root, "blockLevel", d.blockLevel, false) && c.Strings(root, "maps", d.maps, false)) {
        // Needs blockLevel and maps filled, because it compares each recipe's positions with the
        // number of pools.
        c.Recipes(d);
        // A missing or mistyped index has left its message by now, but the size comparison comes
        // first and overwrites it when both are wrong.
        const json* endless = c.Require(root, "endLessLevel", json::value_t::number_unsigned, "a map index");
        if (d.groundLength.size() != d.pieces.size())
            c.Fail("groundLength", "has " + std::to_string(d.groundLength.size()) + " entries but 'pieces' has " +
                                       std::to_string(d.pieces.size()));
        else if (endless && endless->get<uint64_t>() >= d.maps.size())
            c.Fail("endLessLevel", "is " + endless->dump() + " but there are " + std::to_string(d.maps.size()) + " maps");
        else if (endless) {
            // The index was compared as a 64-bit value with the number of maps before being
            // narrowed to int, so a huge number is refused and not wrapped into range.
            d.endLessLevel = endless->get<int>();
            ok = true;
        }
    }
    // On success the caller's string is emptied, so an old message does not linger.
    if (error) *error = ok ? std::string() : c.error;
    if (!ok) {
        Log::Error(c.error);
        return std::nullopt;
    }
    return d;
}

std::optional<LevelData> LevelData::Load(const std::string& resourceName, std::string* error) {
    auto text = Resources::ReadText(resourceName);
    if (!text) {
        if (error) *error = resourceName + ": cannot be read";
        Log::Error(resourceName + ": cannot be read");
        return std::nullopt;
    }
    return Parse(*text, resourceName, error);
}
