// The screens of an autoplayed run on the real play scene: level 1 from the game's own
// start, the hero made to die mid-run, and the pilot taking or declining the revive.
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
struct PilotRun {
    RunSummary summary;
    std::vector<PlayPopup> opened;
    int revivalsLeft = -1;
    bool heroShown = false;
};

PilotRun LevelOneDyingAt(int deathFrame, bool revive, int ownedRevivals) {
    Engine::Reset();
    EventSystem::Reset();
    Store::Install(std::make_unique<MemoryStore>());
    // What the persistent manager loads at start-up.
    SaveLoadData::SaveData("TotalReborn", std::to_string(ownedRevivals), true);

    CommandLine cl;
    cl.headless = true;
    cl.level = 1;
    cl.autoplay = true;
    cl.seed = 5;
    cl.debugDeadFrame = deathFrame;
    cl.autoplayRevive = revive;
    std::string error;
    auto script = ScriptedRun::Create(cl, error);
    EXPECT_TRUE(script) << error;
    PilotRun r;
    if (!script) return r;
    Random::Seed(script->seed());
    AppOptions app = HeadlessApp(cl.width, cl.height, script->DefaultFrames(), script.get());
    app.startScene = "Boot";  // the persistent managers wake there, as at the game's start
    EXPECT_EQ(App::Run(app), 0);
    if (const PagePlay* page = PagePlay::Instance) r.opened = page->opened;
    r.revivalsLeft = Modules::totalReborn;
    if (const PlayerController* hero = PlayerController::Instance) r.heroShown = hero->gameObject()->activeSelf();
    Engine::Reset();
    EventSystem::Reset();
    Time::timeScale = 1;
    r.summary = script->Finish(app.frames);
    return r;
}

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
    EXPECT_LT(declined.summary.frames, 300 + 60 * 30) << "the run stops once the result screen is up";

    const PilotRun taken = LevelOneDyingAt(300, true, 1);
    EXPECT_TRUE(Opened(taken, PlayPopup::SaveMe));
    EXPECT_EQ(taken.revivalsLeft, 0);
    EXPECT_NE(taken.summary.ended, RunEnd::FramesRanOut) << "a result screen ended the run";
    EXPECT_GT(taken.summary.metres, declined.summary.metres + 10) << "the revived hero ran on";
    EXPECT_TRUE(Opened(taken, PlayPopup::CompleteLevel) || Opened(taken, PlayPopup::FailedLevel));
}
