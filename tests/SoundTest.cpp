#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "audio/SoundController.h"
#include "audio/SoundsInGame.h"
#include "core/Modules.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

// Sounds play on the silent back-end, which keeps the same time as the mixer.
namespace {
constexpr const char* kMenu = "Sounds/music_menu";
constexpr const char* kSpecial = "Sounds/music_special";

struct SoundTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Audio::Init(true);
        Modules::soundSetting = Modules::musicSetting = 1;
        SceneManager::Register("SoundTest", [](Scene&) {});
        SceneManager::LoadSceneNow("SoundTest");
    }
    void TearDown() override {
        Engine::Reset();
        Audio::Shutdown();
        Modules::soundSetting = Modules::musicSetting = 1;
    }
    static void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Engine::Frame(dt);
    }
    // A controller as the boot scene makes it: the menu music on its own object.
    static SoundController* Controller(bool playOnAwake = false) {
        GameObject* g = GameObject::Create("SoundController");
        g->SetActive(false);  // woken once set up, as scene data is
        auto* music = g->AddComponent<AudioSource>();
        music->clip = AudioClip::Load(kMenu);
        music->loop = true;
        music->playOnAwake = playOnAwake;
        auto* c = g->AddComponent<SoundController>();
        g->SetActive(true);
        Engine::Frame(0.02f);
        return c;
    }
    static SoundsInGame* InGame() {
        auto* s = GameObject::Create("SoundsInGame")->AddComponent<SoundsInGame>();
        Engine::Frame(0.02f);
        return s;
    }
    static std::optional<PlayingSound> Playing(const std::string& clip) {
        for (const PlayingSound& p : AudioDebug::Playing())
            if (p.clip == clip && !p.oneShot) return p;
        return std::nullopt;
    }
    static std::string Track(SoundsInGame* s) {
        const AudioSource* back = s->sourceBack.Get();
        return back && back->isPlaying() && back->clip ? back->clip->name() : "";
    }
    static float TrackVolume(SoundsInGame* s) { return s->sourceBack->volume(); }
};
}  // namespace

TEST_F(SoundTest, MenuMusicFollowsTheMusicSwitch) {
    Modules::musicSetting = 0;
    SoundController* c = Controller();
    ASSERT_EQ(SoundController::Instance, c);
    ASSERT_TRUE(Playing(kMenu));
    EXPECT_EQ(Playing(kMenu)->volume, 0) << "switched off, it still plays, silently";
    Modules::musicSetting = 1;
    c->UpdateSetting();
    EXPECT_EQ(Playing(kMenu)->volume, 1);

    c->ChangeMusic(false);
    Run(0.25f);
    EXPECT_NEAR(Playing(kMenu)->volume, 0.5f, 0.06f);
    Run(0.3f);
    EXPECT_EQ(Playing(kMenu)->volume, 0);
    c->UpdateSetting();
    EXPECT_EQ(Playing(kMenu)->volume, 0) << "faded out under the play scene, it stays out";
    c->ChangeMusic(true);
    Run(0.55f);
    EXPECT_EQ(Playing(kMenu)->volume, 1);
}

TEST_F(SoundTest, TheClickPlaysAtTheSoundSwitchAndOtherNamesAreSilent) {
    SoundController* c = Controller();
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        Modules::soundSetting = setting;
        c->PlayFX("click");
        ASSERT_TRUE(Playing("Sounds/click"));
        EXPECT_EQ(Playing("Sounds/click")->volume, setting);
    }
    Run(0.2f);
    ASSERT_FALSE(Playing("Sounds/click"));
    c->PlayFX("jump");
    EXPECT_EQ(AudioDebug::Playing().size(), 1u) << "only the menu music";
}

TEST_F(SoundTest, InGameMusicSwitchesTracksWithFadesOnGameTime) {
    SoundController* c = Controller();
    SoundsInGame* s = InGame();
    ASSERT_EQ(SoundsInGame::Instance, s);
    EXPECT_EQ(s->sourceBack->gameObject()->name, "BackFX");
    Run(0.55f);
    const std::string normal = Track(s);
    EXPECT_TRUE(normal == "Sounds/music_play_1" || normal == "Sounds/music_play_2") << normal;
    EXPECT_EQ(Playing(kMenu)->volume, 0) << "the menu music made way";
    Run(0.5f);
    EXPECT_EQ(TrackVolume(s), 1);

    // A second special start while the first is switching changes nothing.
    s->ChangeSound(true);
    Run(0.3f);
    s->ChangeSound(true);
    Run(0.25f);
    EXPECT_EQ(Track(s), kSpecial);
    Run(0.5f);
    EXPECT_EQ(TrackVolume(s), 1) << "one switch only: the fade-in was not restarted";

    // Paused, the switch waits for the game to go on.
    Time::timeScale = 0;
    s->ChangeSound(false);
    Run(2);
    EXPECT_EQ(Track(s), kSpecial);
    Time::timeScale = 1;
    Run(0.55f);
    EXPECT_NE(Track(s), kSpecial);

    // Music off while the new track fades in: it plays on silently, and the fade does not
    // bring it back; switched on in the pause box, it is heard at once.
    Modules::musicSetting = 0;
    c->UpdateSetting();
    Run(0.5f);
    EXPECT_EQ(TrackVolume(s), 0);
    EXPECT_NE(Track(s), "");
    Modules::musicSetting = 1;
    c->UpdateSetting();
    EXPECT_EQ(TrackVolume(s), 1);

    // The lucky wheel turns it down whatever the switch says.
    Modules::musicSetting = 0;
    s->SoundChangeSpinShow();
    EXPECT_FLOAT_EQ(TrackVolume(s), 0.3f);

    // Leaving the play scene brings the menu music back.
    Modules::musicSetting = 1;
    GameObject::Destroy(s->gameObject());
    Run(0.6f);
    EXPECT_EQ(SoundsInGame::Instance, nullptr);
    EXPECT_EQ(Playing(kMenu)->volume, 1);
}

TEST_F(SoundTest, ALaterControllerLeavesTheFirstInCharge) {
    SoundController* first = Controller();
    Controller(true);  // its music starts as it wakes; it removes itself at the end of that frame
    Engine::Frame(0.02f);
    EXPECT_EQ(SoundController::Instance, first);
    int menus = 0;
    for (const PlayingSound& p : AudioDebug::Playing()) menus += p.clip == kMenu;
    EXPECT_EQ(menus, 1) << "no second menu music";
    first->PlayFX("click");
    EXPECT_TRUE(Playing("Sounds/click"));
}
