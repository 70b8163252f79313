#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ChildGame.h"
#include "StoreTestSupport.h"

// A few levels across both chapters, the longest one among them, each played by the bot to
// its end. A level that cannot be finished (a piece the hero cannot cross, a goal of the
// wrong kind) shows up here before it reaches a player.
TEST(CampaignLevels, TheAutoplayerFinishesLevelsOfBothChapters) {
    for (int level : {1, 13, 18, 24}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ChildRun r = Zumbora("--headless --no-save --seed 3 --level " + std::to_string(level) + " --autoplay");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("run: level " + std::to_string(level) + ", "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ended: finished"), std::string::npos) << r.out;
    }
}

// Level 21 draws two mount pieces, two enemy pieces and two lock pieces: mounts, natives, moles,
// rolling stones, the gorilla and the power-ups all act on the hero in the recorded run, and the
// replay must still put the hero at the same place in the same state every frame.
TEST(CampaignLevels, ARunWithMountsEnemiesAndPowerUpsReplaysFrameForFrame) {
    TempDir dir;
    const ChildRun played = Zumbora("--headless --no-save --seed 7 --level 21 --autoplay --record " +
                                    dir / "run.txt" + " --trace " + dir / "played.txt");
    ASSERT_EQ(played.exitCode, 0) << played.out;
    const ChildRun replayed =
        Zumbora("--headless --no-save --replay " + dir / "run.txt" + " --trace " + dir / "replayed.txt");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    const std::string a = ReadFile(dir / "played.txt"), b = ReadFile(dir / "replayed.txt");
    EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 1000);
    EXPECT_EQ(a, b) << "the replay's hero positions differ from the recorded run's";
    const auto ended = [](const std::string& out) { return out.substr(out.rfind("ended: ")); };
    EXPECT_EQ(ended(played.out), ended(replayed.out));
}
