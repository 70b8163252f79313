// The advertising manager's rules: interstitial spacing and blocking, rewards by number,
// events; and the games-service manager's sign-in rules.
#include <gtest/gtest.h>

#include <chrono>

#include "core/Modules.h"
#include "persistence/Clock.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "services/AdMobManager.h"
#include "services/AdsManager.h"
#include "services/GoogleSeviceManager.h"
#include "tests/ServicesTestSupport.h"

namespace {
using namespace std::chrono_literals;

struct AdsManagerTest : ::testing::Test {
    MemoryStore* store = nullptr;
    std::unique_ptr<ServicesForTest> services;
    // Fifty years of 365 days after the clock's zero point. The tests give times as offsets from
    // it through At, so no result depends on the real time.
    Clock::TimePoint start = Clock::TimePoint{} + 24h * 365 * 50;
    AdsManager* ads = nullptr;

    void SetUp() override {
        Engine::Reset();
        auto s = std::make_unique<MemoryStore>();
        store = s.get();
        Store::Install(std::move(s));
        services = std::make_unique<ServicesForTest>();
        // The clock has to be set before the first frame, because the manager takes its starting
        // time for the wait from it.
        Clock::Set(start);
        SceneManager::Register("AdsManagerTest", [](Scene&) {});
        SceneManager::LoadSceneNow("AdsManagerTest");
        ads = GameObject::Create("Managers")->AddComponent<AdsManager>();
        Engine::Frame(0.02f);  // started: the first wait begins now
    }
    void TearDown() override {
        // The scene goes first, so the manager is gone before the services it was started with.
        // The values below are static and would otherwise carry over into the next test.
        Engine::Reset();
        services.reset();
        Clock::Set(std::nullopt);
        Modules::removeAds = false;
        Modules::totalCoin = 0;
        Time::timeScale = 1;
    }
    void At(std::chrono::seconds since) { Clock::Set(start + since); }
};

TEST_F(AdsManagerTest, StartingInitializesTheVideoServiceAndStartsTheWait) {
    EXPECT_TRUE(services->video->initialized);
    EXPECT_EQ(AdsManager::lastAdsTime, start);
    ads->display();
    EXPECT_EQ(services->host->shows, 0) << "the first interstitial waits AdCountTime from the start";
}

TEST_F(AdsManagerTest, AnInterstitialNeedsStrictlyMoreThanAdCountTimeSinceTheLast) {
    // Exactly 40 s after the last one is still too early for a wait of 40 s; 41 s is enough.
    const struct { int adCountTime; std::chrono::seconds at; int shown; } cases[] = {
        {40, 40s, 0}, {40, 41s, 1}, {10, 11s, 1}, {60, 59s, 0},
    };
    for (const auto& c : cases) {
        // Puts back what the previous row may have changed, so that each row counts from the same
        // start.
        AdsManager::lastAdsTime = start;
        services->host->shows = 0;
        services->remote->adCountTime = c.adCountTime;
        At(c.at);
        ads->display();
        EXPECT_EQ(services->host->shows, c.shown) << c.adCountTime << " s, at " << c.at.count();
        // A refused request must leave the time alone, or repeated requests would keep pushing the
        // next interstitial away.
        EXPECT_EQ(AdsManager::lastAdsTime, c.shown ? start + c.at : start);
    }
}

// Two level results 30 s apart with AdCountTime 40: only the first shows one.
TEST_F(AdsManagerTest, TwoResultsThirtySecondsApartShowOneInterstitial) {
    At(100s);
    ads->display();
    At(130s);
    ads->display();
    EXPECT_EQ(services->host->shows, 1);
    EXPECT_EQ(services->host->events, (std::vector<std::string>{"show_inters"}));
    // 41 s after the one shown at 100 s. Had the refused request at 130 s restarted the wait, only
    // 11 s would have passed and this one would be refused too.
    At(141s);
    ads->display();
    EXPECT_EQ(services->host->shows, 2);
}

TEST_F(AdsManagerTest, RemoveAdsBlocksInterstitialsButNotRewardedVideos) {
    // Well past the wait, so a missing interstitial below is due to the block and not to the
    // spacing.
    At(100s);
    for (bool perk : {true, false}) {
        SCOPED_TRACE(perk ? "the perk" : "the removeads key");
        Modules::removeAds = perk;
        // The second pass has the flag off and relies on the stored key alone, which shows that
        // either of the two is enough to block.
        if (!perk) store->SetString("removeads", "");
        ads->display();
        AdMobManager::showInterstitial();
        Modules::CheckShowInterAd();
        EXPECT_EQ(services->host->shows, 0);
        EXPECT_TRUE(services->host->events.empty()) << "not even the event";
        const int coins = Modules::totalCoin;
        ads->RewardClick200Banana();
        services->video->End(VideoResult::Finished);
        EXPECT_EQ(Modules::totalCoin, coins + 200);
        // The rewarded video logs an event of its own, which would break the check for no events
        // in the next pass.
        services->host->events.clear();
    }
}

TEST_F(AdsManagerTest, NoHostActivityShowsNothingAndKeepsTheWait) {
    At(100s);
    services->host->hasActivity = false;
    ads->display();
    // Nothing was shown, so the wait is not restarted and an interstitial stays due once an
    // activity is there.
    EXPECT_EQ(AdsManager::lastAdsTime, start);
    // With no host at all, both showing and logging an event must pass quietly, without an error.
    Services::InstallHost(nullptr);
    LogCapture log;
    ads->display();
    AdsManager::LogEvent("play_btn_click");
    EXPECT_EQ(AdsManager::lastAdsTime, start);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AdsManagerTest, EventNamesHaveTheirBlanksMadeUnderscores) {
    // Blanks are replaced one by one and not merged: the two before "now" give two underscores.
    AdsManager::LogEvent("play level 12  now");
    AdsManager::LogEvent("iap_buy_all");
    EXPECT_EQ(services->host->events, (std::vector<std::string>{"play_level_12__now", "iap_buy_all"}));
}

TEST_F(AdsManagerTest, EachRewardIsGrantedOnlyForAVideoWatchedToTheEnd) {
    // The revive (1) needs the play screen and is tried with it in RunPopupsTest.
    const struct { int adNum; int coins; float timeScale; } cases[] = {
        {0, 200, 0.5f}, {2, 0, 0.0001f}, {3, 0, 1},  // bananas leave the time scale alone
    };
    for (const auto& c : cases) {
        for (VideoResult result : {VideoResult::Skipped, VideoResult::Failed, VideoResult::Finished}) {
            SCOPED_TRACE("adNum " + std::to_string(c.adNum) + ", result " + std::to_string(static_cast<int>(result)));
            Modules::totalCoin = 50;
            SaveLoad::SaveTotalCoin();
            // A value that none of the grants sets, so an unchanged scale can be told from one set
            // to 0.0001 or 1.
            Time::timeScale = 0.5f;
            ads->ShowRewarded(c.adNum);
            EXPECT_EQ(ads->adNum, c.adNum);
            services->video->End(result);
            const bool granted = result == VideoResult::Finished;
            // For adNum 0 a finished video gives 50 + 200 = 250, a skipped or failed one leaves
            // 50. The saved total must agree in either case.
            EXPECT_EQ(Modules::totalCoin, 50 + (granted ? c.coins : 0));
            EXPECT_EQ(SaveLoad::LoadTotalCoin(), Modules::totalCoin);
            EXPECT_FLOAT_EQ(Time::timeScale, granted ? c.timeScale : 0.5f);
        }
    }
}

TEST_F(AdsManagerTest, AVideoAskedForWithNoneReadyOnlyLogsTheRequest) {
    services->video->ready = false;
    EXPECT_FALSE(ads->RewardIsReady());
    ads->RewardClick200Banana();
    EXPECT_EQ(services->video->shows, 0);
    // The event records the request and not the showing, so it is logged even though no video
    // could start.
    EXPECT_EQ(services->host->events, (std::vector<std::string>{"RewardClick200Banana"}));
    EXPECT_EQ(Modules::totalCoin, 0);
}

// A games service whose answer comes when the test says.
class LaterGames : public GamesService {
public:
    bool signedIn = false;
    int achievements = 0, leaderboards = 0;
    std::function<void(bool)> pending;
    void SignIn(std::function<void(bool)> done) override { pending = std::move(done); }
    bool IsAuthenticated() const override { return signedIn; }
    void ShowAchievements() override { ++achievements; }
    void ShowLeaderboard() override { ++leaderboards; }
    // Needs a SignIn call before it, since calling an empty function throws. The state is set
    // before the callback runs, so the callback already sees the new answer, and the callback is
    // moved out first so that it could ask again without being overwritten while it runs.
    void Answer(bool ok) {
        signedIn = ok;
        auto done = std::move(pending);
        done(ok);
    }
};

TEST_F(AdsManagerTest, TheGamesServiceScreensOpenOnlyWhenSignedIn) {
    auto owned = std::make_unique<LaterGames>();
    LaterGames* games = owned.get();
    Services::InstallGames(std::move(owned));
    auto* manager = GameObject::Create("Google")->AddComponent<GoogleSeviceManager>();
    LogCapture log;
    manager->ShowAchivementUI();
    manager->ShowLeaderbroadUI();
    // No one has signed in yet, so neither screen may open and no line may be logged for it.
    EXPECT_EQ(games->achievements + games->leaderboards, 0);
    EXPECT_FALSE(log.Contains("ShowAchivementUI"));

    // The login line is missing in one case only: a refused sign-in that was asked for from the
    // settings.
    const struct { bool settings; bool ok; bool line; } cases[] = {
        {false, false, true}, {true, false, false}, {true, true, true}, {false, true, true},
    };
    for (const auto& c : cases) {
        LogCapture answers;
        if (c.settings) manager->SettingPopupGravity();
        else manager->SignIn();
        EXPECT_FALSE(answers.Contains("Login GoogleSevice")) << "not before the answer";
        games->Answer(c.ok);
        EXPECT_EQ(answers.Contains("Login GoogleSevice"), c.line) << c.settings << c.ok;
        EXPECT_EQ(GoogleSeviceManager::Authenticated(), c.ok);
    }
    // The last row was answered with true, so the manager is signed in and each call now opens its
    // screen once.
    manager->ShowAchivementUI();
    manager->ShowLeaderbroadUI();
    EXPECT_EQ(games->achievements, 1);
    EXPECT_EQ(games->leaderboards, 1);
    EXPECT_TRUE(log.Contains("ShowAchivementUI"));
}
}  // namespace
