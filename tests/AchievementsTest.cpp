/*
 * Checks the achievement chains and the player levels through the static state of Achievements. A
 * chain is a run of consecutive entries in listTask. A CheckTask call adds to the counter of its
 * kind and marks the active task done once its need is met; GetRewardTask then marks it rewarded
 * and opens the next entry. The order matters, because magnets collected between those two steps
 * are lost, while passed levels go on being counted. Progress is read back from memory and from
 * the text held by SaveLoadData.
 */
#include <gtest/gtest.h>

#include "FreshGame.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/Log.h"
#include "progression/Achievements.h"

namespace {
struct AchievementsTest : FreshGame {
    static int State(int index) { return Achievements::listTask[index].stateTask; }
};
}  // namespace

TEST_F(AchievementsTest, ChainsAreLaidOutInKindOrder) {
    const auto& tasks = Achievements::listTask;
    // A fatal check, since the code below indexes the list up to entry 87 and would read past the
    // end of a shorter one.
    ASSERT_EQ(tasks.size(), 88u);
    // Both positions are inclusive. The row {17, 23, CollectMagnet, 40} means that entry 17 opens
    // the chain at level 1, and that entry 23 needs 40, follows entry 22 and has level 23 - 17 + 1
    // = 7.
    const struct { int first; int last; TypeTask kind; int lastNeed; } chains[] = {
        {0, 8, TypeTask::CollectStar, 90},       {9, 16, TypeTask::PassLevel, 24},
        {17, 23, TypeTask::CollectMagnet, 40},   {38, 47, TypeTask::RunMarathon, 5000},
        {48, 52, TypeTask::CollectFlying, 50},   {83, 87, TypeTask::RunStupidBird, 2500},
    };
    for (const auto& c : chains) {
        EXPECT_EQ(tasks[c.first].followTask, -1) << c.first;
        EXPECT_EQ(tasks[c.first].numberLevel, 1) << c.first;
        EXPECT_EQ(tasks[c.last].typeTask, c.kind) << c.last;
        EXPECT_EQ(tasks[c.last].numberNeed, c.lastNeed) << c.last;
        EXPECT_EQ(tasks[c.last].followTask, c.last - 1) << c.last;
        EXPECT_EQ(tasks[c.last].numberLevel, c.last - c.first + 1) << c.last;
    }
    EXPECT_EQ(tasks[23].bananasReward, 1000);
    EXPECT_EQ(tasks[47].expReward, 230);
    // Both rewards are equal for each task, so the two spot checks above also fix 1000 experience
    // for entry 23 and 230 bananas for entry 47.
    for (const auto& t : tasks) EXPECT_EQ(t.expReward, t.bananasReward);
}

TEST_F(AchievementsTest, PlayerLevelsAndTheirExperienceBands) {
    // A band includes its lower end and excludes its upper one: 99 is still level 0, 100 is level
    // 1. At the top level the band is empty, from 21100 to 21100, so code that divides by its
    // width must handle zero.
    const struct { int exp; int level; float from; float to; } cases[] = {
        {0, 0, 0, 100},          {99, 0, 0, 100},          {100, 1, 100, 300},     {150, 1, 100, 300},
        {5600, 10, 5600, 6700},  {21099, 19, 19100, 21100}, {21100, 20, 21100, 21100}, {90000, 20, 21100, 21100},
    };
    for (const auto& c : cases) {
        Modules::expPlayer = c.exp;
        EXPECT_EQ(Achievements::GetLevelNow(), c.level) << c.exp;
        EXPECT_EQ(Achievements::GetRangeExpLevelNow(), std::make_pair(c.from, c.to)) << c.exp;
    }
    const auto& levels = Achievements::listLevel;
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_EQ(levels[4].typeReward, TypeRewardLevel::Banana);
    EXPECT_EQ(levels[4].numberReward, 500);
    EXPECT_EQ(levels[12].typeReward, TypeRewardLevel::X2Banana);
    EXPECT_EQ(levels[12].numberReward, 15);
    EXPECT_EQ(levels[19].numberReward, 2000);
}

