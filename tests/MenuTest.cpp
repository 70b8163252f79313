// The main menu on the real "Menu" scene: its badges, the buttons hidden by stored
// choices, the popups its buttons open and the watch-video button's network rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/Modules.h"
#include "persistence/Clock.h"
#include "persistence/SaveLoad.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/Achievements.h"
#include "platform/services/Services.h"
#include "services/AdsManager.h"
#include "services/GoogleSeviceManager.h"
#include "tests/FreshGame.h"
#include "tests/ServicesTestSupport.h"
#include "ui/PageMenu.h"
#include "ui/UIButton.h"

namespace {
// The charm, the reward type and the network override are global and outlive a test, so TearDown()
// puts them back before the base fixture finishes.
struct MenuTest : FreshGame {
    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
    }
    void TearDown() override {
        Engine::Reset();
        Modules::luckyCharm = false;
        Modules::typeRewardVideo = type_RewardAds::None;
        Settings::Set("networkOverride", "");
        FreshGame::TearDown();
    }
    // Loads the scene anew on every call. Tests that change stored values call it again to see
    // what a newly built menu makes of them, and must then use the new pointer.
    static PageMenu* Open() {
        SceneManager::LoadSceneNow("Menu");
        Engine::Frame(1.0f / 60);
        return PageMenu::Instance;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0f / 60);
    }
    // The badge is found by position, as the button's first child, so this depends on the child
    // order in the scene.
    static GameObject* DailyBadge(const PageMenu& m) { return m.btnDailyreward->gameObject()->GetChild(0); }
    // Tells a moving button from a still one by the spread of its rotation over 40 frames, about
    // two thirds of a second. The spread works from whatever angle the button starts at. Calling
    // this advances the game by those frames.
    static bool Wobbles(const PageMenu& m) {
        Transform& t = m.btnDailyreward->transform();
        float lowest = t.localRotation(), highest = lowest;
        for (int i = 0; i < 40; ++i) {
            Frames(1);
            lowest = std::min(lowest, t.localRotation());
            highest = std::max(highest, t.localRotation());
        }
        return highest - lowest > 1;
    }
};
}  // namespace

TEST_F(MenuTest, TheDailyButtonWobblesWithItsBadgeOnlyWhileARewardWaits) {
    struct Case {
        const char* stored;  // nullptr: never written
        bool waiting;
    };
    // A missing entry has to act like "false": a store without the flag shows no waiting reward.
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        if (c.stored) Store::Get().SetString(SaveID::Reward, c.stored);
        else Store::Get().DeleteKey(SaveID::Reward);
        // The value is stored before the load, so this checks what the menu shows by itself,
        // without a redraw being asked for.
        const PageMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(DailyBadge(*menu)->activeSelf(), c.waiting);
        EXPECT_EQ(Wobbles(*menu), c.waiting);
    }
    // A claim stored, the daily popup asks for a redraw: the button stands still.
    Store::Get().SetString(SaveID::Reward, "true");
    PageMenu* menu = Open();
    // Changes the store under an open menu whose button is wobbling, so the redraw has to stop the
    // motion as well as hide the badge.
    Store::Get().SetString(SaveID::Reward, "false");
    menu->CheckDailyReward();
    EXPECT_FALSE(DailyBadge(*menu)->activeSelf());
    EXPECT_FALSE(Wobbles(*menu));
}

TEST_F(MenuTest, OneAchievementBadgeWhileAnyTaskWaitsForItsReward) {
    // Guards the two fixed indexes used below.
    ASSERT_GE(Achievements::listTask.size(), 2u);
    Achievements::listTask[0].stateTask = TaskDetail::kDone;
    Achievements::listTask[1].stateTask = TaskDetail::kDone;
    PageMenu* menu = Open();
    EXPECT_TRUE(menu->notifAchivement->gameObject()->activeSelf());
    EXPECT_TRUE(menu->bgButtonAchive->gameObject()->activeSelf());
    menu->CheckAchivement();  // redrawn: still one badge
    EXPECT_TRUE(menu->notifAchivement->gameObject()->activeSelf());

    // Both tasks have to leave kDone, since one finished task is enough to keep the badge up.
    Achievements::listTask[0].stateTask = TaskDetail::kRewarded;
    Achievements::listTask[1].stateTask = TaskDetail::kRewarded;
    menu->CheckAchivement();
    EXPECT_FALSE(menu->notifAchivement->gameObject()->activeSelf());
    EXPECT_FALSE(menu->bgButtonAchive->gameObject()->activeSelf());
}

