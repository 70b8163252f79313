// The desktop back-ends: the house interstitial and the rewarded-video panel, run through
// the engine's frames as the game runs them; and the revive video end to end.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/services/Services.h"
#include "platform/services/EventsLog.h"
#include "platform/services/desktop/DesktopHost.h"
#include "platform/services/desktop/DesktopVideo.h"
#include "platform/services/desktop/LocalGames.h"
#include "platform/ui/UIText.h"
#include "services/GoogleID.h"
#include "services/GoogleSeviceManager.h"
#include "platform/ui/UIPointer.h"
#include "tests/ChildGame.h"
#include "tests/StoreTestSupport.h"

namespace {
// One frame at sixty a second. Waits in this file are counted in whole frames of this length, so
// the times just before and just after a deadline land on known frames.
constexpr float kFrame = 1.0f / 60;

// Each test starts from a reset engine and an empty scene, so panels have a live scene to appear
// in. TearDown resets the engine first and the services second, so a back-end a test installed
// does not carry over into the next one.
struct DesktopServicesTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        Screen::Set(1920, 1080);
        SceneManager::Register("DesktopServicesTest", [](Scene&) {});
        SceneManager::LoadSceneNow("DesktopServicesTest");
    }
    void TearDown() override {
        Engine::Reset();
        Services::Reset();
    }
    // Rounds to the nearest whole frame: 0.2 s runs 12 frames and 4.9 s runs 294. Without the
    // added half, float error could cut a frame off, since the cast truncates. A time of 0 runs no
    // frame at all.
    static void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) Engine::Frame(kFrame);
    }
    // Calls the click handler directly, with no pointer position or hit test, but insists that the
    // target is active up through its parents. A failed assertion leaves only this helper, and the
    // calling test goes on. The object found must carry a UIPointerTarget.
    static void Click(GameObject* root, const char* path) {
        GameObject* g = root ? root->FindChild(path) : nullptr;
        ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on screen";
        g->GetComponent<UIPointerTarget>()->OnPointerClick({});
    }
    // Services takes ownership, so the pointer is read before the move and handed back as a
    // borrowed one. The video is initialized here because it does not report ready before that.
    DesktopVideo* InstallVideo(bool headless, const char* mode) {
        DesktopVideoOptions o;
        o.headless = headless;
        o.mode = mode;
        auto video = std::make_unique<DesktopVideo>(o);
        DesktopVideo* raw = video.get();
        Services::InstallVideo(std::move(video));
        raw->Initialize("");
        return raw;
    }
};

TEST_F(DesktopServicesTest, AVideoIsReadyAsItsModeSays) {
    // An empty mode leaves the ending to the player, so it is ready only with a window. A named
    // ending is ready even headless, including "failed", which is a video that starts and then
    // fails. "none" is not ready either way.
    const struct { bool headless; const char* mode; bool ready; } cases[] = {
        {true, "", false}, {true, "none", false}, {false, "none", false},
        {false, "", true}, {true, "finished", true}, {true, "failed", true},
    };
    for (const auto& c : cases) {
        DesktopVideoOptions o;
        o.headless = c.headless;
        o.mode = c.mode;
        DesktopVideo video(o);
        EXPECT_FALSE(video.IsReady()) << "not before it is initialized";
        video.Initialize("");
        EXPECT_EQ(video.IsReady(), c.ready) << c.headless << " '" << c.mode << "'";
    }
}

TEST_F(DesktopServicesTest, AVideoEndsAsItsModeOrThePlayerSays) {
    // The answer must still be missing after early seconds and present after late more. Finished
    // therefore falls between 4.9 and 5.1 s, skipped between 0.9 and 1.1 s, and failed within the
    // first frame, without a panel.
    const struct { bool headless; const char* mode; float early, late; VideoResult result; bool panel; } cases[] = {
        {true, "finished", 4.9f, 0.2f, VideoResult::Finished, true},
        {true, "skipped", 0.9f, 0.2f, VideoResult::Skipped, true},
        {true, "failed", 0, kFrame, VideoResult::Failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DesktopVideo* video = InstallVideo(c.headless, c.mode);
        int answers = 0;
        VideoResult got{};
        video->Show([&](VideoResult r) {
            ++answers;
            got = r;
        });
        EXPECT_TRUE(video->IsShowing());
        EXPECT_FALSE(video->IsReady()) << "one video at a time";
        EXPECT_EQ(video->panel() != nullptr, c.panel);
        Seconds(c.early);
        // For the failed case early is 0 and no frame has run, so this also proves that Show does
        // not call back from inside itself.
        EXPECT_EQ(answers, 0);
        Seconds(c.late);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got, c.result);
        EXPECT_FALSE(video->IsShowing());
        EXPECT_EQ(video->panel(), nullptr);
        Seconds(1);
        EXPECT_EQ(answers, 1) << "answered once";
    }
}

