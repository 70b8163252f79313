/*
 * Drives the revive box, pause box and result screens by calling their button methods directly,
 * then checks labels, shared counters and stored values. The fixture builds a fresh engine, fake
 * services and store for a test, and Open freezes the game and starts one popup. Frames then moves
 * the engine and the clock together, so countdowns and ad spacing advance by exact amounts.
 * Modules, Page() and Manager() hold the state that tests set before opening a popup and read
 * afterwards. Several popups read that state as they start, so it has to be in place before Open.
 */
#include <limits>
// The popups of a run on their shipped layouts: a play scene with the persistent
// managers over an in-memory store, the play screen, a hero and the popups under a
// canvas, stepped frame by frame at 60 frames a second of real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/StateDump.h"
#include "core/BoxPause.h"
#include "core/BoxSaveMe.h"
#include "core/FormCompleteEndless.h"
#include "core/FormCompleteLevel.h"
#include "core/FormFailedLevel.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "ui/UIButton.h"
#include "shop/ButtonUseItem.h"
#include "core/PlayScreen.h"
#include "localization/LabelLine.h"
#include "localization/Lines.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/ui/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/data/Settings.h"
#include "platform/engine/Time.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "player/HeroPrefab.h"
#include "player/PlayerController.h"
#include "progression/Achievements.h"
#include "progression/Spin.h"
#include "services/AdsManager.h"
#include "tests/ServicesTestSupport.h"
#include "shop/BoxBuyCoin.h"

namespace {
constexpr float kFrame = 1.0f / 60;

// Some tests call SetUp again inside a loop to get a clean scene for each case, so SetUp has to
// work on a fixture that is already set up, with no TearDown in between.
struct RunPopupsTest : ::testing::Test {
    // Not owned: Store::Install takes the store itself, and this pointer only lets a test read and
    // write raw keys in it.
    MemoryStore* store = nullptr;
    std::unique_ptr<ServicesForTest> services;
    // The clock moves with the frames, so the ads manager's own spacing runs with them.
    static inline Clock::TimePoint now{};

    void SetUp() override {
        Engine::Reset();
        // Destroys the old services before new ones are built. With the assignment alone, the new
        // object would be constructed first and the old destructor would run after it.
        services.reset();
        services = std::make_unique<ServicesForTest>();
        // A fixed start, so a test sees the same times whenever it runs.
        now = Clock::TimePoint{} + std::chrono::hours(24 * 365 * 50);
        Clock::Set(now);
        EventSystem::Reset();
        auto s = std::make_unique<MemoryStore>();
        // The address is taken before the move, because the unique_ptr is null afterwards.
        store = s.get();
        Store::Install(std::move(s));
        Settings::Set("languageOverride", "English");
        Settings::Set("networkOverride", "reachable");
        Screen::Set(1920, 1080);
        // The builder is kept under the scene's name and runs again for each load, which is how
        // NewRun gets a new play screen and hero.
        SceneManager::Register("RunPopupsTest", [](Scene&) {
            GameObject* managers = GameObject::Create("Managers");
            managers->AddComponent<DataManager>();
            managers->AddComponent<AdsManager>();
            BuildPlayScreen();
            BuildHero(nullptr);
        });
        SceneManager::LoadSceneNow("RunPopupsTest");
        Frames(1);
        // Past the ads manager's first wait, which starts with it.
        Clock::Set(now += std::chrono::minutes(1));
        // The default is a campaign run of level 1. Tests of the endless mode switch it on
        // themselves, and a repeated SetUp switches it back off.
        Modules::runEndless = false;
        Modules::levelRun = 1;
    }
    void TearDown() override {
        Engine::Reset();
        services.reset();
        // Takes the fixed time away again, so it does not reach into later tests.
        Clock::Set(std::nullopt);
        EventSystem::Reset();
        // Popups leave the game at time scale 0, and this is a static that would otherwise carry
        // over into the next test.
        Time::timeScale = 1;
        Settings::Set("languageOverride", "");
        Settings::Set("networkOverride", "");
        Modules::runEndless = false;
        Modules::pauseTimeSave = false;
        Achievements::Reset();
    }

