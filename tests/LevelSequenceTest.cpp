#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "core/LevelSequence.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
// Level data with `count` templates of length 10 unless given.
LevelData Data(std::vector<std::string> pools, std::vector<std::string> maps, std::vector<float> lengths = {},
               size_t count = 9) {
    LevelData d;
    d.groundLength = lengths.empty() ? std::vector<float>(count, 10.0f) : lengths;
    d.pieces.resize(d.groundLength.size(), "piece.tmx");
    d.blockLevel = std::move(pools);
    d.maps = std::move(maps);
    return d;
}

std::vector<int> Pieces(const std::string& sequence) {
    std::vector<int> out;
    for (const auto& e : LevelText::Split(sequence))
        if (!e.empty()) out.push_back(LevelText::ParseInt(e).value_or(-1));
    return out;
}

// Draws a whole run: each frame's choice, or -1 for a frame that placed nothing, -2 for an end piece.
std::vector<int> Frames(LevelSequence& s, int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        auto c = s.DrawPiece();
        if (c) s.Place(*c);
        out.push_back(!c ? -1 : c->endPiece ? -2 : c->piece);
    }
    return out;
}
}  // namespace

TEST(LevelSequence, DrawRules) {
    using Check = std::function<void(const std::vector<int>&, const std::string&)>;
    struct Case {
        const char* what;
        std::vector<std::string> pools;
        std::string recipe;
        const char* exact;  // the only possible sequence, or null
        Check check;
    };
    const Case cases[] = {
        {"special piece never first, at most once, never the same entry twice running",
         {"4;5b;6"}, "3", nullptr,
         [](const std::vector<int>& p, const std::string& s) {
             ASSERT_EQ(p.size(), 3u) << s;
             EXPECT_NE(p[0], 5) << s;
             EXPECT_LE(std::count(p.begin(), p.end(), 5), 1) << s;
             EXPECT_NE(p[0], p[1]) << s;
             EXPECT_NE(p[1], p[2]) << s;
         }},
        {"a special and a plain entry of one piece both write that piece", {"4;4b;6"}, "3", nullptr,
         [](const std::vector<int>& p, const std::string& s) {
             for (int n : p) EXPECT_TRUE(n == 4 || n == 6) << s;
         }},
        {"the special flag holds across pools", {"1;2b", "3;4b;5"}, "2;2", nullptr,
         [](const std::vector<int>& p, const std::string& s) {
             ASSERT_EQ(p.size(), 4u) << s;
             EXPECT_EQ(p[0], 1) << s;
             EXPECT_EQ(p[1], 2) << s;
             EXPECT_EQ(std::count(p.begin(), p.end(), 4), 0) << s;
         }},
        {"letters are removed and b is not first", {"7b;9i"}, "2", "9;7;", nullptr},
        {"no-repeat stops at the pool's edge", {"5", "5"}, "1;1", "5;5;", nullptr},
        {"entries differing only in letters are different", {"5;5i"}, "2", "5;5;", nullptr},
        {"empty, non-numeric and non-positive counts draw nothing", {"1", "2", "3", "4"}, ";x;-2;1", "4;", nullptr},
        {"counts allow blanks and a sign", {"1", "2"}, " +1 ;0", "1;", nullptr},
        {"an empty recipe gives no sequence", {"1"}, "", "", nullptr},
    };
    for (const Case& c : cases) {
        LevelSequence seq(Data(c.pools, {c.recipe}));
        std::set<std::string> seen;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Random::Seed(seed);
            LogCapture log;
            const std::string s = seq.MapInitialization(0);
            seen.insert(s);
            EXPECT_TRUE(log.Errors().empty()) << c.what;
            if (c.exact) {
                EXPECT_EQ(s, c.exact) << c.what;
            } else {
                c.check(Pieces(s), std::string(c.what) + ": " + s);
            }
        }
        // The random cases must actually vary, or the checks above prove little.
        if (!c.exact) {
            EXPECT_GE(seen.size(), 2u) << c.what;
        }
    }
}

TEST(LevelSequence, LevelsOutsideTheMapsGiveNoSequence) {
    LevelSequence seq(Data({"1"}, {"1"}));
    EXPECT_EQ(seq.MapInitialization(-1), "");
    EXPECT_EQ(seq.MapInitialization(1), "");
    EXPECT_EQ(seq.MapInitialization(0), "1;");
}