TEST_F(DesktopServicesTest, InAWindowThePlayerSkipsAndATeardownFails) {
    DesktopVideo* video = InstallVideo(false, "");
    // Starts as a result that neither half of the test expects, so a callback that never came
    // would show up as a failure.
    VideoResult got = VideoResult::Finished;
    video->Show([&](VideoResult r) { got = r; });
    Seconds(2);
    // No frame runs between the click and the check: the skip answers from within the click.
    Click(video->panel(), "btnSkip");
    EXPECT_EQ(got, VideoResult::Skipped);

    video->Show([&](VideoResult r) { got = r; });
    Engine::Reset();  // the panel goes with every scene
    // Polled by hand because no frame follows the reset. The caller still gets its answer although
    // the panel is gone, and the video becomes ready again instead of staying in its showing
    // state.
    Services::Poll();
    EXPECT_EQ(got, VideoResult::Failed);
    EXPECT_TRUE(video->IsReady());
}

TEST_F(DesktopServicesTest, TheHouseInterstitialClosesOnlyAfterItsWait) {
    DesktopHostOptions headless;
    headless.headless = true;
    DesktopHost quiet(headless, nullptr);
    EXPECT_TRUE(quiet.s());
    EXPECT_EQ(quiet.interstitialsShown(), 1);
    EXPECT_EQ(GameObject::Find("HouseInterstitial"), nullptr) << "headless: recorded, not shown";

    DesktopHost host(DesktopHostOptions{}, nullptr);
    EXPECT_TRUE(host.s());
    GameObject* panel = GameObject::Find("HouseInterstitial");
    ASSERT_TRUE(panel);
    // A second request while the panel is up is still counted, but adds no second root to the
    // persistent scene. The count belongs to each host, so 2 here does not include the 1 of the
    // headless host above.
    EXPECT_TRUE(host.s());
    EXPECT_EQ(host.interstitialsShown(), 2);
    EXPECT_EQ(SceneManager::PersistentScene()->rootCount(), 1u) << "one panel at a time";
    EXPECT_FALSE(panel->FindChild("Corner/btnClose")->activeSelf());
    // 174 frames pass with the button hidden and 12 more bring the time to 3.1 s. Click fails on a
    // hidden object, so it also proves that the button has appeared by then.
    Seconds(2.9f);
    EXPECT_FALSE(panel->FindChild("Corner/btnClose")->activeSelf());
    Seconds(0.2f);
    Click(panel, "Corner/btnClose");
    // The panel is destroyed at the end of a frame, so one must run before Find can come back
    // empty.
    Engine::Frame(kFrame);
    EXPECT_EQ(GameObject::Find("HouseInterstitial"), nullptr);
}

TEST_F(DesktopServicesTest, TheLocalPlayerSignsInAMomentLaterOrFails) {
    for (bool succeeds : {true, false}) {
        LocalGamesOptions o;
        o.signInSucceeds = succeeds;
        auto owned = std::make_unique<LocalGames>(o);
        LocalGames* games = owned.get();
        // The manager below is handed no pointer to the service, so the service has to be
        // installed before the manager is used.
        Services::InstallGames(std::move(owned));
        auto* manager = GameObject::Create("Google")->AddComponent<GoogleSeviceManager>();
        // A list rather than a flag, so the comparison below catches a second answer as well as a
        // wrong one.
        std::vector<bool> answers;
        games->SignIn([&](bool ok) { answers.push_back(ok); });
        Seconds(0.9f);
        EXPECT_TRUE(answers.empty()) << "not at once";
        Seconds(0.2f);
        EXPECT_EQ(answers, std::vector<bool>{succeeds});
        // The first pass leaves this true, so the failing second pass also shows that an earlier
        // success does not linger.
        EXPECT_EQ(GoogleSeviceManager::Authenticated(), succeeds);
        manager->ShowAchivementUI();
        EXPECT_EQ(games->overlay() != nullptr, succeeds) << "signed out, the screen does not open";
        // Removed and flushed so that the next pass works with one manager, not two.
        GameObject::Destroy(manager->gameObject());
        Engine::Frame(kFrame);
    }
}