    // The clock moves after each engine frame, so code running inside a frame still reads the time
    // from before it. A large dt skips ahead in a single frame: Frames(1, 30) passes 30 seconds at
    // once.
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            Engine::Frame(dt);
            Clock::Set(now += std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::duration<float>(dt)));
        }
    }
    // Looked up on each call, because NewRun and SetUp build another play screen and a pointer
    // kept from before would belong to the old one.
    static PagePlay* Page() { return PagePlay::Instance; }
    static DataManager* Manager() { return DataManager::Instance; }

    // What the play screen does to open a popup: freeze the game, show it, start it.
    template <class T>
    static T* Open(const Handle<GameObject>& popup) {
        Time::timeScale = 0;
        popup->SetActive(true);
        T* component = popup->GetComponent<T>();
        // Called by hand, so opening a popup that is still showing starts it over with the current
        // state. The star record test relies on this to finish the same level twice.
        component->CallStart();
        return component;
    }
    // Gives null both when the path leads nowhere and when the object there has no UIText.
    static UIText* Label(const Handle<GameObject>& popup, const std::string& path) {
        GameObject* g = popup->FindChild(path);
        return g ? g->GetComponent<UIText>() : nullptr;
    }
    // A missing label comes back as a text naming its path, so a comparison fails with a readable
    // message instead of dereferencing null.
    static std::string Text(const Handle<GameObject>& popup, const std::string& path) {
        const UIText* label = Label(popup, path);
        return label ? label->text : "<no label " + path + ">";
    }
    // Looks at the object's own switch only, not at its parents, so a child can count as shown
    // inside a hidden popup. A path that finds nothing counts as not shown.
    static bool Shown(const Handle<GameObject>& popup, const std::string& path) {
        GameObject* g = popup->FindChild(path);
        return g && g->activeSelf();
    }
    // Counts from the last SetUp, which makes a new host.
    int Interstitials() const { return services->host->shows; }
    // Scenes the game may not have yet stand in as empty ones; real ones are left alone.
    static void EnsureScene(const char* name) {
        if (!SceneManager::HasScene(name)) SceneManager::Register(name, [](Scene&) {});
    }
    // The next run: the play scene built again (the persistent managers stay).
    static void NewRun() { SceneManager::LoadSceneNow("RunPopupsTest"); }
    // A seed whose first draw from {0, 1, 2} is `wanted`.
    static uint64_t SeedDrawing(int wanted) {
        for (uint64_t seed = 1;; ++seed) {
            Random::Seed(seed);
            if (Random::Range(3) == wanted) return seed;
        }
    }
};

// --- The revive box --------------------------------------------------------------

TEST_F(RunPopupsTest, ReviveCountdownRunsOnRealTimeAndEndsOnItsFiveHundredAndFirstStep) {
    Modules::totalReborn = 0;
    BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
    EXPECT_EQ(Text(Page()->boxSaveMe, "Panel/Countdown/textTime"), "15");
    // A step waits 0.03 s afresh each time: two frames of 1/60 s each.
    Frames(1000);
    EXPECT_TRUE(Page()->boxSaveMe->activeSelf()) << "500 steps leave the float count just short of 15";
    EXPECT_NEAR(box->countTime, 15, 1e-3);
    EXPECT_LT(box->countTime, box->timeCooldown);
    EXPECT_EQ(Text(Page()->boxSaveMe, "Panel/Countdown/textTime"), "0");
    EXPECT_NEAR(Page()->boxSaveMe->FindChild("Panel/Countdown/process")->GetComponent<UIImage>()->fillAmount, 0, 1e-4);
    // Two more frames are one more step, which carries the count past 15. The box then closes
    // itself and the run is finished, as if the player had given up.
    Frames(2);
    EXPECT_FALSE(Page()->boxSaveMe->activeSelf());
    EXPECT_FALSE(box->playTimeCool);
    EXPECT_NE(Manager()->game_Finish, GAME_FINISH::None);
}

TEST_F(RunPopupsTest, ReviveCountdownStandsStillBehindTheBananaShortageBox) {
    // One banana short of the 500 a revival costs, so the purchase opens the shortage box and
    // takes nothing.
    Modules::totalCoin = 499;
    Modules::totalReborn = 0;
    BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
    EXPECT_TRUE(Shown(Page()->boxSaveMe, "Panel/Offers/btnBuyCoins"));
    EXPECT_FALSE(Shown(Page()->boxSaveMe, "Panel/Offers/btnReporn"));
    Frames(200);  // 100 steps: 3 s counted
    box->ButSaveCoin();
    EXPECT_TRUE(Page()->boxBuyCoin->activeSelf());
    EXPECT_TRUE(Modules::pauseTimeSave);
    EXPECT_EQ(Modules::totalCoin, 499);
    const float held = box->countTime;
    // Unpaused, 2000 frames would be 1000 steps or 30 s of counting, twice the whole countdown.
    // Exact equality is right here, since nothing may be added to the count at all.
    Frames(2000);  // far longer than the whole countdown
    EXPECT_EQ(box->countTime, held);
    EXPECT_TRUE(Page()->boxSaveMe->activeSelf());

    Page()->boxBuyCoin->GetComponent<BoxBuyCoin>()->ButNoClick();
    EXPECT_FALSE(Page()->boxBuyCoin->activeSelf());
    EXPECT_FALSE(Modules::pauseTimeSave);
    // Two frames are a single step, so the count must grow by exactly one 0.03 and not catch up on
    // the time spent behind the other box.
    Frames(2);
    EXPECT_FLOAT_EQ(box->countTime, held + 0.03f) << "the count goes on from where it stood";
}