// The draw as written would pick forever; it takes its first pick instead and says so.
TEST(LevelSequence, PoolWithoutAnAllowedEntryTakesThePickAndLogs) {
    struct Case { std::vector<std::string> pools; std::string recipe; std::string expected; };
    const Case cases[] = {
        {{"4b"}, "1", "4;"},          // only a special entry for the first piece
        {{"5"}, "2", "5;5;"},         // two draws from one entry
        {{"1;2b", "3b"}, "2;1", "1;2;3;"},  // special flag already set
        {{"1"}, "1;1", "1;"},         // a pool that is not there draws nothing
        {{"1;2"}, "2147483647", [] {  // a count no level needs is held to 500 draws
             std::string s;
             for (int i = 0; i < 250; ++i) s += "1;2;";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        Random::Seed(3);
        LogCapture log;
        LevelSequence seq(Data(c.pools, {c.recipe}));
        EXPECT_EQ(seq.MapInitialization(0), c.expected) << c.recipe;
        ASSERT_FALSE(log.Errors().empty()) << c.recipe;
        EXPECT_NE(log.Errors()[0].find("map 0"), std::string::npos) << log.Errors()[0];
    }
}

TEST(LevelSequence, CampaignLengthsAndCentres) {
    // Sequence 3;7; with pieces 3 and 7 of lengths 30 and 40.
    LevelSequence seq(Data({"3", "7"}, {"1;1"}, {1, 1, 30, 1, 1, 1, 40}));
    Random::Seed(11);
    seq.Start(false, 1);
    EXPECT_EQ(seq.mapString, "3;7;");
    EXPECT_FLOAT_EQ(seq.mapLenght, 98);
    EXPECT_EQ(seq.current, 0);

    struct Step { bool placed; bool end; int piece; float centre; };
    const Step steps[] = {
        {true, false, 2, 39}, {true, false, 6, 74}, {false, false, 0, 0}, {true, true, 0, 105}, {true, true, 0, 127},
    };
    for (const Step& st : steps) {
        auto c = seq.DrawPiece();
        ASSERT_EQ(c.has_value(), st.placed);
        if (!c) continue;
        EXPECT_EQ(c->endPiece, st.end);
        if (!st.end) {
            EXPECT_EQ(c->piece, st.piece);
        }
        EXPECT_FLOAT_EQ(seq.Place(*c), st.centre);
        EXPECT_EQ(seq.lastPos, Vector2(st.centre, 0));
    }
    EXPECT_EQ(seq.current, -1);
    EXPECT_FLOAT_EQ(seq.endPos, 105);  // the first end piece, not the later ones
    EXPECT_FLOAT_EQ(seq.lastLenght, 22);

    EXPECT_FALSE(seq.WantsPiece(127 - 5, 5));
    EXPECT_TRUE(seq.WantsPiece(127 - 4.9f, 5));
}

TEST(LevelSequence, EmptyOrMissingCampaignMapPlacesTheEndPieceAtOnce) {
    for (int level : {1, 2}) {  // an empty recipe, and a level past the maps
        LevelSequence seq(Data({"1"}, {""}));
        seq.Start(false, level);
        EXPECT_EQ(seq.current, -1);
        EXPECT_FLOAT_EQ(seq.mapLenght, 0);
        auto c = seq.DrawPiece();
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->endPiece);
        EXPECT_FLOAT_EQ(seq.Place(*c), 10 + (22 + 28) / 2.0f);
        EXPECT_FLOAT_EQ(seq.endPos, 35);
    }
}

TEST(LevelSequence, EndlessRollsOnAndRedrawsTheLastMap) {
    LevelData d = Data({"1", "2", "3"}, {"1;0;0", "0;1;0", "0;0;1"});
    d.endLessLevel = 0;
    LevelSequence seq(d);
    seq.Start(true, 5);
    EXPECT_EQ(seq.mapString, "1;");
    // Each map's trailing empty entry takes a frame and rolls on to the next map.
    EXPECT_EQ(Frames(seq, 10), (std::vector<int>{0, -1, 1, -1, 2, -1, 2, -1, 2, -1}));
    EXPECT_EQ(seq.endLessLevel, 2);
    EXPECT_FLOAT_EQ(seq.endPos, 0);
}

TEST(LevelSequence, EndlessWithAnEmptyFirstMapPlacesRandomTemplates) {
    LevelData d = Data({"1"}, {"", "1"}, {}, 4);
    LevelSequence seq(d);
    Random::Seed(5);
    seq.Start(true, 1);
    EXPECT_EQ(seq.current, -1);
    const auto frames = Frames(seq, 200);
    EXPECT_EQ(seq.current, -1);
    EXPECT_EQ(seq.endLessLevel, 0);
    std::set<int> kinds(frames.begin(), frames.end());
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
}

TEST(LevelSequence, EntriesOutsideTheTemplatesPlaceNothing) {
    // Pieces 0, 9 and x have no template; the stream steps past them one frame each.
    LevelSequence seq(Data({"0", "9", "x", "2"}, {"1;1;1;1"}, {}, 3));
    seq.Start(false, 1);
    EXPECT_EQ(seq.mapString, "0;9;x;2;");
    EXPECT_FLOAT_EQ(seq.mapLenght, 10 + 28);
    EXPECT_EQ(Frames(seq, 6), (std::vector<int>{-1, -1, -1, 1, -1, -2}));
}
