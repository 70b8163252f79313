// Scene navigation: every transition of the screens around the run, the shop's way back,
// the time scale a paused run leaves behind, and the loading screen's timing.
#include <gtest/gtest.h>

#include "shop/PageShop.h"

#include <functional>
#include <memory>
#include <string>

#include "core/BoxPause.h"
#include "core/FormCompleteLevel.h"
#include "core/FormFailedLevel.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UISlider.h"
#include "shop/ShopScene.h"
#include "tests/FreshGame.h"
#include "ui/LoadingSceneManager.h"
#include "ui/LoadingScreen.h"
#include "ui/PageLoading.h"
#include "ui/PageChapter.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"

namespace {
// The engine is reset before the fresh game is set up, so no scene or object of an earlier test is
// still running. The time scale and the Modules fields are globals that outlive a test, so
// TearDown puts back each one the tests here change.
struct NavigationTest : FreshGame {
    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
    }
    void TearDown() override {
        Engine::Reset();
        Time::timeScale = 1;
        Modules::oldScene = "Menu";
        Modules::runEndless = false;
        Modules::additiveIAP = false;
        FreshGame::TearDown();
    }
    // Steps the engine by hand at a fixed rate, so a frame count is also a length of time: 60
    // frames are 1 s.
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    // Gives an empty name when no scene is active, so a comparison fails with a message and no
    // null pointer is followed.
    static std::string Active() {
        const Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // Works only while the Play scene is loaded, since neither the page nor its pause box is
    // checked for null.
    static BoxPause* BoxPauseOf() { return PagePlay::Instance->boxPause->GetComponent<BoxPause>(); }
    // The pause box of an endless run: its replay saves the distance and quits.
    static BoxPause* EndlessPause() {
        // Set here, at the moment of the press and after Play was entered, so that the button
        // pressed next finds an endless run.
        Modules::runEndless = true;
        return BoxPauseOf();
    }
    // Looks for the component on both of the page's forms, so a caller names only the type it
    // wants. The result is null when neither object carries it.
    template <class T>
    static T* Form() {
        for (const Handle<GameObject>& g : {PagePlay::Instance->formCompleteLevel, PagePlay::Instance->formFailedLevel})
            if (T* f = g->GetComponent<T>()) return f;
        return nullptr;
    }
    static void Enter(const std::string& scene) {
        SceneManager::LoadSceneNow(scene);
        Frames(1);  // started: buttons wired
    }
};
}  // namespace

// Each row loads its starting scene afresh, presses one trigger, runs half a second and compares
// the scene reached. A new way between screens needs only a new row.
TEST_F(NavigationTest, EveryScreenTransitionLandsWhereTheTableSays) {
    struct Case {
        const char* from;
        const char* trigger;
        std::function<void()> press;
        const char* to;
        // Compared only in rows that end in the Shop. The default equals the start page set before
        // each row, so a row that names no page expects the press to leave that choice alone.
        PAGE_SHOP page = PAGE_SHOP::Item;
        bool restartsClock = true;  // goes through scene navigation (the rest load by name)
    };
    // The page is looked up when the button is pressed, not when the table is built: the row's
    // scene is loaded only later, by Enter.
    auto menu = [] { return PageMenu::Instance; };
    auto chapter = [] { return PageChapter::Instance; };
    // The full bar row waits 5 * 60 frames in its press, and the 30 frames after every press come
    // on top, so Play has 330 frames, or 5.5 s, to appear.
    const Case cases[] = {
        {"Menu", "play", [&] { menu()->ButPlayClick(); }, "Chapter"},
        {"Menu", "endless", [&] { menu()->ButEndlessClick(); }, "Loading"},
        {"Menu", "shop", [&] { menu()->ButShopClick(); }, "Shop"},
        {"Menu", "upgrade shortcut", [&] { menu()->btnGoogleSv->ClickEvent.Invoke(); }, "Shop", PAGE_SHOP::Upgrade},
        {"Menu", "purchase", [&] { menu()->btnPurchase->ClickEvent.Invoke(); }, "Shop", PAGE_SHOP::Pack},
        {"Menu", "invite", [&] { menu()->btnInvite->ClickEvent.Invoke(); }, "Shop", PAGE_SHOP::Pack},
        {"Chapter", "home", [&] { chapter()->ButHomeClick(); }, "Menu"},
        {"Chapter", "shop", [&] { chapter()->ButShopClick(); }, "Shop"},
        {"Chapter", "purchase", [&] { chapter()->ButPurchaseClick(); }, "Shop", PAGE_SHOP::Pack},
        {"Chapter", "open level", [&] { chapter()->Level_Select(1); }, "Loading", PAGE_SHOP::Item, false},
        {"Loading", "full bar", [] { Frames(5 * 60); }, "Play", PAGE_SHOP::Item, false},
        {"Play", "pause, quit a level", [] { BoxPauseOf()->ButQuitClick(); }, "Chapter"},
        {"Play", "pause, replay a level", [] { BoxPauseOf()->ButReplaySaveClick(); }, "Loading"},
        {"Play", "level complete, chapter", [] { Form<FormLevelComplete>()->ButChapterClick(); }, "Chapter"},
        {"Play", "level failed, home", [] { Form<FormLevelFailed>()->ButHomeClick(); }, "Menu"},
        {"Play", "level complete, replay", [] { Form<FormLevelComplete>()->ButReplayClick(); }, "Loading"},
        {"Play", "last level's congratulation", [] { PagePlay::Instance->btnClosePopupLevel60->ClickEvent.Invoke(); }, "Menu"},
        {"Play", "pause, replay in the endless run", [] { EndlessPause()->ButReplaySaveClick(); }, "Menu"},
        {"Shop", "home", [] { ShopScene::ButHomeClick(); }, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.trigger);
        // Both values are written by the way into the shop, so they are set back for each row.
        // Otherwise a row could pass on the scene or page left by the row before it.
        Modules::oldScene = "Menu";
        manager->pageShopStart = PAGE_SHOP::Item;
        Enter(c.from);
        // Stopped only after the scene is entered, so a scale of 1 at the end must come from the
        // press.
        if (c.restartsClock) Time::timeScale = 0;  // whatever the clock was, the next screen runs
        c.press();
        Frames(30);  // the endless button's cover closes first
        EXPECT_EQ(Active(), c.to);
        if (c.restartsClock) EXPECT_EQ(Time::timeScale, 1);
        if (std::string(c.trigger) == "endless") EXPECT_TRUE(Modules::runEndless);
        if (std::string(c.to) == "Shop") {
            EXPECT_EQ(Modules::oldScene, c.from);
            // The assertion ends the whole test when the shop page is absent, because the next
            // line follows the pointer.
            ASSERT_TRUE(PageShop::Instance);
            EXPECT_EQ(PageShop::Instance->shown, c.page);  // the shop opened on the page asked for
        }
    }
}