TEST_F(RunPopupsTest, TheBackKeyClosesTheBananaShortageBoxBeforeTheReviveBoxUnderIt) {
    Modules::totalCoin = 499;
    Modules::totalReborn = 0;
    BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
    box->ButSaveCoin();
    // Without the shortage box on top, the first key press would go to the revive box and the rest
    // of the test would mean nothing.
    ASSERT_TRUE(Page()->boxBuyCoin->activeSelf());
    KeyEvent back;
    back.name = "Escape";
    back.isBack = true;
    Input::SendKey(back);
    Frames(2);
    EXPECT_FALSE(Page()->boxBuyCoin->activeSelf());
    EXPECT_FALSE(Modules::pauseTimeSave);
    EXPECT_TRUE(Page()->boxSaveMe->activeSelf()) << "the revive box is still offered, not given up";
    // The same event again: with the upper box gone, the key now reaches the revive box.
    Input::SendKey(back);
    Frames(2);
    EXPECT_FALSE(Page()->boxSaveMe->activeSelf()) << "a second press gives up as before";
}

TEST_F(RunPopupsTest, ReviveWithAnOwnedRevivalOrWithBananas) {
    PlayerController* hero = PlayerController::Instance;
    struct Case {
        const char* name;
        int revivals, bananas;
        int revivalsAfter, bananasAfter;
    };
    // The first case spends one of two revivals and no bananas. The second owns no revival and
    // pays 500 of its 620 bananas, leaving 120.
    for (const Case& c : {Case{"owned revival", 2, 0, 1, 0}, Case{"500 bananas", 0, 620, 0, 120}}) {
        SCOPED_TRACE(c.name);
        Modules::totalReborn = c.revivals;
        Modules::totalCoin = c.bananas;
        // Both amounts are stored before the revive, since both are read back afterwards. The
        // first case leaves one revival in the store, while the second expects to find none.
        SaveLoad::SaveTotalReborn();
        SaveLoad::SaveTotalCoin();
        hero->playerStates = PlayerStates::Dead;
        BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
        // The box offers one of the two buttons, never both: the owned revival comes first, and
        // paying is offered only when there is none.
        EXPECT_EQ(Shown(Page()->boxSaveMe, "Panel/Offers/btnReporn"), c.revivals > 0);
        EXPECT_EQ(Shown(Page()->boxSaveMe, "Panel/Offers/btnBuyCoins"), c.revivals <= 0);
        if (c.revivals > 0) {
            EXPECT_EQ(Text(Page()->boxSaveMe, "Panel/Offers/btnReporn/Text"), "x2");
            box->ActionReporn();
        } else {
            box->ButSaveCoin();
        }
        Frames(2);
        EXPECT_FALSE(Page()->boxSaveMe->activeSelf());
        // Open stopped the game, so reviving has to set it running again.
        EXPECT_EQ(Time::timeScale, 1);
        EXPECT_EQ(hero->playerStates, PlayerStates::Run);
        EXPECT_EQ(Modules::totalReborn, c.revivalsAfter);
        EXPECT_EQ(SaveLoad::LoadTotalReborn(), c.revivalsAfter);
        // Spending an owned revival must also refresh the count on the play screen's item button,
        // which stays visible after the box closes. Paying with bananas leaves that count alone,
        // so it is not checked then.
        for (const auto& b : Page()->useItems)
            if (auto* item = b->GetComponent<ButtonUseItem>(); c.revivals > 0 && item->itemType == TypeItemBuy::Reborn)
                EXPECT_EQ(item->label->text, "x" + std::to_string(c.revivalsAfter)) << "the HUD's revival button";
        EXPECT_EQ(Modules::totalCoin, c.bananasAfter);
        EXPECT_EQ(SaveLoad::LoadTotalCoin(), c.bananasAfter);
        EXPECT_EQ(Manager()->game_Finish, GAME_FINISH::None);
    }
}