TEST_F(DesktopServicesTest, TheOverlaysShowWhatTheServiceHolds) {
    LocalGames games{LocalGamesOptions{}};
    ASSERT_EQ(games.achievements().size(), 10u);
    games.ShowAchievements();
    GameObject* overlay = games.overlay();
    ASSERT_TRUE(overlay);
    GameObject* list = overlay->FindChild("Panel/List");
    ASSERT_EQ(list->childCount(), games.achievements().size());
    // Rows follow the order of the service's list, one row to an entry.
    for (size_t i = 0; i < list->childCount(); ++i)
        EXPECT_EQ(list->GetChild(i)->FindChild("Title")->GetComponent<UIText>()->text, games.achievements()[i].title);
    EXPECT_EQ(overlay->FindChild("Panel/Count")->GetComponent<UIText>()->text, "0 of 10 unlocked");

    games.ShowLeaderboard();
    // The old pointer may still be read here because no frame has run since the destroy. The new
    // overlay has to be fetched again before its rows are looked up.
    EXPECT_TRUE(overlay->IsDestroyPending()) << "one screen at a time";
    overlay = games.overlay();
    list = overlay->FindChild("Panel/List");
    ASSERT_EQ(list->childCount(), games.scores().size());
    // Scores are shown with a thousands separator and a unit. Ranks count from 1, so the row at
    // index 1 reads "2".
    EXPECT_EQ(list->GetChild(0)->FindChild("Score")->GetComponent<UIText>()->text, "4,820 m");
    EXPECT_EQ(list->GetChild(1)->FindChild("Rank")->GetComponent<UIText>()->text, "2");
    Click(overlay, "Panel/btnClose");
    Engine::Frame(kFrame);
    EXPECT_EQ(games.overlay(), nullptr);

    // The game's identifiers are the ones the service holds.
    std::vector<std::string> ids;
    for (const auto& a : games.achievements()) ids.push_back(a.id);
    // Ten identifiers are looked up in a list of ten, so a renamed identifier on either side fails
    // here.
    for (const char* id : {GoogleID::Achivement_Upgrade, GoogleID::Achivement_Newbie_CompleteLv1,
                           GoogleID::Achivement_Adventure_PassLv20, GoogleID::Achivement_Marathon_Run2000m,
                           GoogleID::Achivement_MonkeyRich_Buy1PackInIAP, GoogleID::Achivement_Gamer_PlayGame30m,
                           GoogleID::Achivement_iCostBanana_Use5000coins, GoogleID::Achivement_iCollectBanana_1000Ingame,
                           GoogleID::Achivement_iCollecStarInGame_30, GoogleID::Achivement_iShoping_Buy5item})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

// The games service's file as a player may edit it: a wrong kind keeps the default, a bad
// entry is left out, the rest is read; never a throw.
TEST_F(DesktopServicesTest, AGamesServiceFileOfWrongKindsIsReadAroundItsFaults) {
    // The counts are what survives the reading. In the third row the entry with a numeric id and
    // the bare 7 are dropped, while "b" stays despite its bad title, which leaves 1.
    struct Case {
        const char* text;
        const char* player;
        size_t achievements, scores;
        const char* error;  // a fragment of the first error line (of the warning, for a misspelt key)
    } cases[] = {
        {R"({"player": 5})", "Player", 0, 0, "'player': expected a text"},
        {R"({"achievements": {"id": "a"}})", "Player", 0, 0, "'achievements': expected a list"},
        {R"({"achievements": [{"id": 3}, {"id": "b", "title": [1]}, 7]})", "Player", 1, 0, "'id': expected a text"},
        {R"({"leaderboard": 3})", "Player", 0, 0, "'leaderboard': expected an object"},
        {R"({"leaderboard": {"title": 1, "entries": [{"name": "A", "score": 1e300}, {"name": 2, "score": 5}]}})",
         "Player", 0, 1, "'title': expected a text"},
        {R"({"player": "Kiki", "achievments": []})", "Kiki", 0, 0, "did you mean 'achievements'?"},
        {"[]", "Player", 0, 0, "is not a JSON object"},
    };
    for (const Case& c : cases) {
        LocalGamesOptions o;
        o.data = "";
        LocalGames games(o);
        // Opened after the service is built, so that anything logged during construction is not
        // mistaken for a complaint about the text.
        LogCapture log;
        games.ReadData(c.text);
        EXPECT_EQ(games.player(), c.player) << c.text;
        EXPECT_EQ(games.achievements().size(), c.achievements) << c.text;
        EXPECT_EQ(games.scores().size(), c.scores) << c.text;
        // A misspelt key loses nothing: a warning, not an error.
        const auto& said = log.Errors().empty() ? log.Warnings() : log.Errors();
        ASSERT_FALSE(said.empty()) << c.text;
        // Only the first line is compared, so a text with several faults lists the one reported
        // first.
        EXPECT_NE(said[0].find(c.error), std::string::npos) << said[0];
    }
}

// Through the screen pilot: the hero dies, the pilot asks for a revive video; watched to
// its end the run goes on to the finish, skipped the run ends in game over.
TEST(ReviveVideoRun, AWatchedVideoFinishesTheLevelAndASkippedOneEndsIt) {
    const struct { const char* ads; const char* ended; } cases[] = {
        {"finished", "ended: finished"}, {"skipped", "ended: dead"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each run, so the events of the first cannot satisfy the check on the
        // second.
        TempDir dir;
        const ChildRun run = Zumbora(std::string("--headless --no-save --level 1 --autoplay --debug-dead 300 --ads ") +
                                     c.ads + " --events " + (dir / "events.jsonl"));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(c.ended), std::string::npos) << c.ads << ": " << run.out;
        // The event is expected after both endings, since it records the request for the video and
        // not its outcome. Both runs also exit with 0: a dead hero is a normal end.
        EXPECT_NE(ReadFile(dir / "events.jsonl").find("\"name\":\"RewardClickReborn\""), std::string::npos) << c.ads;
    }
}
}  // namespace
