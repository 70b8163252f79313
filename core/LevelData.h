#pragma once
// The level data asset (Levels/levels.json): the ground piece templates and their lengths,
// the pools of pieces, the recipe of every map and where the endless run starts. A malformed
// asset loads nothing and names the file, the key and the fault.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LevelData {
    static constexpr const char* kAsset = "Levels/levels.json";

    std::vector<std::string> pieces;      // piece number k is the TMX resource pieces[k-1]
    std::vector<float> groundLength;      // world length of piece number k at k-1
    std::string firstGround;              // the start ground already in the scene
    std::string endGround;                // the end piece of a campaign level
    std::vector<std::string> blockLevel;  // pools: ";"-separated entries such as 12, 7b, 9i
    std::vector<std::string> maps;        // recipes: ";"-separated counts, one per pool
    int endLessLevel = 0;                 // map index the endless run starts with

    static std::optional<LevelData> Load(const std::string& resourceName = kAsset, std::string* error = nullptr);
    static std::optional<LevelData> Parse(std::string_view text, const std::string& name, std::string* error = nullptr);
};

// The text rules the recipes, pools and sequences share.
namespace LevelText {
// Splits at ";" keeping empty parts, so "3;7;" gives "3", "7", "".
std::vector<std::string> Split(std::string_view text);
// A whole decimal integer, surrounding blanks and a sign allowed; nothing for anything else.
std::optional<int> ParseInt(std::string_view text);
}  // namespace LevelText