TEST_F(RunPopupsTest, AVideoReviveWithNoVideoReadyChangesNothing) {
    Modules::totalReborn = 0;
    services->video->ready = false;
    BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
    box->ButSaveAd();
    EXPECT_EQ(services->video->shows, 0);
    // The click is logged and the reward kind is set at the press, even though no video can be
    // shown.
    EXPECT_EQ(services->host->events, std::vector<std::string>{"RewardClickReborn"});
    EXPECT_EQ(Modules::typeRewardVideo, type_RewardAds::Reborn);
    Frames(2);
    EXPECT_TRUE(Page()->boxSaveMe->activeSelf());
    EXPECT_TRUE(box->playTimeCool);
    // One step after two frames: the failed request has not paused the countdown.
    EXPECT_FLOAT_EQ(box->countTime, 0.03f);
}

// A revive video: watched to the end it revives the hero; skipped or failed it leaves the
// box counting on from where it held while the video played.
TEST_F(RunPopupsTest, AReviveVideoRevivesOnlyWhenWatchedToTheEnd) {
    for (VideoResult result : {VideoResult::Finished, VideoResult::Skipped, VideoResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        // Each result gets its own scene and services, so the count of videos shown starts at zero
        // and no earlier revive affects the hero.
        SetUp();
        Modules::totalReborn = 0;
        PlayerController::Instance->playerStates = PlayerStates::Dead;
        BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
        // Ten frames are five steps, about 0.15 s, so there is a count above zero to hold.
        Frames(10);
        const float counted = box->countTime;
        box->ButSaveAd();
        ASSERT_EQ(services->video->shows, 1);
        // These frames would add 30 steps, or 0.9 s, if the countdown were not held.
        Frames(60);
        EXPECT_FLOAT_EQ(box->countTime, counted) << "the count holds while the video plays";
        services->video->End(result);
        // Three frames hold at least one full step of two, enough for the count to move visibly
        // after a skipped or failed video.
        Frames(3);
        const bool revived = result == VideoResult::Finished;
        EXPECT_EQ(Page()->boxSaveMe->activeSelf(), !revived);
        // Without a revival the box is still open, so the game stays frozen behind it.
        EXPECT_EQ(Time::timeScale, revived ? 1.0f : 0.0f);
        if (revived) {
            EXPECT_EQ(PlayerController::Instance->playerStates, PlayerStates::Run);
        } else {
            EXPECT_GT(box->countTime, counted) << "the count goes on";
            EXPECT_NE(PlayerController::Instance->playerStates, PlayerStates::Run);
        }
        EXPECT_FALSE(Modules::pauseTimeSave);
    }
}

// Game over: two draws in three offer an interstitial and open the result screen at
// time scale 0; the third opens the wheel first, whose closing opens the result screen.
TEST_F(RunPopupsTest, GameOverDrawsBetweenTheResultScreenAndTheWheel) {
    struct Case {
        bool endless;
        int draw;
        GAME_FINISH finish;
    };
    for (const Case& c : {Case{false, 1, GAME_FINISH::Lose}, Case{false, 2, GAME_FINISH::Lose},
                          Case{false, 0, GAME_FINISH::Lose}, Case{true, 1, GAME_FINISH::RunEnless},
                          Case{true, 0, GAME_FINISH::RunEnless}}) {
        SCOPED_TRACE(std::string(c.endless ? "endless" : "campaign") + ", draw " + std::to_string(c.draw));
        SetUp();  // a fresh scene, so the 40 s spacing of interstitials starts over
        Modules::runEndless = c.endless;
        BoxSaveMe* box = Open<BoxSaveMe>(Page()->boxSaveMe);
        // Seeded after the box is opened and right before the press, so the draw made by giving up
        // is the first one from this seed.
        Random::Seed(SeedDrawing(c.draw));
        box->ButCloseClick();
        EXPECT_FALSE(Page()->boxSaveMe->activeSelf());
        EXPECT_FALSE(PlayerController::Instance->gameObject()->activeSelf()) << "the hero is hidden";
        EXPECT_EQ(Manager()->game_Finish, c.finish);
        // The run mode alone picks the result screen; the draw decides only whether the wheel
        // comes before it.
        const Handle<GameObject>& result = c.endless ? Page()->formCompleteEndless : Page()->formFailedLevel;
        // The wheel takes the place of the interstitial: draw 0 shows no ad, while draws 1 and 2
        // show exactly one.
        EXPECT_EQ(Interstitials(), c.draw != 0 ? 1 : 0);
        EXPECT_EQ(Page()->PopupSpin->activeSelf(), c.draw == 0);
        EXPECT_EQ(result->activeSelf(), c.draw != 0);
        if (c.draw == 0) {
            EXPECT_GT(Time::timeScale, 0) << "the wheel keeps the game barely moving";
            EXPECT_LT(Time::timeScale, 0.001f);
            Page()->PopupSpin->GetComponent<Spin>()->ActionExit();
            EXPECT_FALSE(Page()->PopupSpin->activeSelf());
            EXPECT_TRUE(result->activeSelf()) << "closing the wheel opens the result screen";
        }
        EXPECT_EQ(Time::timeScale, 0) << "a result screen holds the game";
    }
}

// --- The pause box ---------------------------------------------------------------

TEST_F(RunPopupsTest, PauseBoxSwitchesSaveAtOnceAndSaveAndQuitKeepsTheDistance) {
    BoxPause* box = Open<BoxPause>(Page()->boxPause);
    EXPECT_TRUE(Shown(Page()->boxPause, "Panel/butSound/On"));
    EXPECT_EQ(Text(Page()->boxPause, "Panel/butSound/textSound"), "ON");
    box->ButSoundClick();
    EXPECT_EQ(Modules::soundSetting, 0);
    EXPECT_FALSE(Shown(Page()->boxPause, "Panel/butSound/On"));
    EXPECT_EQ(Text(Page()->boxPause, "Panel/butSound/textSound"), "OFF");
    // Pressed twice, so music ends on again while sound stays off. The two stored values then
    // differ, and a mix-up between them would show.
    box->ButMusicClick();
    box->ButMusicClick();
    // Values that no switch produces, so the 0 and 1 checked below can only have come from the
    // store.
    Modules::soundSetting = -1;
    Modules::musicSetting = -1;
    SaveLoad::LoadAudioSetting();
    EXPECT_EQ(Modules::soundSetting, 0);
    EXPECT_EQ(Modules::musicSetting, 1);

    // The third button restarts a level and saves an endless run.
    const auto* picture = Page()->boxPause->FindChild("Panel/Buttons/btnReplaySave/imgSave")->GetComponent<UIImage>();
    EXPECT_EQ(picture->sprite, box->sprRestart);
    Modules::runEndless = true;
    Page()->numMetter = 1234;
    // The box picks the button's picture as it starts, so it is started again after the mode
    // changes.
    box->CallStart();
    EXPECT_EQ(picture->sprite, box->sprSave);
    EnsureScene("Menu");
    box->ButReplaySaveClick();
    // The distance is kept as text under its own key, and it is already stored when the press
    // returns, before the scene changes.
    EXPECT_EQ(SaveLoadData::LoadData("EndlessMetter", true), "1234");
    EXPECT_EQ(Time::timeScale, 1);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(Modules::oldScene, "RunPopupsTest");
}

// --- The result screens ----------------------------------------------------------

TEST_F(RunPopupsTest, LevelCompleteShowsItsStarsOnRealTimeAndGrantsTheBananasOnlyAtTheEnd) {
    struct Case {
        int goalsMet, stars, bonus;
    };
    // Finishing gives one star and each goal met adds another, up to three: 0 goals give 1 star, 2
    // give 3, and 3 still give 3. Each star is worth 20 bananas, hence the bonus of 20 or 60.
    for (const Case& c : {Case{0, 1, 20}, Case{2, 3, 60}, Case{3, 3, 60}}) {
        SCOPED_TRACE("goals met: " + std::to_string(c.goalsMet));
        Modules::totalCoin = 1000;
        Page()->numStarNow = c.goalsMet;
        Page()->numCoin = 37;
        Page()->timePlay = 41.256f;
        FormLevelComplete* form = Open<FormLevelComplete>(Page()->formCompleteLevel);
        EXPECT_EQ(form->maxStar, c.stars);
        // One star waits 60 frames and three stars wait 120.
        const int waitFrames = (c.stars + 1) * 30;  // half a second per star, then the totals
        // Two frames before the end all stars have been counted but the totals have not been
        // filled in, so the balance must still be untouched.
        Frames(waitFrames - 2);
        EXPECT_EQ(form->countStar, c.stars);
        EXPECT_EQ(Modules::totalCoin, 1000) << "nothing before the last star is shown";
        EXPECT_EQ(Text(Page()->formCompleteLevel, "Panel/containGet/Total/Amount"), "x0");
        Frames(2);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(Shown(Page()->formCompleteLevel, "Panel/containStar/Slot" + std::to_string(slot + 1) + "/Lit"),
                      slot < c.stars);
        EXPECT_EQ(Text(Page()->formCompleteLevel, "Panel/containGet/Collected/Amount"), "x37");
        EXPECT_EQ(Text(Page()->formCompleteLevel, "Panel/containGet/Bonus/Amount"), "x" + std::to_string(c.bonus));
        // The total is bonus plus collected: 20 + 37 = 57 with one star, 60 + 37 = 97 with three.
        EXPECT_EQ(Text(Page()->formCompleteLevel, "Panel/containGet/Total/Amount"), "x" + std::to_string(c.bonus + 37));
        // The 41.256 s played are rounded to two decimals, not cut off, which would read 41.25.
        EXPECT_EQ(Text(Page()->formCompleteLevel, "Panel/textTime"), "Time: 41.26 s");
        EXPECT_EQ(Modules::totalCoin, 1000 + c.bonus + 37);
        EXPECT_EQ(SaveLoad::LoadTotalCoin(), 1000 + c.bonus + 37);
        Page()->formCompleteLevel->SetActive(false);
    }
}

TEST_F(RunPopupsTest, LeavingTheLevelCompleteScreenEarlyGrantsNoBananas) {
    Modules::totalCoin = 100;
    Page()->numCoin = 50;
    Open<FormLevelComplete>(Page()->formCompleteLevel);
    // At least one star is shown, so the grant comes no earlier than frame 60. Leaving at frame 40
    // falls after the first half second and before any grant.
    Frames(40);
    Page()->formCompleteLevel->SetActive(false);  // as when the scene is left
    // Longer than the 120 frames of the longest sequence, so a grant still pending on the hidden
    // screen would have happened by now.
    Frames(200);
    EXPECT_EQ(Modules::totalCoin, 100);
}

// The star record, the unlock and the passed-level count; a replay counts nothing again.
TEST_F(RunPopupsTest, LevelCompleteRecordsStarsAndUnlocksAndCountsAFirstPassOnce) {
    std::vector<int>& levels = Modules::dataLevel;
    // Levels are numbered from 1 and the list is indexed from 0, so level 5 is levels[4] and the
    // level it unlocks is levels[5].
    Modules::levelRun = 5;
    levels[4] = 0;
    Page()->numStarNow = 2;
    Open<FormLevelComplete>(Page()->formCompleteLevel);
    EXPECT_EQ(levels[4], 3);
    // 0 marks a level that is open but has no stars yet.
    EXPECT_EQ(levels[5], 0);
    EXPECT_EQ(Achievements::numPassLevel, 1);
    EXPECT_EQ(SaveLoad::LoadLevelData(), levels);
    // The default of -1 tells a key that was never written from a stored zero.
    EXPECT_EQ(store->GetInt(SaveID::TotalStarAchiment, -1), 3);

    Page()->numStarNow = 0;  // the same level again, with a single star
    Open<FormLevelComplete>(Page()->formCompleteLevel);
    EXPECT_EQ(levels[4], 3) << "a replay never lowers the record";
    EXPECT_EQ(Achievements::numPassLevel, 1);
    EXPECT_EQ(store->GetInt(SaveID::TotalStarAchiment, -1), 3);

    // The list has 72 entries, so level 72 is levels[71] and an unlock here would write past the
    // end. Its single star raises the total from 3 to 4, but the passed-level count stays at 1.
    Modules::levelRun = 72;  // the last level unlocks nothing
    Open<FormLevelComplete>(Page()->formCompleteLevel);
    EXPECT_EQ(levels[71], 1);
    EXPECT_EQ(Achievements::numPassLevel, 1);
    EXPECT_EQ(store->GetInt(SaveID::TotalStarAchiment, -1), 4);

    // The total kept is the highest ever reached, not the current one.
    store->SetInt(SaveID::TotalStarAchiment, 50);
    // The stars still add up to 4, which is below the stored 50, so the store must be left as it
    // is.
    Open<FormLevelComplete>(Page()->formCompleteLevel);
    EXPECT_EQ(store->GetInt(SaveID::TotalStarAchiment, -1), 50);
}

TEST_F(RunPopupsTest, LevelFailedAddsTheRunsBananasAtOnce) {
    Modules::totalCoin = 10;
    Page()->numCoin = 37;
    Open<FormLevelFailed>(Page()->formFailedLevel);
    // No frames are run: unlike the level complete screen, this one adds the bananas while it
    // starts, 10 + 37 = 47.
    EXPECT_EQ(Modules::totalCoin, 47);
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 47);
    EXPECT_EQ(Text(Page()->formFailedLevel, "Panel/Rows/Collected/txtColectBanana"), "x37");
    // This row is the total of the run, without any bonus, and not the player's new balance of 47.
    EXPECT_EQ(Text(Page()->formFailedLevel, "Panel/Rows/Total/txtTotalBanana"), "x37");
}

