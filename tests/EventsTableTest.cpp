// The analytics events of the menus and the ads reach the desktop's events log from the
// screens that log them. (The purchase events are checked where purchases are.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "persistence/Clock.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/services/EventsLog.h"
#include "platform/services/Services.h"
#include "platform/services/desktop/DesktopHost.h"
#include "platform/services/desktop/LocalGames.h"
#include "services/GoogleSeviceManager.h"
#include "services/AdsManager.h"
#include "tests/FreshGame.h"
#include "tests/ServicesTestSupport.h"
#include "tests/StoreTestSupport.h"
#include "ui/ButtonChapter.h"
#include "ui/PageChapter.h"
#include "ui/PageMenu.h"

namespace {
struct EventsTableTest : FreshGame {
    TempDir dir;
    // Owned by the host installed in SetUp, so it must not be used once TearDown has reset the
    // services.
    EventsLog* log = nullptr;
    // Copied when the fixture is constructed, before a test overwrites the level table, and put
    // back in TearDown.
    std::vector<int> levels = Modules::dataLevel;

    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
        Settings::Set("networkOverride", "reachable");
        DesktopHostOptions host;
        host.headless = true;
        auto events = std::make_unique<EventsLog>(dir / "events.jsonl");
        // The pointer is taken before the log is moved into the host; afterwards events is null.
        log = events.get();
        Services::InstallHost(std::make_unique<DesktopHost>(host, std::move(events)));
        Services::InstallVideo(std::make_unique<ScriptedVideo>());
    }
    void TearDown() override {
        Engine::Reset();
        Services::Reset();
        Clock::Set(std::nullopt);
        Settings::Set("networkOverride", "");
        // These are statics that outlive the test, so they are put back by hand or they would leak
        // into the next one.
        Modules::runEndless = false;
        Modules::typeRewardVideo = type_RewardAds::None;
        Modules::dataLevel = levels;
        // The base fixture destroys the DataManager, so it goes last, the reverse of SetUp.
        FreshGame::TearDown();
    }
    // Runs one frame after the load, so the scene's components have had an update before the test
    // touches them.
    static void Load(const char* scene) {
        SceneManager::LoadSceneNow(scene);
        Engine::Frame(1.0f / 60);
    }
    // Flushes first so queued events are in the file. The set folds repeats together: a count of 1
    // below means logged at least once, not exactly once.
    std::set<std::string> Logged() {
        log->Flush();
        std::set<std::string> names;
        std::ifstream in(log->path());
        for (std::string line; std::getline(in, line);) names.insert(nlohmann::json::parse(line)["name"]);
        return names;
    }
};

TEST_F(EventsTableTest, TheMenusAndTheAdsLogEveryEventOfTheirs) {
    const auto start = Clock::Now();
    // Pins the time, so the later step to start + 41 seconds is exact however long the test takes.
    Clock::Set(start);
    SceneManager::Register("EventsTableTest", [](Scene&) {});
    Load("EventsTableTest");
    GameObject::Create("Managers")->AddComponent<AdsManager>();  // as Boot makes it, kept across scenes
    Engine::Frame(1.0f / 60);
    Modules::dataLevel.assign(72, -1);
    Modules::dataLevel[0] = 0;  // level 1 open, the rest locked
    Load("Chapter");
    ASSERT_TRUE(PageChapter::Instance);
    const auto buttons = PageChapter::Instance->LevelButtons();
    ASSERT_GE(buttons.size(), 3u);
    // Index 2 is the third button; only index 0 of the level table was opened above, so this one
    // is locked.
    auto* locked = buttons[2]->GetComponent<ButtonChapter>();
    locked->ButLevelClick();  // a locked level is logged all the same
    // Built before the Menu scene replaces this one, so the button is not needed afterwards.
    const std::string level = "play_level_" + std::to_string(locked->codeLevel);
    Load("Menu");
    PageMenu* menu = PageMenu::Instance;
    ASSERT_TRUE(menu);
    // The handlers are called directly with no frame in between, so the one loaded menu serves
    // them all, even those that lead to another screen.
    menu->ButAchievementClick();
    menu->ButDailyreward();
    menu->ShowAds();
    menu->ButShopClick();
    menu->ButEndlessClick();
    menu->ButPlayClick();
    ASSERT_TRUE(AdsManager::_instance);
    AdsManager::_instance->RewardClickReborn();
    // Time moves on before display(), so the ad is asked for 41 seconds after the pinned start
    // rather than at the same instant.
    Clock::Set(start + std::chrono::seconds(41));
    AdsManager::_instance->display();

    const std::set<std::string> logged = Logged();
    for (const char* name : {"play_btn_click", "play_endless", "btn_shop_click", "btn_achievement_click",
                             "btn_daily_reward", level.c_str(), "show_inters", "RewardClick200Banana",
                             "RewardClickReborn"})
        EXPECT_EQ(logged.count(name), 1u) << name;
}
// The menu's games-service button: the achievements screen only once signed in.
TEST_F(EventsTableTest, TheMenuOpensTheAchievementsScreenOnlyWhenSignedIn) {
    LocalGamesOptions o;
    // Half a second is 30 frames at 1/60: the single frame run by Load("Menu") leaves sign-in
    // pending, and the 40 frames further down, about 0.67 seconds, carry it past the end.
    o.signInSeconds = 0.5f;
    auto owned = std::make_unique<LocalGames>(o);
    LocalGames* games = owned.get();
    // Installed before the manager below is created, so its sign-in goes to this instance.
    Services::InstallGames(std::move(owned));
    SceneManager::Register("EventsTableTest", [](Scene&) {});
    Load("EventsTableTest");
    // The flag is set before the next frame runs, in time for the component's start.
    GameObject::Create("Managers")->AddComponent<GoogleSeviceManager>()->signInOnStart = true;
    Load("Menu");
    ASSERT_TRUE(PageMenu::Instance);
    PageMenu::Instance->ButGoogleLeader();
    EXPECT_EQ(games->overlay(), nullptr) << "still signing in";
    for (int i = 0; i < 40; ++i) Engine::Frame(1.0f / 60);
    ASSERT_TRUE(GoogleSeviceManager::Authenticated());
    PageMenu::Instance->ButGoogleLeader();
    EXPECT_NE(games->overlay(), nullptr);
}
}  // namespace