TEST_F(MenuTest, StoredChoicesHideTheRatingAndSpecialOfferButtons) {
    const PageMenu* menu = Open();
    EXPECT_TRUE(menu->btnRate->activeSelf());
    EXPECT_TRUE(menu->btnSpecial->gameObject()->activeSelf());

    // The rating is read from the store while the charm is a value in Modules, so both kinds of
    // choice are covered. They are set before the second Open(), which builds the menu from them.
    Store::Get().SetInt("hasRated", 1);
    Modules::luckyCharm = true;
    menu = Open();
    EXPECT_FALSE(menu->btnRate->activeSelf());
    EXPECT_FALSE(menu->btnSpecial->gameObject()->activeSelf());
}

TEST_F(MenuTest, EachPopupButtonShowsItsPopup) {
    PageMenu* menu = Open();
    struct Case {
        const char* button;
        std::function<void()> press;
        Handle<GameObject> popup;
    };
    // The popup handles are copied out of the menu here, before anything is pressed, so each popup
    // has to exist already, hidden, when the scene has loaded.
    const Case cases[] = {
        {"setting", [&] { menu->ButSettingClick(); }, menu->Popup_Setting},
        {"achievement", [&] { menu->ButAchievementClick(); }, menu->Popup_Achivement},
        {"daily", [&] { menu->ButDailyreward(); }, menu->Popup_Dailyreward},
        {"wheel", [&] { menu->ButLuckyAction(); }, menu->Popup_LuckySpin},
        {"special", [&] { menu->ButSpeial(); }, menu->Popup_LuckyCharm},
        {"first gift", [&] { menu->ButShowFirstRechage(); }, menu->Popup_FirstRecharge},
        {"rate", [&] { menu->BtnRate(); }, menu->rate},
        {"coin box (from the wheel)", [&] { menu->ShowPopup_buyCoin(); }, menu->Popup_buyCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(c.popup);
        // Without this check a popup that was visible from the start would pass as opened by its
        // button.
        EXPECT_FALSE(c.popup->activeSelf()) << "built hidden";
        c.press();
        EXPECT_TRUE(c.popup->activeSelf());
        // Closed again so that the next popup is tried on a bare menu and not on top of this one.
        c.popup->SetActive(false);
    }
    // The buttons open popups over the menu; none of them may have switched the scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
}

TEST_F(MenuTest, TheWatchVideoButtonAsksForAVideoOnlyWithANetwork) {
    PageMenu* menu = Open();
    GameObject::Create("Ads")->AddComponent<AdsManager>();
    for (const char* network : {"none", "reachable"}) {
        SCOPED_TRACE(network);
        Settings::Set("networkOverride", network);
        // Cleared on both passes, so the value checked below comes from this call of ShowAds() and
        // not from an earlier one.
        Modules::typeRewardVideo = type_RewardAds::None;
        // Created inside the loop, so the count of shown videos starts afresh: 0 expected without
        // a network, 1 with it.
        ServicesForTest services;
        menu->ShowAds();
        const bool asked = std::string(network) == "reachable";
        EXPECT_EQ(Modules::typeRewardVideo, asked ? type_RewardAds::Goldx200 : type_RewardAds::None);
        EXPECT_EQ(services.video->shows, asked ? 1 : 0);
    }
}

TEST_F(MenuTest, AChangedLanguageRedrawsTheMenusWordsBehindTheSettings) {
    PageMenu* menu = Open();
    // The words are copied because the labels are about to be rewritten, while the label itself is
    // kept by pointer. The same objects must change their text, without the scene being loaded
    // again.
    const std::string english = menu->textButPlay->text;
    const UIText* daily = menu->btnDailyreward->gameObject()->FindChild("Label")->GetComponent<UIText>();
    const std::string dailyEnglish = daily->text;
    Modules::codeLanguage = "VN";  // as the language box confirms it
    Modules::SetListTextFont();
    Frames(1);
    // Matching the rebuilt table is not enough, as an unchanged table would match too; the next
    // check rules that out by comparing with the English word.
    EXPECT_EQ(menu->textButPlay->text, Modules::listTextFont[0].textValue);
    EXPECT_NE(menu->textButPlay->text, english);
    EXPECT_NE(daily->text, dailyEnglish);
    // The language and its tables are global, so both are put back. The tables follow
    // codeLanguage, which must therefore be set first.
    Modules::codeLanguage = "EN";
    Modules::SetListTextFont();
}

TEST_F(MenuTest, TheBackKeyClosesTheCoinBoxBeforeTheWheelUnderIt) {
    PageMenu* menu = Open();
    menu->ButLuckyAction();
    Frames(1);
    menu->ShowPopup_buyCoin();  // the wheel's banana shortage
    Frames(1);
    // Sends one key press and runs one frame for it. One press may close just one popup, so the
    // wheel needs a second.
    auto back = [] {
        KeyEvent k;
        k.name = "Escape";
        k.isBack = true;
        Input::SendKey(k);
        Frames(1);
    };
    back();
    EXPECT_FALSE(menu->Popup_buyCoins->activeSelf());
    EXPECT_TRUE(menu->Popup_LuckySpin->activeSelf());
    back();
    EXPECT_FALSE(menu->Popup_LuckySpin->activeSelf());
}

TEST_F(MenuTest, TheMedalsButtonOpensTheGamesServicesAchievementsOnlyWhenSignedIn) {
    struct Games : GamesService {
        bool signedIn = false;
        int achievements = 0;
        // Answers at once with the current flag, so a sign-in attempt made by the first tap fails
        // and no achievements are shown.
        void SignIn(std::function<void(bool)> done) override { done(signedIn); }
        bool IsAuthenticated() const override { return signedIn; }
        void ShowAchievements() override { ++achievements; }
        void ShowLeaderboard() override {}
    };
    auto owned = std::make_unique<Games>();
    // Ownership moves to Services on the next line; this pointer stays usable for reading the
    // counts until Services::Reset().
    Games* games = owned.get();
    // Installed before the manager is created, so the manager meets this service from its start.
    Services::InstallGames(std::move(owned));
    GameObject::Create("Google")->AddComponent<GoogleSeviceManager>();
    PageMenu* menu = Open();
    ASSERT_TRUE(menu->btnGoogleLeader);
    menu->btnGoogleLeader->ClickEvent.Invoke();  // as a tap on it does
    EXPECT_EQ(games->achievements, 0);
    games->signedIn = true;
    menu->btnGoogleLeader->ClickEvent.Invoke();
    EXPECT_EQ(games->achievements, 1);
    Services::Reset();
}

TEST_F(MenuTest, WhileTheWheelIsClosedTheMenusCountdownFollowsTheStoredHour) {
    using namespace std::chrono_literals;
    // Pins the clock at the present moment. Real time passing during the test would otherwise
    // shift the exact seconds compared below.
    Clock::Set(Clock::Now());
    SaveLoad::SaveDayFlag(SaveID::FreeSpin, false);
    Store::Get().SetInt(SaveID::TimeSpinCD, 1800);  // the wheel closed with half an hour left
    // Closed 600 seconds ago with 1800 left, so 1200 seconds remain, shown as 20m00s.
    SaveLoad::SaveDate(SaveID::TimeQuitSpin, Clock::Now() - 600s);
    PageMenu* menu = Open();
    EXPECT_EQ(menu->txtTimeCountdownSpin->text, "20m00s");
    // 1200 - 61 = 1139 seconds, or 18m59s. The odd second makes both the minutes and the seconds
    // change.
    Clock::Advance(61s);
    Frames(1);
    EXPECT_EQ(menu->txtTimeCountdownSpin->text, "18m59s") << "it runs on, not stuck at the closing value";
    // More than the 1139 seconds left, so the wait runs out and the text is emptied rather than
    // going below zero.
    Clock::Advance(1200s);
    Frames(1);
    EXPECT_EQ(menu->txtTimeCountdownSpin->text, "") << "the free spin is back: no countdown";
    Clock::Set(std::nullopt);
}