TEST_F(RunPopupsTest, ATotalNearTheLimitStaysAtItInsteadOfWrapping) {
    // Adding 37 would go 32 past the largest int. Signed overflow is undefined in C++, so the sum
    // has to be limited before it is made.
    Modules::totalCoin = std::numeric_limits<int>::max() - 5;
    Page()->numCoin = 37;
    Open<FormLevelFailed>(Page()->formFailedLevel);
    EXPECT_EQ(Modules::totalCoin, std::numeric_limits<int>::max());
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), std::numeric_limits<int>::max());
}

TEST_F(RunPopupsTest, EndlessResultShowsTheOldHighScoreAndKeepsANewOne) {
    struct Case {
        int metres;
        bool badge;
        int kept;
        const char* distance;  // as the HUD reads it
    };
    // The order matters: the 850 m run comes first, while nothing has been stored, so loading
    // gives 0 and proves that a run below the record writes nothing.
    for (const Case& c : {Case{850, false, 1000, "Distance: 850m"}, Case{1200, true, 1200, "Distance: 1,200m"}}) {
        SCOPED_TRACE(std::to_string(c.metres) + " m");
        Modules::runEndless = true;
        Modules::highScore = 1000;
        Page()->numMetter = c.metres;
        Page()->numCoin = 12;
        Open<FormEndlessComplete>(Page()->formCompleteEndless);
        // Both cases read 1000m, even the run of 1200, because the label shows the record from
        // before this run.
        EXPECT_EQ(Text(Page()->formCompleteEndless, "Panel/txtHighScore"), "HighScore : 1000m");
        EXPECT_EQ(Shown(Page()->formCompleteEndless, "Panel/containHigh"), c.badge);
        EXPECT_EQ(Modules::highScore, c.kept);
        EXPECT_EQ(SaveLoad::LoadHighScore(), c.badge ? c.kept : 0) << "stored only when beaten";
        // The distance groups its thousands, 1,200m, while the high score above is written without
        // a separator.
        EXPECT_EQ(Text(Page()->formCompleteEndless, "Panel/textScore"), c.distance);
        EXPECT_EQ(Text(Page()->formCompleteEndless, "Panel/Coins/txtCoinColecct"), "x12");
    }
}