TEST_F(AchievementsTest, MagnetTaskCompletesAndItsRewardOpensTheNextStep) {
    Achievements::CheckTaskCollectMagnet(1);
    EXPECT_EQ(State(17), TaskDetail::kDone);
    EXPECT_EQ(Achievements::numCollectMagnet, 0);
    EXPECT_FALSE(Achievements::allowCollectMagnet);
    // One state per task, each followed by a semicolon, so 36 characters cover entries 0 to 17.
    // Entries 0 and 9 are active (1), entry 17 is done (2) and the others are hidden (0).
    EXPECT_EQ(SaveLoadData::LoadData("TaskData", true).substr(0, 36), "1;0;0;0;0;0;0;0;0;1;0;0;0;0;0;0;0;2;");

    // Waiting for the reward: further magnets do not count.
    Achievements::CheckTaskCollectMagnet(1);
    Achievements::CheckTaskCollectMagnet(1);
    EXPECT_EQ(Achievements::numCollectMagnet, 0);
    EXPECT_EQ(State(18), TaskDetail::kHidden);

    Achievements::GetRewardTask(17);
    EXPECT_EQ(State(17), TaskDetail::kRewarded);
    EXPECT_EQ(State(18), TaskDetail::kActive);
    EXPECT_EQ(Achievements::maxCollectMagnet, 5);
    EXPECT_EQ(Achievements::numCollectMagnet, 0);
    EXPECT_TRUE(Achievements::allowCollectMagnet);

    // The second step needs 5: four magnets leave it active with the count saved, and the fifth
    // completes it.
    for (int i = 0; i < 4; ++i) Achievements::CheckTaskCollectMagnet(1);
    EXPECT_EQ(State(18), TaskDetail::kActive);
    EXPECT_EQ(SaveLoadData::LoadData("CollectMagnet", true), "4");
    Achievements::CheckTaskCollectMagnet(1);
    EXPECT_EQ(State(18), TaskDetail::kDone);
}

TEST_F(AchievementsTest, OvershootCompletesAndIsDropped) {
    Achievements::CheckTaskCollectStar(8);
    // 8 + 7 = 15 passes the need of 10. The surplus of 5 is not carried into the next task, which
    // starts at 0 of 20.
    Achievements::CheckTaskCollectStar(7);
    EXPECT_EQ(State(0), TaskDetail::kDone);
    EXPECT_EQ(Achievements::numCollectStar, 0);
    Achievements::GetRewardTask(0);
    EXPECT_EQ(Achievements::numCollectStar, 0);
    EXPECT_EQ(Achievements::maxCollectStar, 20);
}

TEST_F(AchievementsTest, HiddenChainsStopCountingAtTheirFirstEvent) {
    Achievements::CheckTaskCollectRhino(1);
    // No task of this chain is active, so the first event switches its counting off instead of
    // leaving progress behind.
    EXPECT_FALSE(Achievements::allowCollectRhino);
    for (int i = 68; i <= 72; ++i) EXPECT_EQ(State(i), TaskDetail::kHidden) << i;
}

TEST_F(AchievementsTest, PassedLevelsAreCumulative) {
    for (int i = 0; i < 3; ++i) Achievements::CheckTaskPassLevel(1);
    EXPECT_EQ(State(9), TaskDetail::kDone);
    // Six more while the reward waits: nothing else completes, but they are counted.
    for (int i = 0; i < 6; ++i) Achievements::CheckTaskPassLevel(1);
    EXPECT_EQ(Achievements::numPassLevel, 9);
    EXPECT_EQ(State(10), TaskDetail::kHidden);

    Achievements::GetRewardTask(9);
    // The count is compared again as soon as a reward opens the next task, so it can be done
    // without another level being passed.
    EXPECT_EQ(State(10), TaskDetail::kDone);  // needs 6, already passed 9
    Achievements::GetRewardTask(10);
    EXPECT_EQ(State(11), TaskDetail::kDone);  // needs 9
    Achievements::GetRewardTask(11);
    EXPECT_EQ(State(12), TaskDetail::kActive);
    EXPECT_EQ(SaveLoadData::LoadData("PassLevel", true), "9");
}

TEST_F(AchievementsTest, RestartKeepsCollectProgressAndStartsRunsFromZero) {
    Achievements::CheckTaskRunMarathon(300);
    Achievements::CheckTaskCollectStar(4);
    Achievements::CheckTaskCollectMagnet(1);
    Achievements::CheckTaskPassLevel(2);
    Restart();
    EXPECT_EQ(Achievements::numRunMarathon, 0);
    // The saved distance outlives the restart although the counter in memory starts again at 0.
    EXPECT_EQ(SaveLoadData::LoadData("RunMarathon", true), "300");
    EXPECT_EQ(Achievements::maxRunMarathon, 500);
    EXPECT_EQ(Achievements::numCollectStar, 4);
    EXPECT_EQ(Achievements::maxCollectStar, 10);
    EXPECT_EQ(Achievements::numPassLevel, 2);
    EXPECT_EQ(State(17), TaskDetail::kDone);

    // The done magnet task has no active successor: counting is on again after the
    // start, and the first magnet switches it off without completing anything.
    EXPECT_TRUE(Achievements::allowCollectMagnet);
    Achievements::CheckTaskCollectMagnet(1);
    EXPECT_FALSE(Achievements::allowCollectMagnet);
    EXPECT_EQ(State(17), TaskDetail::kDone);
    EXPECT_EQ(State(18), TaskDetail::kHidden);
}

TEST_F(AchievementsTest, RewardForAnUnknownTaskIsIgnored) {
    LogCapture log;
    // The valid positions are 0 to 87, so these are the nearest values outside either end. Each
    // logs one error and changes no state.
    Achievements::GetRewardTask(88);
    Achievements::GetRewardTask(-1);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(State(0), TaskDetail::kActive);
}
