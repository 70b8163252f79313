/*
 * Checks level goals from their JSON lists to the stars they light, along with the goal labels,
 * task icons, test panel and frame counter. The Goals fixture puts a goal list into Modules, lets
 * ShowInforMap find the entry for the current level, then feeds amounts to the Check methods of
 * PagePlay and reads its counters back. Modules holds shared static state, so the tests set what
 * they depend on and clear the lists they filled. Tests that need running components first load an
 * empty scene and then step it with Engine::Frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/DebugController.h"
#include "core/ListIconTask.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/TaskForLevel.h"
#include "core/TestPlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"

namespace {
using K = TypeTaskLevel;

// A bare play screen (no widgets) on a campaign level whose goal list is `goals`.
struct Goals : ::testing::Test {
    PagePlay* page = nullptr;

    // The scene must be loaded before the page object is created in it. The text tables are
    // emptied so that goal labels do not depend on what an earlier test left there.
    void SetUp() override {
        Engine::Reset();
        SceneManager::Register("GoalsTest", [](Scene&) {});
        SceneManager::LoadSceneNow("GoalsTest");
        Modules::runEndless = false;
        Modules::levelRun = 7;
        Modules::listTextFont.clear();
        Modules::listFont.clear();
        page = GameObject::Create("PagePlay")->AddComponent<PagePlay>();
    }
    // Modules outlives the fixture, so the goal list, its index and the endless flag are put back
    // by hand; otherwise a later test could start with these goals.
    void TearDown() override {
        Engine::Reset();
        Time::timeScale = 1;
        Modules::listTask.clear();
        Modules::indexTaskLevel = -1;
        Modules::runEndless = false;
        Modules::listTextFont.clear();
        Modules::listFont.clear();
    }
    // Installs the goals for level 7, the level set in SetUp, behind an entry for level 3. The
    // index must then be 1, which shows that the entry was found by its level number and not just
    // taken from the front. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    void Level(std::vector<TaskLevelDetail> goals) {
        Modules::listTask = {{3, {{K::CollectBanana, 1}}}, {7, std::move(goals)}};
        page->ShowInforMap();
        ASSERT_EQ(Modules::indexTaskLevel, 1);
    }
};
}  // namespace

TEST_F(Goals, EachGoalMetLightsAStarAndCountsNoFurther) {
    Level({{K::CollectBanana, 100}, {K::KillNative, 3}});
    // 60 + 39 = 99 stays one short of the goal; the next banana reaches 100 and lights the star,
    // and the one after it is not added.
    page->CheckCollectBanana(60);
    page->CheckCollectBanana(39);
    EXPECT_EQ(page->numStarNow, 0);
    page->CheckCollectBanana(1);
    EXPECT_EQ(page->numStarNow, 1);
    page->CheckCollectBanana(1);
    EXPECT_EQ(page->numCollectBanana, 100);
    EXPECT_EQ(page->numStarNow, 1);
    page->CheckGetMagnet(1);  // no such goal
    EXPECT_EQ(page->numGetMagnet, 0);
    for (int i = 0; i < 3; ++i) page->CheckKillNative(1);
    EXPECT_EQ(page->numStarNow, 2);
}

TEST_F(Goals, GoalsOfOneKindAreWorkedThroughInListOrderFromZero) {
    // The two barrel goals sit at list indexes 0 and 2 with another kind between them, so moving
    // on to the later one has to skip the native goal.
    Level({{K::BreakBarrel, 2}, {K::KillNative, 1}, {K::BreakBarrel, 3}});
    page->CheckBreakBarrel(1);
    page->CheckBreakBarrel(1);
    EXPECT_EQ(page->numStarNow, 1);
    EXPECT_EQ(page->numBreakBarrel, 0) << "re-armed for the later goal";
    EXPECT_FALSE(page->doneBreakBarrel);
    EXPECT_EQ(page->startIndexBreakBarrel, 1);
    // Two of the three barrels for the second goal: had the first two still counted, the total of
    // 4 would already have lit the star.
    page->CheckBreakBarrel(2);
    EXPECT_EQ(page->numStarNow, 1);
    page->CheckBreakBarrel(1);
    EXPECT_EQ(page->numStarNow, 2);
    EXPECT_TRUE(page->doneBreakBarrel) << "no third barrel goal";
    page->CheckKillNative(1);
    EXPECT_EQ(page->numStarNow, 3);
}

TEST_F(Goals, AFourthGoalMetLightsNoFourthStar) {
    Level({{K::GetMagnet, 1}, {K::GetMagnet, 1}, {K::GetMagnet, 1}, {K::GetMagnet, 1}});
    for (int i = 0; i < 4; ++i) page->CheckGetMagnet(1);
    EXPECT_EQ(page->numStarNow, 3);
    EXPECT_TRUE(page->doneGetMagnet);
    // The start index stays at 3, the last goal's place in the list, because no later magnet goal
    // is there to move on to.
    EXPECT_EQ(page->startIndexGetMagnet, 3);
}

TEST_F(Goals, NothingCountsInTheEndlessRunOrOnALevelWithoutGoals) {
    Level({{K::CollectBanana, 1}, {K::Surfing, 1}});
    // The goals are still installed here, so it is the endless flag alone that stops the counting.
    Modules::runEndless = true;
    page->CheckCollectBanana(5);
    page->CheckSurfing(1);
    EXPECT_EQ(page->numCollectBanana, 0);
    EXPECT_EQ(page->numStarNow, 0);

    Modules::runEndless = false;
    // The list has entries for levels 3 and 7 only, so looking up level 40 must also drop the
    // index 1 found before.
    Modules::levelRun = 40;
    page->ShowInforMap();
    EXPECT_EQ(Modules::indexTaskLevel, -1);
    page->CheckCollectBanana(5);
    EXPECT_EQ(page->numCollectBanana, 0);
}

TEST(GoalText, ComesFromTheLineOfItsKindWithEveryPlaceholderFilled) {
    Modules::listFont = {"Fonts/A.ttf", "Fonts/B.ttf"};
    Modules::listTextFont.assign(104, ListTextFont{"unused", 0});
    Modules::listTextFont[93] = {"[?] bananas, [?]!", 1};
    // Each line carries its own number in its text, so the label tells which line was used.
    for (int line = 95; line <= 103; ++line) Modules::listTextFont[line] = {"line " + std::to_string(line) + " [?]", 0};
    struct Case {
        TypeTaskLevel kind;
        const char* text;
        const char* font;
    };
    // The amount 150 replaces both placeholders of the banana line, and the second member of a
    // line picks the font: 1 gives Fonts/B.ttf. The kind value 42 ends up with the banana line
    // too.
    const Case cases[] = {
        {K::CollectBanana, "150 bananas, 150!", "Fonts/B.ttf"}, {K::Teeter, "line 95 150", "Fonts/A.ttf"},
        {K::BreakBarrel, "line 98 150", "Fonts/A.ttf"},         {K::GetMagnet, "line 103 150", "Fonts/A.ttf"},
        {static_cast<K>(42), "150 bananas, 150!", "Fonts/B.ttf"},
    };
    for (const Case& c : cases) {
        UIText label;
        Modules::SetTextTaskLevel(c.kind, &label, 150);
        EXPECT_EQ(label.text, c.text) << static_cast<int>(c.kind);
        EXPECT_EQ(label.font, c.font) << static_cast<int>(c.kind);
    }
    Modules::listTextFont.clear();
    Modules::listFont.clear();
    UIText own;
    own.text = "Goal";
    Modules::SetTextTaskLevel(K::Teeter, &own, 3);
    EXPECT_EQ(own.text, "Goal") << "no table: the label keeps its own text";
}

TEST(GoalLists, MalformedEntriesAreReportedAndLeftOut) {
    LogCapture log;
    const auto lists = TaskForLevel::Parse(R"({"listTask": [
        {"level": 1, "taskDetail": [{"typeTask": "CollectBanana", "nunberNeed": 30}, {"typeTask": 4, "nunberNeed": 2}]},
        {"level": 0, "taskDetail": []},
        {"level": 2, "taskDetail": [{"typeTask": "Dance", "nunberNeed": 1}, {"typeTask": "Teeter", "nunberNeed": 0},
                                    {"typeTask": "Surfing", "nunberNeed": 1, "numberNeed": 3}]},
        {"level": 1, "taskDetail": [{"typeTask": "Surfing", "nunberNeed": 1}]},
        "level 3"]})", "Data/goals.json");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].level, 1);
    ASSERT_EQ(lists[0].taskDetail.size(), 2u);
    // The kind was written as the number 4 in the JSON; both names and numbers are accepted.
    EXPECT_EQ(lists[0].taskDetail[1].typeTask, K::BreakBarrel);
    EXPECT_EQ(lists[1].level, 2);
    ASSERT_EQ(lists[1].taskDetail.size(), 1u);
    EXPECT_EQ(lists[1].taskDetail[0].typeTask, K::Surfing);
    EXPECT_EQ(log.Errors().size(), 5u);  // level 0, Dance, 0 needed, level 1 again, "level 3"
    for (const auto& line : log.Errors()) EXPECT_EQ(line.rfind("Data/goals.json: ", 0), 0u) << line;
    // A misspelt key loses nothing: a warning naming the goal and the nearest key.
    ASSERT_EQ(log.Warnings().size(), 1u);
    // The path in the message counts positions in the source text, before bad entries are dropped:
    // taskDetail[2] here is the goal that ends up at index 0.
    EXPECT_EQ(log.Warnings()[0], "Data/goals.json: listTask[2].taskDetail[2]: unknown key 'numberNeed' (ignored; "
                                 "did you mean 'nunberNeed'?)");

    LogCapture broken;
    EXPECT_TRUE(TaskForLevel::Parse("{\"listTask\": [", "Data/cut.json").empty());
    EXPECT_TRUE(broken.Contains("Data/cut.json"));
}

TEST(GoalLists, TheShippedChapterOneHasGoalsForEveryLevelAndStartingInstallsThem) {
    LogCapture log;
    const auto lists = TaskForLevel::Load(TaskForLevelDefaults::file);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    std::set<int> levels;
    for (const TaskLevel& t : lists) {
        levels.insert(t.level);
        EXPECT_GE(t.taskDetail.size(), 1u) << "level " << t.level;
        EXPECT_LE(t.taskDetail.size(), 3u) << "level " << t.level << ": only three stars to light";
    }
    for (int level = 1; level <= 12; ++level) EXPECT_TRUE(levels.count(level)) << "level " << level;

    Engine::Reset();
    SceneManager::Register("GoalsInstall", [](Scene&) {});
    SceneManager::LoadSceneNow("GoalsInstall");
    // Emptied first, so that the size compared below can come only from the component.
    Modules::listTask.clear();
    GameObject::Create("TaskForLevel")->AddComponent<TaskForLevel>();
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(Modules::listTask.size(), lists.size());
    Engine::Reset();
    Modules::listTask.clear();
}

TEST(TaskIcons, OneExistingPictureForEveryTaskKind) {
    ListIconTask icons;
    // The component is a plain local and belongs to no scene, so Awake is called by hand to fill
    // the shared icon list.
    icons.Awake();
    ASSERT_EQ(Achievements::listIcon.size(), EnumCount<TypeTask>());
    for (const auto& name : Achievements::listIcon) EXPECT_TRUE(Resources::Exists(name)) << name;
    Achievements::listIcon.clear();
}

TEST_F(Goals, TestPanelRunsTheLevelToItsEndButNotAnEndlessRun) {
    Modules::runEndless = true;
    auto* panel = GameObject::Create("TestPlay")->AddComponent<TestPlay>();
    Engine::Frame(1.0f / 60);
    panel->ButRunNormal();
    panel->ButComplete();
    EXPECT_TRUE(panel->startRun) << "nothing to complete in the endless run";
    EXPECT_TRUE(page->opened.empty());
    for (int i = 0; i < 20; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(page->numMetter, 2);

    Modules::runEndless = false;
    panel->startRun = false;
    panel->distaneRun = 0;
    panel->speedRun = 5;
    panel->ButRunNormal();
    // At speed 5 the progress grows by 5 a frame: 19 frames give 95, and the 20th reaches 100 and
    // opens the popup. The tolerance allows for rounding in the running sum.
    for (int i = 0; i < 19; ++i) Engine::Frame(1.0f / 60);
    EXPECT_NEAR(page->numProcess, 95, 0.01);
    EXPECT_FALSE(page->WasOpened(PlayPopup::CompleteLevel));
    Engine::Frame(1.0f / 60);
    EXPECT_TRUE(page->WasOpened(PlayPopup::CompleteLevel));
    EXPECT_FALSE(panel->startRun);
}

TEST(FrameCounter, ShowsOneUntilTheFirstWholeSecondHasPassed) {
    Engine::Reset();
    SceneManager::Register("FpsTest", [](Scene&) {});
    SceneManager::LoadSceneNow("FpsTest");
    GameObject* g = GameObject::Create("DebugController");
    auto* label = g->AddComponent<UIText>();
    auto* counter = g->AddComponent<DebugController>();
    counter->textDebug = label;
    const float frame = 1.0f / 64;  // exact in binary, so the windows close on known frames
    for (int i = 0; i < 64; ++i) Engine::Frame(frame);
    EXPECT_EQ(label->text, "FPS:1.00") << "the first frame closed a window of one";
    // The first frame closed its own window, so the next whole second ends on frame 65, the first
    // of these 33. The other 32 frames carry half a second into the following window.
    for (int i = 0; i < 33; ++i) Engine::Frame(frame);
    EXPECT_EQ(label->text, "FPS:64.00");
    // Sixty float frames of 1/60 s are a whole second, not sixty-one frames' worth.
    for (int i = 0; i < 130; ++i) Engine::Frame(1.0f / 60);
    // The window left half full closes after about 30 of the new frames with a mixed count of 62;
    // the next, made only of 1/60 s frames, closes after about 90. Thus 130 frames are enough to
    // show 60 and too few to close another.
    EXPECT_EQ(label->text, "FPS:60.00");
    Engine::Reset();
}
