// End to end through the menus: the autoplayer starts at Boot, goes Menu, Chapter (or the
// endless button), plays, and comes back through the result screen's buttons; the state
// written at the end shows what was stored and what the screen it came back to shows.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/ChildGame.h"

namespace {
nlohmann::json RunFromBoot(const std::string& extra) {
    const std::string dump = "/tmp/zumbora-from-boot-" + std::to_string(::getpid()) + ".json";
    const ChildRun run = Zumbora("--headless --no-save --autoplay --from-boot --dump-state " + dump + " " + extra);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    auto state = nlohmann::json::parse(ReadFile(dump), nullptr, false);
    std::remove(dump.c_str());
    return state.is_discarded() ? nlohmann::json() : state;
}
}  // namespace

TEST(FromBoot, ALevelChosenInTheMenusIsPlayedAndTheChapterScreenShowsItsStars) {
    // Landscape, and a portrait window whose letterboxed screens take the same taps.
    for (const char* size : {"1280x720", "1080x1920"}) {
        SCOPED_TRACE(size);
        const nlohmann::json s = RunFromBoot(std::string("--size ") + size);
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["scene"], "Chapter");
        EXPECT_EQ(s["modules"]["levelRun"], 1);
        const auto& levels = s["modules"]["dataLevel"];
        ASSERT_EQ(levels.size(), 72u);
        EXPECT_GE(levels[0].get<int>(), 1) << "level 1 won and its stars stored";
        EXPECT_EQ(levels[1], 0) << "level 2 open";
        EXPECT_EQ(levels[2], -1);
        const auto& shown = s["pageChapter"]["levels"];
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown[0]["level"], 1);
        EXPECT_EQ(shown[0]["stars"], levels[0]);
        EXPECT_EQ(shown[1]["locked"], false);
        EXPECT_EQ(shown[1]["stars"], 0);
        EXPECT_EQ(shown[2]["locked"], true);
    }
}

TEST(FromBoot, TheEndlessButtonRunsAndTheResultLeadsHome) {
    // The pilot's menu chores and the loading screen take about 1,100 frames: the death must come after them,
    // or the run only ends when the bot happens to die.
    const nlohmann::json s = RunFromBoot("--endless --debug-dead 1500 --autoplay-revive no");
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["scene"], "Menu");
    EXPECT_EQ(s["modules"]["runEndless"], true);
    EXPECT_GT(s["modules"]["highScore"].get<int>(), 0) << "the endless result stored the run's metres";
    EXPECT_EQ(s["modules"]["dataLevel"][1], -1) << "no level was played";
}
