// The music across the real scenes: the menu track from Boot through Menu and Loading, the
// run's own track in Play with the menu music faded out, and the menu music back after.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundController.h"
#include "audio/SoundsInGame.h"
#include "core/BoxPause.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "ui/PageMenu.h"

namespace {
struct MusicTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Audio::Init(true);
        Store::Install(std::make_unique<MemoryStore>());
    }
    void TearDown() override {
        Engine::Reset();
        Audio::Shutdown();
        Time::timeScale = 1;
        Modules::runEndless = false;
    }
    static void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Engine::Frame(1.0f / 60);
    }
    static std::string Scene() { return SceneManager::GetActiveScene()->name(); }
    struct Heard {
        float menu = -1;      // the menu music's volume; -1: not playing
        std::string inGame;   // the run's track, "" when none plays
        float inGameVolume = -1;
    };
    static Heard Now() {
        Heard h;
        if (const AudioSource* m = SoundController::Instance ? SoundController::Instance->audioSource.Get() : nullptr)
            if (m->isPlaying()) h.menu = m->volume();
        if (const AudioSource* b = SoundsInGame::Instance ? SoundsInGame::Instance->sourceBack.Get() : nullptr)
            if (b->isPlaying() && b->clip) {
                h.inGame = b->clip->name();
                h.inGameVolume = b->volume();
            }
        return h;
    }
};
}  // namespace

TEST_F(MusicTest, TheMenuTrackPlaysAroundTheRunAndTheRunsTrackInIt) {
    SceneManager::LoadSceneNow("Boot");
    Run(0.5f);
    EXPECT_EQ(Scene(), "Boot");
    EXPECT_FLOAT_EQ(Now().menu, 1);
    Run(4);
    ASSERT_EQ(Scene(), "Menu");
    EXPECT_FLOAT_EQ(Now().menu, 1);
    EXPECT_EQ(Now().inGame, "");

    PageMenu::Instance->ButEndlessClick();
    Run(1);
    ASSERT_EQ(Scene(), "Loading");
    EXPECT_FLOAT_EQ(Now().menu, 1);
    Run(4);
    ASSERT_EQ(Scene(), "Play");
    Time::timeScale = 1;  // as the run's start would; the track change waits on game time
    Run(1.5f);
    Heard play = Now();
    EXPECT_FLOAT_EQ(play.menu, 0) << "faded out under the run";
    EXPECT_EQ(play.inGame.rfind("Sounds/music_chapter_", 0), 0u) << play.inGame;
    EXPECT_FLOAT_EQ(play.inGameVolume, 1);

    // Paused and quit to the menu: the run's music goes, the menu's fades back in.
    Time::timeScale = 0;
    PagePlay::Instance->boxPause->GetComponent<BoxPause>()->ButQuitClick();
    Run(1);
    ASSERT_EQ(Scene(), "Menu");
    EXPECT_EQ(SoundsInGame::Instance, nullptr);
    EXPECT_FLOAT_EQ(Now().menu, 1);
}