// Result screens ask for an interstitial on the way out, at most once per 40 s of real
// time, and the wait runs on while the game stands still.
TEST_F(RunPopupsTest, InterstitialsFromResultScreensAreSpacedFortySecondsOfRealTime) {
    Open<FormLevelFailed>(Page()->formFailedLevel)->ButHomeClick();
    EXPECT_EQ(Interstitials(), 1);
    Frames(1, 30);  // at time scale 0, as every result screen holds the game
    NewRun();
    Open<FormLevelComplete>(Page()->formCompleteLevel)->ButChapterClick();
    EXPECT_EQ(Interstitials(), 1) << "30 s after the first: none";
    // 40.5 s after the first interstitial, but only 10.5 s after the refused request. An ad now
    // shows that a refusal does not start the wait over.
    Frames(1, 10.5f);
    NewRun();
    Open<FormEndlessComplete>(Page()->formCompleteEndless)->ButReplayClick();
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(RunPopupsTest, ResultScreenExitsLoadTheirScenes) {
    struct Case {
        // Lambdas without captures convert to plain function pointers, and each receives the page
        // of its own run, as the screens are rebuilt for every case.
        void (*press)(const PagePlay&);
        const char* scene;
    };
    const Case cases[] = {
        {[](const PagePlay& p) { p.formCompleteLevel->GetComponent<FormLevelComplete>()->ButReplayClick(); }, "Loading"},
        {[](const PagePlay& p) { p.formCompleteLevel->GetComponent<FormLevelComplete>()->ButChapterClick(); }, "Chapter"},
        {[](const PagePlay& p) { p.formFailedLevel->GetComponent<FormLevelFailed>()->ButHomeClick(); }, "Menu"},
        {[](const PagePlay& p) { p.formCompleteEndless->GetComponent<FormEndlessComplete>()->ButHomeClick(); }, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EnsureScene(c.scene);
        // The previous case left the play scene, so it has to be loaded again before its result
        // screens can be used.
        NewRun();
        Frames(1);  // the play screen starts behind its information panel, at time scale 0
        c.press(*Page());
        Frames(1);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.scene);
        EXPECT_EQ(Modules::oldScene, "RunPopupsTest");
        // The run stood at time scale 0 before the press, so this 1 was set on the way out.
        // Otherwise the next scene would start frozen.
        EXPECT_EQ(Time::timeScale, 1);
    }
}

// --- The state written at the end of a headless run ------------------------------

TEST_F(RunPopupsTest, StateDumpCarriesTheRunsCountersHeroFlagsAndShownPopups) {
    Page()->numCoin = 37;
    Page()->numMetter = 1234;
    PlayerController::Instance->transform().SetPosition(Vector3{12.5f, -3, 0});
    Manager()->numberTutorial = 2;
    // Opening the pause box gives the dump both its time scale of 0 and the single entry in its
    // list of popups.
    Open<BoxPause>(Page()->boxPause);
    const nlohmann::json state = StateDump();
    EXPECT_EQ(state["scene"], "RunPopupsTest");
    EXPECT_EQ(state["timeScale"], 0);
    EXPECT_EQ(state["pagePlay"]["numCoin"], 37);
    EXPECT_EQ(state["pagePlay"]["numMetter"], 1234);
    EXPECT_EQ(state["hero"]["playerStates"], "Idle");
    // 12.5 has an exact binary form, so the comparison holds after the float is written as a JSON
    // number.
    EXPECT_EQ(state["hero"]["position"][0], 12.5);
    EXPECT_EQ(state["dataManager"]["numberTutorial"], 2);
    EXPECT_EQ(state["dataManager"]["game_Finish"], "None");
    EXPECT_EQ(state["modules"]["dataLevel"].size(), 72u);
    EXPECT_EQ(state["popups"], nlohmann::json::array({"boxPause"}));

    Engine::Reset();  // no play scene: its parts are null
    const nlohmann::json empty = StateDump();
    EXPECT_TRUE(empty["pagePlay"].is_null());
    EXPECT_TRUE(empty["hero"].is_null());
    EXPECT_TRUE(empty["dataManager"].is_null());
}
}  // namespace

