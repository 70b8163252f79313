/*
 * Tests the manager that opens and closes a play session: on creation it applies the new-day rule
 * and writes the opening mark, on quit it adds the played time, and in between it spaces out
 * interstitial requests. Each test fixes the clock, creates the managers in an empty scene and
 * reads the results from an in-memory store. Later starts are imitated by resetting the engine
 * while that store stays in place. Reward flags are often set to "false" beforehand, so that a
 * "true" afterwards can only come from the start under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "core/Modules.h"
#include "persistence/Clock.h"
#include "persistence/DataManager.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/data/Settings.h"
#include "platform/engine/Time.h"
#include "progression/Achievements.h"
#include "services/AdsManager.h"
#include "tests/ServicesTestSupport.h"

using namespace std::chrono_literals;

namespace {
// Text that doesn't parse is reported as a test failure, and the default time point is returned so
// the test can go on.
Clock::TimePoint Date(const char* text) {
    auto t = DateText::Parse(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(Clock::TimePoint{});
}

// The device clock fixed at a local date and time, over an in-memory store, with a
// plain scene standing for whatever screen is showing.
struct DataManagerTest : ::testing::Test {
    // Not owned: the pointer is taken before the unique_ptr moves into Store, and it stays usable
    // as long as no other store is installed.
    MemoryStore* store = nullptr;

    void SetUp() override {
        Engine::Reset();
        auto s = std::make_unique<MemoryStore>();
        store = s.get();
        Store::Install(std::move(s));
        Settings::Set("languageOverride", "English");
        Settings::Set("networkOverride", "reachable");
        SceneManager::Register("Screen", [](Scene&) {});
        SceneManager::Register("OtherScreen", [](Scene&) {});
        At("2024-03-05 10:00:00");
        SceneManager::LoadSceneNow("Screen");
    }
    // These settings are global and would leak into the next test, among them removeAds, which one
    // of the tests switches on.
    void TearDown() override {
        Engine::Reset();
        Clock::Set(std::nullopt);
        Settings::Set("languageOverride", "");
        Settings::Set("networkOverride", "");
        Modules::removeAds = false;
        Achievements::Reset();
    }

    static void At(const char* text) { Clock::Set(Date(text)); }
    // A managers object in the showing scene; it wakes at once.
    static DataManager* CreateManagers() {
        GameObject* g = GameObject::Create("Managers");
        g->AddComponent<AdsManager>();
        return g->AddComponent<DataManager>();
    }
    // A new start of the application over the same store.
    static DataManager* Restart() {
        // The reset drops the running objects, but the scene names registered in SetUp still load
        // and the fixed clock keeps its time. Callers therefore set the date first and restart
        // afterwards.
        Engine::Reset();
        SceneManager::LoadSceneNow("Screen");
        return CreateManagers();
    }
    // The fallbacks here and in Int are values the tests never expect, so a missing key can't pass
    // for "false" or 0.
    std::string Text(const char* key) const { return store->GetString(key, "<absent>"); }
    int Int(const char* key) const { return store->GetInt(key, -1); }
};
}  // namespace

TEST_F(DataManagerTest, FirstStartEverGrantsTheDayAndMarksTheOpening) {
    DataManager* dm = CreateManagers();
    EXPECT_EQ(DataManager::Instance, dm);
    EXPECT_EQ(Modules::myAdController.Get(), dm->gameObject());
    for (const char* flag : {SaveID::FirstOpenAppOnDay, SaveID::FreeSpin, SaveID::Reward, SaveID::SpecialSaled})
        EXPECT_EQ(Text(flag), "true") << flag;
    // This is the day of the month, 5 for 5 March, and not a count of rewards.
    EXPECT_EQ(Int(SaveID::LastDayReward), 5);
    EXPECT_EQ(Int(SaveID::TimeOnDay), 0);
    EXPECT_EQ(Int(SaveID::NumberTimeUserPlayOnDay), 1);
    EXPECT_EQ(Text(SaveID::TimeQuitSpin), "2024-03-05 10:00:00");
    EXPECT_EQ(Text(SaveID::TimeOpenGame), "2024-03-05 10:00:00");
    // The whole save game was loaded on the way.
    EXPECT_EQ(Modules::listLevelMagnet.size(), 6u);
    EXPECT_FALSE(Achievements::listTask.empty());
}

TEST_F(DataManagerTest, SecondStartOnTheSameDayOnlyRenewsTheOpening) {
    CreateManagers();
    // The day went on: the reward and the spin were used, some time was played.
    store->SetString(SaveID::Reward, "false");
    store->SetString(SaveID::FreeSpin, "false");
    store->SetString(SaveID::SpecialSaled, "false");
    store->SetInt(SaveID::TimeOnDay, 120);
    store->SetInt(SaveID::NumberTimeUserPlayOnDay, 2);
    // The snapshot is taken after the edits above. Once the opening mark is removed from both
    // copies, comparing the rest shows that the second start changed no other key.
    auto before = store->Entries();

    At("2024-03-05 18:00:00");
    Restart();
    auto after = store->Entries();
    EXPECT_EQ(std::get<std::string>(after[SaveID::TimeOpenGame]), "2024-03-05 18:00:00");
    before.erase(SaveID::TimeOpenGame);
    after.erase(SaveID::TimeOpenGame);
    EXPECT_EQ(after, before);
}

TEST_F(DataManagerTest, OnlyTheDayOfTheMonthDecidesANewDay) {
    // From 5 February to 5 March the day number stays 5, so a whole month passes without a bonus.
    // From 31 January to 1 February the number falls from 31 to 1 and still counts as new, so the
    // rule looks for a different number, not a larger one.
    const struct { const char* last; const char* now; bool bonus; int day; } cases[] = {
        {"2024-02-05 12:00:00", "2024-03-05 09:00:00", false, 5},
        {"2024-03-05 23:59:00", "2024-03-06 00:00:00", true, 6},
        {"2024-01-31 20:00:00", "2024-02-01 08:00:00", true, 1},
    };
    for (const auto& c : cases) {
        // With an empty store, the start at the earlier date is a first start and sets the day
        // mark that the second start is compared with.
        store->DeleteAll();
        At(c.last);
        Restart();
        store->SetString(SaveID::Reward, "false");
        store->SetInt(SaveID::TimeOnDay, 50);
        At(c.now);
        Restart();
        EXPECT_EQ(Text(SaveID::Reward), c.bonus ? "true" : "false") << c.now;
        EXPECT_EQ(Int(SaveID::TimeOnDay), c.bonus ? 0 : 50) << c.now;
        EXPECT_EQ(Int(SaveID::LastDayReward), c.day) << c.now;
    }
}

TEST_F(DataManagerTest, QuitAddsTheWholeSecondsOfThisOpening) {
    // The first case lasts 330.9 seconds; the fraction is dropped and 100 + 330 gives 430. An
    // unreadable opening mark, or one later than the quit, adds nothing to the 100 and logs an
    // error, yet the play count and the quit time are still written.
    const struct { const char* opened; Clock::TimePoint quit; int timeOnDay; const char* error; } cases[] = {
        {"2024-03-05 10:00:00", Date("2024-03-05 10:05:30") + 900ms, 430, nullptr},
        {"5/3/2024 10:00", Date("2024-03-05 10:05:30"), 100, "'TimeOpenGame'"},
        // The clock was set back while playing.
        {"2024-03-05 11:00:00", Date("2024-03-05 10:05:30"), 100, "before the opening mark"},
    };
    for (const auto& c : cases) {
        At("2024-03-05 10:00:00");
        Restart();
        // This must follow Restart, because creating the manager writes its own opening mark over
        // the key.
        store->SetString(SaveID::TimeOpenGame, c.opened);
        store->SetInt(SaveID::TimeOnDay, 100);
        store->SetInt(SaveID::NumberTimeUserPlayOnDay, 1);
        Clock::Set(c.quit);
        const int flushes = store->FlushCount();
        LogCapture log;
        Engine::Quit();
        // Clears the request so that the next case starts with an engine that isn't quitting.
        Engine::ClearQuitRequest();
        EXPECT_EQ(Int(SaveID::TimeOnDay), c.timeOnDay) << c.opened;
        EXPECT_EQ(Int(SaveID::NumberTimeUserPlayOnDay), 2) << c.opened;
        EXPECT_EQ(Text(SaveID::TimeQuitGame), "2024-03-05 10:05:30") << c.opened;
        EXPECT_GT(store->FlushCount(), flushes) << c.opened;
        if (c.error) EXPECT_TRUE(log.Contains(c.error)) << c.opened;
        else EXPECT_TRUE(log.Errors().empty()) << c.opened;
    }
}

TEST_F(DataManagerTest, GoingToTheBackgroundMakesTheStoreDurable) {
    CreateManagers();
    const int flushes = store->FlushCount();
    Engine::SetApplicationPaused(true);
    // Pausing flushes exactly once, and resuming adds no flush.
    EXPECT_EQ(store->FlushCount(), flushes + 1);
    Engine::SetApplicationPaused(false);
    EXPECT_EQ(store->FlushCount(), flushes + 1);
}

TEST_F(DataManagerTest, InterstitialRequestsAreFortyRealSecondsApartEvenWhilePaused) {
    ServicesForTest services;
    services.remote->adCountTime = 0;  // only the manager's own spacing is looked at here
    DataManager* dm = CreateManagers();
    Engine::Frame(0.02f);
    auto now = Date("2024-03-05 10:00:01");
    // Moves frame time and the device clock forward together by one second. The frame gets its
    // second even while timeScale is 0, which is how the test shows that the spacing ignores a
    // paused game.
    auto second = [&] {
        Engine::Frame(1.0f);
        Clock::Set(now += std::chrono::seconds(1));
    };
    Clock::Set(now);
    Time::timeScale = 0;
    dm->ShowAdsInter();
    second();
    dm->ShowAdsInter();
    EXPECT_EQ(services.host->shows, 1);
    // One second has already passed, so these 38 bring the wait to 39 and the request is still
    // refused. The next second makes 40 and opens the way for the second ad.
    for (int i = 0; i < 38; ++i) second();
    dm->ShowAdsInter();
    EXPECT_EQ(services.host->shows, 1);
    second();
    EXPECT_TRUE(dm->canShowAds);
    dm->ShowAdsInter();
    EXPECT_EQ(services.host->shows, 2);
}

TEST_F(DataManagerTest, NoNetworkOrRemoveAdsShowsNoInterstitial) {
    ServicesForTest services;
    // canShowAfter tells apart two ways of showing nothing: without network the request stops
    // before the spacing begins, while with ads removed the spacing is used up although no ad
    // appears.
    const struct { const char* network; bool removeAds; int shown; bool canShowAfter; } cases[] = {
        {"none", false, 0, true},       // not even the spacing starts
        {"reachable", true, 0, false},  // the request is made; the ads manager drops it
        {"reachable", false, 1, false},
    };
    for (const auto& c : cases) {
        At("2024-03-05 10:00:00");
        // A fresh manager for each case, since the spacing begun by one case would block the
        // request of the next.
        DataManager* dm = Restart();
        Engine::Frame(0.02f);
        At("2024-03-05 10:01:00");  // past the ads manager's own first wait
        Settings::Set("networkOverride", c.network);
        Modules::removeAds = c.removeAds;
        services.host->shows = 0;
        dm->ShowAdsInter();
        EXPECT_EQ(services.host->shows, c.shown) << c.network << c.removeAds;
        EXPECT_EQ(dm->canShowAds, c.canShowAfter) << c.network << c.removeAds;
    }
}

TEST_F(DataManagerTest, ASecondManagerLeavesTheFirstInChargeAndCountsNoTime) {
    DataManager* first = CreateManagers();
    // Handles are used because the second object is destroyed later in the test; a handle then
    // tests false, where a raw pointer would dangle.
    const Handle<GameObject> firstObject = first->gameObject();
    EXPECT_EQ(firstObject->scene(), SceneManager::PersistentScene());

    store->SetString(SaveID::Reward, "false");  // to see the second creation run the day rule
    At("2024-03-06 09:00:00");
    DataManager* second = CreateManagers();
    const Handle<GameObject> secondObject = second->gameObject();
    EXPECT_EQ(DataManager::Instance, first);
    // Even a surplus manager runs the start rules when created: it grants the new day and renews
    // the opening mark, although Instance still points to the first.
    EXPECT_EQ(Text(SaveID::Reward), "true");
    EXPECT_EQ(Text(SaveID::TimeOpenGame), "2024-03-06 09:00:00");
    Engine::Frame(0.02f);
    EXPECT_EQ(AdsManager::_instance, firstObject->GetComponent<AdsManager>());
    // After a frame the duplicate has lost its AdsManager, and the first object's one remains the
    // shared instance.
    EXPECT_EQ(secondObject->GetComponent<AdsManager>(), nullptr);

    At("2024-03-06 09:01:00");
    Engine::Quit();
    Engine::ClearQuitRequest();
    // The second creation reset the day to 0 seconds and a count of 1. One minute later the quit
    // gives 60 and 2; had both managers answered it, the minute would have been counted twice.
    EXPECT_EQ(Int(SaveID::TimeOnDay), 60);
    EXPECT_EQ(Int(SaveID::NumberTimeUserPlayOnDay), 2);

    // The first object lives in the persistent scene and outlasts the change, while the second
    // belongs to the scene being left and goes with it.
    SceneManager::LoadScene("OtherScreen");
    Engine::Frame(0.02f);
    EXPECT_TRUE(firstObject);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(DataManager::Instance, first);
}

TEST_F(DataManagerTest, BootMakesTheManagersAndMovesOn) {
    Engine::Reset();
    SceneManager::LoadSceneNow("Boot");
    Engine::Frame(0.02f);
    ASSERT_TRUE(DataManager::Instance);
    GameObject* managers = DataManager::Instance->gameObject();
    EXPECT_EQ(managers->name, "Managers");
    EXPECT_EQ(managers->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(AdsManager::_instance, managers->GetComponent<AdsManager>());
    // Boot holds a loading screen that moves on to the menu once its bar is full.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    // Six seconds of frames at 60 per second, enough for the loading bar to fill and the menu to
    // open.
    for (int i = 0; i < 6 * 60; ++i) Engine::Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    Engine::Reset();
}

// Setting the device date back (or forward and back again) must not make each change
// a new day: nothing is granted until the clock passes the day of the last bonus.
TEST_F(DataManagerTest, AClockSetBackGrantsNoNewDayUntilItPassesTheLastOne) {
    At("2024-03-10 09:00:00");  // the clock ran ahead when the last bonus was granted
    CreateManagers();
    // The cases share one store and depend on their order. The bonus on the 11th moves the mark
    // from the 10th, so the 4th is refused against the 11th and the 12th is granted again. A later
    // hour on the marked day gives neither bonus nor error.
    const struct { const char* now; bool bonus; bool error; } cases[] = {
        {"2024-03-06 10:00:00", false, true},
        {"2024-03-09 23:59:00", false, true},
        {"2024-03-10 20:00:00", false, false},  // the same day again
        {"2024-03-11 08:00:00", true, false},
        {"2024-03-04 08:00:00", false, true},
        {"2024-03-12 08:00:00", true, false},
    };
    for (const auto& c : cases) {
        store->SetString(SaveID::Reward, "false");
        store->SetString(SaveID::FreeSpin, "false");
        At(c.now);
        // Capturing starts before the restart because the message is logged while the manager is
        // being created.
        LogCapture log;
        Restart();
        EXPECT_EQ(Text(SaveID::Reward), c.bonus ? "true" : "false") << c.now;
        EXPECT_EQ(Text(SaveID::FreeSpin), c.bonus ? "true" : "false") << c.now;
        EXPECT_EQ(log.Contains("is before the last new day"), c.error) << c.now;
    }
}

TEST_F(DataManagerTest, AStoredDayThatIsNoDayOfTheMonthCountsAsNone) {
    for (int bad : {0, 32, -3}) {
        store->DeleteAll();
        store->SetInt(SaveID::LastDayReward, bad);
        LogCapture log;
        CreateManagers();
        EXPECT_EQ(Int(SaveID::LastDayReward), 5) << bad;
        EXPECT_EQ(Text(SaveID::Reward), "true") << bad;
        // All three values count as no stored day and are replaced by 5, but 0 passes silently
        // while 32 and -3 are reported.
        EXPECT_EQ(log.Contains("'LastdayReward'"), bad != 0) << bad;
        // Removes the manager just created, so the next value is met by a first manager and not by
        // a duplicate.
        Engine::Reset();
        SceneManager::LoadSceneNow("Screen");
    }
}
