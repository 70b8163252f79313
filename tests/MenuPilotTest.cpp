#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/ChildGame.h"
#include "tests/StoreTestSupport.h"

namespace {
// The value of `key` in a --dump-store listing ("key<TAB>type<TAB>value" lines), or "".
std::string Entry(const std::string& dump, const std::string& key) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "\t", 0) == 0) return line.substr(line.find('\t', key.size() + 1) + 1);
    return "";
}
}  // namespace

// From Boot, the autoplayer takes the day's calendar reward, spins the free wheel and
// takes a finished task's reward on the menu before it plays; the save shows all three.
TEST(MenuPilot, TakesTheDaysRewardsFromBootBeforePlaying) {
    TempDir dir;
    const std::string store = " --headless --data-dir " + dir.Path() + " --now \"2024-03-05 10:00:00\"";
    // A first game finishes the magnet task (a magnet given on level 2).
    ASSERT_EQ(Zumbora(store + " --level 2 --autoplay --debug-give Magnet:340").exitCode, 0);
    const std::string before = Zumbora("--data-dir " + dir.Path() + " --dump-store").out;
    ASSERT_EQ(Entry(before, "Rewarded"), "true");
    ASSERT_EQ(Entry(before, "TaskData").substr(34, 1), "2");  // task 17, done
    const int coins = std::stoi(Entry(before, "TotalCoin"));

    const ChildRun run = Zumbora(store + " --autoplay --from-boot --autoplay-revive no --frames 4000");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string after = Zumbora("--data-dir " + dir.Path() + " --dump-store").out;
    EXPECT_EQ(Entry(after, "Day_1"), "true");
    EXPECT_EQ(Entry(after, "Rewarded"), "false");
    EXPECT_EQ(Entry(after, "NumberReward"), "1");
    EXPECT_EQ(Entry(after, "FreeSpin"), "false");
    EXPECT_EQ(Entry(after, "TaskData").substr(34, 3), "3;1");  // rewarded, the next one counting
    EXPECT_EQ(Entry(after, "ExpPlayer"), "50");
    EXPECT_GE(std::stoi(Entry(after, "TotalCoin")), coins + 200 + 50);
}