// Opening the shop records the scene it was opened from in Modules::oldScene, and the home button
// goes back there.
TEST_F(NavigationTest, TheShopsHomeButtonGoesBackToWhereItWasOpenedFrom) {
    for (const char* from : {"Menu", "Chapter"}) {
        SCOPED_TRACE(from);
        Enter(from);
        LoadingSceneManager::LoadingScene(SCENE_TYPE::Shop);
        Frames(1);
        ASSERT_EQ(Active(), "Shop");
        ShopScene::ButHomeClick();
        Frames(1);
        EXPECT_EQ(Active(), from);
    }
    // Opened again from inside the shop, it still leads home, not into itself.
    Enter("Shop");
    // The last round above opened the shop from Chapter, yet Menu is expected. If the shop
    // recorded itself here, its home button would lead to the shop again.
    LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP::Pack);
    EXPECT_EQ(Modules::oldScene, "Menu");
    Frames(1);
    ShopScene::ButHomeClick();
    Frames(1);
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(NavigationTest, TheShopOverARunUnloadsItselfAndLeavesTheRun) {
    // A bare scene with one object stands for the run, as the test needs only something for the
    // shop to lie over.
    SceneManager::Register("NavigationTestRun", [](Scene&) { GameObject::Create("Hero"); });
    Enter("NavigationTestRun");
    // With this flag set, the home button unloads the shop alone instead of loading another scene.
    // Both flags must be cleared on the way out.
    Modules::additiveIAP = true;
    Modules::pauseTimeSave = true;
    SceneManager::LoadScene("Shop", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_NE(SceneManager::GetSceneByName("Shop"), nullptr);
    ShopScene::ButHomeClick();
    Frames(1);
    EXPECT_EQ(SceneManager::GetSceneByName("Shop"), nullptr);
    EXPECT_EQ(Active(), "NavigationTestRun");
    EXPECT_FALSE(Modules::additiveIAP);
    EXPECT_FALSE(Modules::pauseTimeSave);
}

TEST_F(NavigationTest, AchievementOrAnUnknownSceneOnlyRecordsAndRestartsTheClock) {
    for (SCENE_TYPE t : {SCENE_TYPE::Achivement, static_cast<SCENE_TYPE>(9)}) {
        Enter("Menu");
        // An empty name and a stopped clock are values the call must replace, so finding Menu and
        // 1 afterwards shows that it did both, though no scene was loaded.
        Modules::oldScene = "";
        Time::timeScale = 0;
        LoadingSceneManager::LoadingScene(t);
        Frames(1);
        EXPECT_EQ(Active(), "Menu");
        EXPECT_EQ(Modules::oldScene, "Menu");
        EXPECT_EQ(Time::timeScale, 1);
    }
}

// The bar fills on time alone: the next scene waits for the full bar, however quick its load.
TEST_F(NavigationTest, TheLoadingScreenLetsTheNextSceneInWhenTheBarIsFull) {
    SceneManager::Register("NavigationTestLoading", [](Scene&) { BuildLoadingScreen("NavigationTestNext"); });
    // The next scene builds nothing, so its load is quick and the bar is all that holds it back.
    SceneManager::Register("NavigationTestNext", [](Scene&) {});
    Enter("NavigationTestLoading");
    const PageLoading* page = GameObject::Find("PageLoading")->GetComponent<PageLoading>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->asyncLoad);
    Frames(60);
    EXPECT_EQ(Active(), "NavigationTestLoading") << "after 1 s the load is done but the bar is not full";
    EXPECT_FALSE(page->asyncLoad->allowSceneActivation);
    const UISlider* bar = page->sliderProcess.Get();
    ASSERT_NE(bar, nullptr);
    // Starts at the 60 frames already run. The limit of 6 * 60 ends the loop if the next scene
    // never comes in, and the checks below then fail.
    int frames = 60;
    while (Active() == "NavigationTestLoading" && frames < 6 * 60) {
        // The bar belongs to the loading scene, so it is read only after the loop has seen that
        // scene still active, and before the frame that may replace it.
        EXPECT_LT(bar->value(), 1.0f) << "frame " << frames << ": the scene stayed behind a full bar";
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(Active(), "NavigationTestNext");
    EXPECT_GT(frames, 2 * 60);
    EXPECT_LT(frames, 5 * 60) << "the bar reads full before its 5 s tween ends";
}