// With the Vietnamese line table chosen, every worded label of the HUD, the panels and the
// popups reads its line in Vietnamese as it is shown, diacritics and all.
TEST_F(RunPopupsTest, PopupsAndPanelsReadTheirWordsFromTheChosenLineTable) {
    Modules::codeLanguage = "VN";
    Modules::SetListTextFont();
    // Labels use their line number as an index into this table, so it must reach past the last
    // screen line before any label is looked up.
    ASSERT_GT(Modules::listTextFont.size(), static_cast<size_t>(Lines::ScreenLast));
    const GameObject* canvas = Page()->gameObject();
    size_t checked = 0;
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        GameObject* screen = canvas->GetChild(i);
        // Switched off first, because switching on a screen that is already shown would change
        // nothing and its labels would not be drawn again.
        screen->SetActive(false);
        screen->SetActive(true);  // shown again: its labels draw their lines
        for (LabelLine* label : screen->GetComponentsInChildren<LabelLine>(true)) {
            // The search includes hidden children, but a label that is not visible has not drawn
            // its line yet and may still hold its old text.
            if (!label->gameObject()->activeInHierarchy()) continue;
            SCOPED_TRACE(screen->name + ": line " + std::to_string(label->line));
            const ListTextFont& line = Modules::listTextFont[static_cast<size_t>(label->line)];
            EXPECT_EQ(label->GetComponent<UIText>()->text, line.textValue);
            // Each line names its own font, so the font has to change together with the words.
            EXPECT_EQ(label->GetComponent<UIText>()->font, Modules::listFont[static_cast<size_t>(line.indexFont)]);
            ++checked;
        }
    }
    // Without a lower bound the loop would also pass if it found no labels at all.
    EXPECT_GE(checked, 20u) << "the titles, captions and rows of the popups and panels";
    EXPECT_EQ(Text(Page()->boxPause, "Panel/Banner/textPause"), "TẠM DỪNG");

    Modules::highScore = 1000;
    // This label joins a translated word with a number, so it is checked apart from the plain
    // lines: the word changes and the number keeps its form.
    Open<FormEndlessComplete>(Page()->formCompleteEndless);
    EXPECT_EQ(Text(Page()->formCompleteEndless, "Panel/txtHighScore"), "Kỷ lục : 1000m");
    // TearDown does not touch the line table, so the test puts English back itself; otherwise
    // later tests would read Vietnamese labels.
    Modules::codeLanguage = "EN";
    Modules::SetListTextFont();
}
