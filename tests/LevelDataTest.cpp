/*
 * Checks how a JSON level asset becomes a LevelData, and which faults stop that. Parse is given
 * the text of a small valid document, either as it stands or with one key changed, so a failure
 * points at that key. A LogCapture alive during the call collects the errors and warnings it logs.
 * A malformed value gives no data and an error text, while a draw from a missing pool or an
 * unknown key still gives data. The last test loads the shipped asset and draws sequences from it
 * through LevelSequence.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/LevelData.h"
#include "core/LevelSequence.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
// The values agree with each other: two pieces have two lengths, and endLessLevel 2 is the last
// index of three maps. A test that changes one of these counts must keep the others in step, or it
// meets a different fault from the one it is after.
nlohmann::json Valid() {
    return {
        {"pieces", {"Pieces/A.tmx", "Pieces/B.tmx"}},
        {"groundLength", {20, 24.5}},
        {"firstGround", "Pieces/Start.tmx"},
        {"endGround", "Pieces/End.tmx"},
        {"blockLevel", {"1;2", "2b;1"}},
        {"maps", {"2;1", "", "1"}},
        {"endLessLevel", 2},
    };
}
}  // namespace

TEST(LevelData, ParsesTheAsset) {
    auto d = LevelData::Parse(Valid().dump(), "levels.json");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pieces[1], "Pieces/B.tmx");
    EXPECT_FLOAT_EQ(d->groundLength[1], 24.5f);
    EXPECT_EQ(d->endGround, "Pieces/End.tmx");
    EXPECT_EQ(d->blockLevel[1], "2b;1");
    EXPECT_EQ(d->maps.size(), 3u);
    EXPECT_EQ(d->endLessLevel, 2);
}

// Only the draws from the missing pool go, with one error line naming the file and the recipe.
TEST(LevelData, ARecipeDrawingFromAMissingPoolLosesOnlyThoseDraws) {
    nlohmann::json j = Valid();
    // The position in a recipe picks the pool and the number is how many draws it makes. "1;1;3"
    // asks pool 2 for three pieces when only pools 0 and 1 exist, so the 3 goes and its separator
    // stays. In "0;1;;4" the blank for pool 2 draws nothing, so only pool 3 is reported.
    j["maps"] = {"1;1;3", "2", "0;1;;4"};
    LogCapture log;
    auto d = LevelData::Parse(j.dump(), "Levels/levels.json");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->maps, (std::vector<std::string>{"1;1;", "2", "0;1;;"}));
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "Levels/levels.json: 'maps[0]' draws 3 from pool 2 but 'blockLevel' has 2 pools; "
                               "those draws are left out");
    EXPECT_NE(log.Errors()[1].find("'maps[2]' draws 4 from pool 3"), std::string::npos);
}

// A misspelt key loses nothing else: one warning naming the file and the nearest key.
TEST(LevelData, AMisspeltKeyIsAWarningNamingTheNearestKey) {
    nlohmann::json j = Valid();
    j["mpas"] = {"1"};
    LogCapture log;
    EXPECT_TRUE(LevelData::Parse(j.dump(), "Levels/levels.json"));
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "Levels/levels.json: unknown key 'mpas' (ignored; did you mean 'maps'?)");
}

TEST(LevelData, MalformedAssetsNameTheKeyAndFault) {
    using nlohmann::json;
    struct Case { const char* key; json value; const char* fragment; };
    const Case cases[] = {
        {"pieces", nullptr, "'pieces' is missing"},
        {"pieces", "A.tmx", "'pieces' is not an array of strings"},
        {"pieces", {"A.tmx", 3}, "'pieces[1]' is not a string"},
        {"pieces", {"A.tmx", ""}, "'pieces[1]' is empty"},
        {"groundLength", {20, "24"}, "'groundLength[1]' is not a number"},
        {"groundLength", {20, 0}, "'groundLength[1]' must be a positive length"},
        {"groundLength", {20}, "'groundLength' has 1 entries but 'pieces' has 2"},
        {"endGround", 5, "'endGround' is not a string"},
        {"firstGround", "", "'firstGround' is empty"},
        {"blockLevel", {"1", 2}, "'blockLevel[1]' is not a string"},
        {"endLessLevel", nullptr, "'endLessLevel' is missing"},
        {"endLessLevel", -1, "'endLessLevel' is not a map index"},
        {"endLessLevel", 1.5, "'endLessLevel' is not a map index"},
        {"endLessLevel", 3, "'endLessLevel' is 3 but there are 3 maps"},
    };
    for (const Case& c : cases) {
        json j = Valid();
        // A null value in the table means the key is removed, not that a JSON null is stored.
        if (c.value.is_null()) j.erase(c.key);
        else j[c.key] = c.value;
        LogCapture log;
        std::string error;
        EXPECT_FALSE(LevelData::Parse(j.dump(), "Levels/levels.json", &error)) << c.fragment;
        // A search that starts at position 0 and runs backwards can match only there, so this is a
        // prefix test; the message may go on after the fragment.
        EXPECT_EQ(error.rfind(std::string("Levels/levels.json: ") + c.fragment, 0), 0u) << error;
        EXPECT_TRUE(log.Contains(c.fragment));
    }
    // The first text is cut off in mid-array; the second is complete JSON but not an object.
    for (const char* text : {"{\"maps\": [", "[1, 2]"}) {
        std::string error;
        LogCapture log;
        EXPECT_FALSE(LevelData::Parse(text, "Levels/levels.json", &error));
        EXPECT_EQ(error.rfind("Levels/levels.json: not", 0), 0u) << error;
    }
}

// The shipped recipes: 72 campaign levels then the endless maps, every one drawable under
// the rules and naming only pieces that exist.
TEST(LevelData, ShippedLevelsFollowTheDrawRules) {
    std::string error;
    auto d = LevelData::Load(LevelData::kAsset, &error);
    ASSERT_TRUE(d) << error;
    // Map indexes start at 0, so the campaign takes maps 0 to 71.
    EXPECT_EQ(d->endLessLevel, 72);
    EXPECT_GT(d->maps.size(), 72u);

    for (const std::string& pool : d->blockLevel)
        for (const std::string& entry : LevelText::Split(pool)) {
            // Entries may carry the letters b and i beside the number; what is left is a piece
            // number counted from 1.
            std::string piece = entry;
            std::erase(piece, 'b');
            std::erase(piece, 'i');
            auto k = LevelText::ParseInt(piece);
            EXPECT_TRUE(k && *k >= 1 && *k <= static_cast<int>(d->pieces.size())) << pool << ": " << entry;
        }

    LevelSequence seq(*d);
    for (int level = 0; level < static_cast<int>(d->maps.size()); ++level) {
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            // With fewer than 977 maps, each pair of level and seed gets its own value: level 3
            // with seed 2 gives 1957.
            Random::Seed(seed * 977 + static_cast<uint64_t>(level));
            LogCapture log;
            EXPECT_FALSE(seq.MapInitialization(level).empty()) << "map " << level;
            EXPECT_TRUE(log.Errors().empty()) << "map " << level << ": " << log.Errors().front();
        }
    }
}
