#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "ChildGame.h"
#include "core/LevelData.h"
#include "core/TaskForLevel.h"
#include "platform/data/TiledMap.h"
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

namespace {
// How many of a goal's things a piece holds, by the kind, type and value a goal counts.
// Surfs are left out: the hero surfs wherever the meter is full.
struct GoalThing { TypeTaskLevel goal; const char* property; const char* value; };
constexpr GoalThing kGoalThings[] = {
    {TypeTaskLevel::CollectBanana, "itemType", "Banana"},    {TypeTaskLevel::Teeter, "obstacleType", "Vines"},
    {TypeTaskLevel::KillNative, "enemyType", "Native"},      {TypeTaskLevel::BreakCobweb, "obstacleType", "Spiderweb"},
    {TypeTaskLevel::BreakBarrel, "obstacleType", "WoodBox"}, {TypeTaskLevel::JumpMushrooms, "obstacleType", "Springs"},
    {TypeTaskLevel::PassQuagmire, "obstacleType", "Bush"},   {TypeTaskLevel::GetProtect, "itemType", "Protect"},
    {TypeTaskLevel::GetMagnet, "itemType", "Magnet"},
};

std::map<TypeTaskLevel, int> CountThings(const std::string& piece) {
    std::map<TypeTaskLevel, int> n;
    auto map = TiledMap::Load(piece);
    EXPECT_TRUE(map) << piece;
    if (!map) return n;
    for (const TiledObjectGroup& g : map->objectGroups)
        for (const TiledObject& o : g.objects)
            for (const GoalThing& t : kGoalThings)
                if (o.properties.GetString(t.property) == t.value) ++n[t.goal];
    return n;
}
}  // namespace

// A goal may only ask for what every draw of its level holds: for each pool, the fewest of a
// thing that n draws can bring is the two poorest entries taken in turn (no entry twice in a row).
TEST(CampaignLevels, EveryDrawOfALevelHoldsWhatItsGoalsAskFor) {
    auto data = LevelData::Load();
    ASSERT_TRUE(data);
    std::vector<std::map<TypeTaskLevel, int>> pieces;
    for (const std::string& p : data->pieces) pieces.push_back(CountThings(p));
    std::map<TypeTaskLevel, int> fixed = CountThings(data->firstGround);
    for (const auto& [goal, n] : CountThings(data->endGround)) fixed[goal] += n;

    const auto fewest = [&](int pool, int draws, TypeTaskLevel goal) {
        std::vector<int> held;
        for (std::string entry : LevelText::Split(data->blockLevel[pool])) {
            std::erase(entry, 'b');
            std::erase(entry, 'i');
            held.push_back(pieces[*LevelText::ParseInt(entry) - 1][goal]);
        }
        std::sort(held.begin(), held.end());
        const int second = held.size() > 1 ? held[1] : held[0];
        return (draws + 1) / 2 * held[0] + draws / 2 * second;
    };
    int checked = 0;
    for (const TaskLevel& t : TaskForLevel::Load(TaskForLevelDefaults::file)) {
        if (t.level < 25) continue;  // the first two chapters were designed before this check
        const auto counts = LevelText::Split(data->maps[t.level - 1]);
        std::map<TypeTaskLevel, int> asked;
        for (const TaskLevelDetail& d : t.taskDetail) asked[d.typeTask] += d.nunberNeed;
        for (const auto& [goal, need] : asked) {
            if (goal == TypeTaskLevel::Surfing) continue;
            int held = fixed[goal];
            for (size_t g = 0; g < counts.size(); ++g)
                if (auto n = LevelText::ParseInt(counts[g]); n && *n > 0) held += fewest(static_cast<int>(g), *n, goal);
            EXPECT_GE(held, need) << "level " << t.level << " asks for " << need << " " << Name(goal)
                                  << " but a draw may hold only " << held;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 48);
}

// A slow, jittery, short-sighted player fails where the full bot finishes: the skill reaches the
// bot's finger, and its play is still the same for the same seed.
TEST(CampaignLevels, ASkillLimitedBotPlaysWorseButRepeatably) {
    const std::string run = "--headless --no-save --seed 2 --level 24 --autoplay";
    const ChildRun full = Zumbora(run);
    ASSERT_EQ(full.exitCode, 0) << full.out;
    EXPECT_NE(full.out.find("ended: finished"), std::string::npos) << full.out;
    const ChildRun weak = Zumbora(run + " --autoplay-skill 0.4:0.2:5");
    const ChildRun again = Zumbora(run + " --autoplay-skill 0.4:0.2:5");
    ASSERT_EQ(weak.exitCode, 0) << weak.out;
    EXPECT_NE(weak.out.find("ended: dead"), std::string::npos) << weak.out;
    const auto summary = [](const std::string& out) { return out.substr(out.rfind("run: ")); };
    EXPECT_EQ(summary(weak.out), summary(again.out));
    EXPECT_NE(Zumbora(run + " --autoplay-skill 1:0:8").out.find("ended: dead"), std::string::npos);
    EXPECT_NE(Zumbora(run + " --autoplay-skill fast").out.find("--autoplay-skill needs"), std::string::npos);
}
