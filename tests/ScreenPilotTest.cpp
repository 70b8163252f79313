// The screens of an autoplayed run on the real play scene: level 1 from the game's own
// start, the hero made to die mid-run, and the pilot taking or declining the revive; the last
// level, whose congratulation covers the wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptedRun.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/SaveLoadData.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "player/PlayerController.h"
#include "tests/HeadlessApp.h"

namespace {
// Holds plain values copied out of the scene, because Play resets the engine before it returns.
// revivalsLeft stays -1 if the script could not be created, and heroShown is also false when there
// was no hero to ask.
struct PilotRun {
    RunSummary summary;
    std::vector<PlayPopup> opened;
    int revivalsLeft = -1;
    bool heroShown = false;
};

// Runs one level from Boot under the pilot and reports how it went. The order matters: the engine
// and event system are reset first, the new store is installed before the revival count is saved
// into it, and the generator is seeded before the app starts.
PilotRun Play(int level, unsigned long long seed, int deathFrame, bool revive, int ownedRevivals) {
    Engine::Reset();
    EventSystem::Reset();
    Store::Install(std::make_unique<MemoryStore>());
    // What the persistent manager loads at start-up.
    SaveLoadData::SaveData("TotalReborn", std::to_string(ownedRevivals), true);

    CommandLine cl;
    cl.headless = true;
    cl.level = level;
    cl.autoplay = true;
    cl.seed = seed;
    cl.debugDeadFrame = deathFrame;
    cl.autoplayRevive = revive;
    std::string error;
    auto script = ScriptedRun::Create(cl, error);
    EXPECT_TRUE(script) << error;
    PilotRun r;
    // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a value,
    // so the early return is written out.
    if (!script) return r;
    Random::Seed(script->seed());
    AppOptions app = HeadlessApp(cl.width, cl.height, script->DefaultFrames(), script.get());
    app.startScene = "Boot";  // the persistent managers wake there, as at the game's start
    EXPECT_EQ(App::Run(app), 0);
    // The page and hero are reached through static instances of the running scene, so they are
    // read before Engine::Reset below.
    if (const PagePlay* page = PagePlay::Instance) r.opened = page->opened;
    r.revivalsLeft = Modules::totalReborn;
    if (const PlayerController* hero = PlayerController::Instance) r.heroShown = hero->gameObject()->activeSelf();
    Engine::Reset();
    EventSystem::Reset();
    // The time scale is global; a value left by this run would carry over into the next.
    Time::timeScale = 1;
    r.summary = script->Finish(app.frames);
    return r;
}

// Level and seed are fixed, so two calls that differ only in revive can be compared with each
// other.
PilotRun LevelOneDyingAt(int deathFrame, bool revive, int ownedRevivals) {
    return Play(1, 5, deathFrame, revive, ownedRevivals);
}

// Tells only whether the popup was opened, not when or how often.
bool Opened(const PilotRun& r, PlayPopup p) { return std::find(r.opened.begin(), r.opened.end(), p) != r.opened.end(); }
}  // namespace

TEST(ScreenPilot, DecliningOrTakingTheReviveOnLevelOne) {
    const PilotRun declined = LevelOneDyingAt(300, false, 1);
    EXPECT_EQ(declined.summary.ended, RunEnd::Dead);
    EXPECT_TRUE(Opened(declined, PlayPopup::SaveMe));
    EXPECT_TRUE(Opened(declined, PlayPopup::FailedLevel)) << "at once or after the wheel";
    EXPECT_FALSE(Opened(declined, PlayPopup::CompleteLevel));
    EXPECT_EQ(declined.revivalsLeft, 1) << "the owned revival was not used";
    EXPECT_FALSE(declined.heroShown) << "game over hides the hero";
    // The limit is 2100 frames, which leaves 1800 after the forced death at frame 300.
    EXPECT_LT(declined.summary.frames, 300 + 60 * 30) << "the run stops once the result screen is up";

    const PilotRun taken = LevelOneDyingAt(300, true, 1);
    EXPECT_TRUE(Opened(taken, PlayPopup::SaveMe));
    EXPECT_EQ(taken.revivalsLeft, 0);
    // How the revived run ends is left open: completing or failing the level both count, as long
    // as a result screen came up before the frames ran out.
    EXPECT_NE(taken.summary.ended, RunEnd::FramesRanOut) << "a result screen ended the run";
    EXPECT_GT(taken.summary.metres, declined.summary.metres + 10) << "the revived hero ran on";
    EXPECT_TRUE(Opened(taken, PlayPopup::CompleteLevel) || Opened(taken, PlayPopup::FailedLevel));
}

TEST(ScreenPilot, TheLastLevelsCongratulationEndsTheRun) {
    // Gathered over all seeds, because a single run need not bring up the wheel; one seed that
    // does is enough.
    bool wheelCovered = false;
    for (const unsigned long long seed : {1ULL, 3ULL, 6ULL}) {  // both the level-complete screen and the wheel under it
        // Death frame 0 and no owned revivals: this run is expected to finish the level, not to
        // die.
        const PilotRun r = Play(72, seed, 0, true, 0);
        EXPECT_EQ(r.summary.ended, RunEnd::Finished) << "seed " << seed;
        EXPECT_TRUE(Opened(r, PlayPopup::CongrateLevel72)) << "seed " << seed;
        EXPECT_LT(r.summary.frames, 12000) << "seed " << seed << ": the run stops once the congratulation is up";
        wheelCovered = wheelCovered || Opened(r, PlayPopup::LuckySpin);
    }
    EXPECT_TRUE(wheelCovered) << "no seed put the wheel under the congratulation";
}
