/*
 * Drives the lucky wheel through its popups, in the menu and in play: a test opens the popup,
 * starts a spin, runs frames until the wheel stops, then reads the angle, texts, visible objects
 * and stored entries. The totals in Modules, the save store, the clock and the random seed are
 * shared state, so tests set what they depend on before they spin. Game frames move the wheel and
 * its open countdown, while the clock counts for the time the popup is closed. Closing the popup
 * or restarting shows what was really stored.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "progression/Spin.h"
#include "tests/MenuPopupFixture.h"
#include "tests/ServicesTestSupport.h"
#include "ui/PageMenu.h"

using namespace std::chrono_literals;

namespace {
struct MenuSpinTest : MenuPopupFixture {
    MenuSpinTest() : MenuPopupFixture("UI/box_spin_menu.json") {}

    // Looked up afresh at each call, so no pointer to the wheel is held across Restart().
    Spin* Wheel() const { return popup->GetComponent<Spin>(); }
    // The path must exist under the popup, as the result of FindChild is used unchecked.
    bool Showing(const std::string& path) const { return popup->FindChild(path)->activeSelf(); }
    bool FreeSpinShown() const { return Showing(Wheel()->btnSpin); }
    std::string Countdown() const { return Find<UIText>(Wheel()->objectCountDown + "/Time")->text; }
    // Seconds of game at the menu's time scale of 1, one frame a second.
    static void Seconds(int n) { Frames(4 * n, 0.25f); }
    // Until the prize popup is up and a banana prize paid (5 s after the start).
    void FinishSpin() {
        // The limit keeps a wheel that never stops from hanging the run. At 60 frames a second it
        // is 10 s, about twice the length of a spin.
        for (int i = 0; i < 600 && Wheel()->bSpining; ++i) Frames(1);
        Frames(30);
    }
    // The slice under the pointer, read off the wheel's angle.
    int SliceShown() const {
        const float angle = popup->FindChild(Wheel()->SpinObject)->transform().localRotation();
        // fmod keeps the sign, so 360 is added and the remainder taken again: -90 becomes 270, and
        // 270 / 45 is slice 6. Rounding absorbs float error, and the last % 8 brings 359.9, which
        // rounds to 8, back to slice 0.
        return static_cast<int>(std::lround(std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f) / 45.0f)) % 8;
    }
};
}  // namespace

TEST_F(MenuSpinTest, DrawsEverySliceButTheLastWithEqualOdds) {
    // 70,000 seeded draws per list: each drawable slice within 4% of its share (the
    // standard deviation is about 1%); the last slice never.
    for (size_t angles : {2u, 5u, 8u}) {
        // The draw is checked by index, so the length of the list matters here and its angles do
        // not.
        Wheel()->listSpin.assign(angles, 0.0f);
        Random::Seed(20240305 + angles);
        std::array<int, 8> seen{};
        const int draws = 70000;
        for (int n = 0; n < draws; ++n) {
            const int i = Wheel()->DrawSlice();
            // These must stop the test before the count below, which would otherwise write outside
            // the array.
            ASSERT_GE(i, 0);
            ASSERT_LT(i, static_cast<int>(angles) - 1);
            ++seen[i];
        }
        // With 8 angles 7 slices share the draws: 10,000 each, give or take 400. With 2 angles
        // slice 0 must get all 70,000.
        const double share = double(draws) / double(angles - 1);
        for (size_t i = 0; i + 1 < angles; ++i) EXPECT_NEAR(seen[i], share, share * 0.04) << angles << " angles, slice " << i;
    }
}

TEST_F(MenuSpinTest, EachSpinGrantsAndStoresThePrizeItLandsOn) {
    struct Stock { int coin, doubles, magnets, shields, revivals; };
    auto now = [] {
        return Stock{Modules::totalCoin, Modules::total2XBanana, Modules::totalMagnet, Modules::totalProtect,
                     Modules::totalReborn};
    };
    // Indexed by slice, with fields in the order of Stock. Slice 3 is the empty one; slice 7 is
    // the last and is never drawn, so its entry is a filler.
    const Stock prize[8] = {{0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {300, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
                            {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {1000, 0, 0, 0, 0}, {}};
    // Sixty spins at 300 or less cost at most 18,000, so the wheel never refuses for want of
    // coins.
    Modules::totalCoin = 100000;
    SaveLoad::SaveTotalCoin();
    Open();
    Random::Seed(7);
    std::array<bool, 8> landed{};
    for (int spin = 0; spin < 60; ++spin) {
        const Stock before = now();
        // Read before the spin, which moves the price on for the next one.
        const int price = Spin::NumberSpin();
        Wheel()->SpinOnMenu();
        FinishSpin();
        // Taken from the angle the player sees, so a wheel that stops on one slice and pays for
        // another fails below.
        const int slice = SliceShown();
        landed[slice] = true;
        const Stock after = now();
        // Price and prize fall on the same total: slice 6 at a price of 100 must leave 1000 - 100
        // = 900 more.
        EXPECT_EQ(after.coin - before.coin, prize[slice].coin - price) << "slice " << slice;
        EXPECT_EQ(after.doubles - before.doubles, prize[slice].doubles) << slice;
        EXPECT_EQ(after.magnets - before.magnets, prize[slice].magnets) << slice;
        EXPECT_EQ(after.shields - before.shields, prize[slice].shields) << slice;
        EXPECT_EQ(after.revivals - before.revivals, prize[slice].revivals) << slice;
        // Reads the store back, since a prize counted only in memory would be lost at the next
        // start.
        EXPECT_EQ(SaveLoad::LoadTotalCoin(), after.coin);
        EXPECT_EQ(SaveLoad::LoadTotalMagnet(), after.magnets);
        EXPECT_TRUE(Showing(Wheel()->PopupShowItem));
        EXPECT_EQ(Find<UIText>(Wheel()->txtDescItemBonus)->text,
                  prize[slice].coin ? "x" + std::to_string(prize[slice].coin)
                  : slice == 3      ? "Nothing this time"
                                    : "x1");
        EXPECT_EQ(Find<UIText>(Wheel()->PopupShowItem + "/Panel/Banner/Title")->text,
                  slice == 3 ? "LUCKY SPIN" : "YOU WON") << slice;
        EXPECT_EQ(Showing(Wheel()->PopupShowItem + "/Panel/Glow"), slice != 3) << slice;
        // The prize box always has a picture: an empty slice shows its own mark.
        EXPECT_TRUE(Showing(Wheel()->imgItemBonus)) << slice;
        EXPECT_EQ(Find<UIImage>(Wheel()->imgItemBonus)->sprite == SpinDefaults::kNothingSprite, slice == 3) << slice;
    }
    // The fixed seed makes this repeatable: within 60 spins the seven drawable slices all come up.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(landed[i]) << i;
    EXPECT_FALSE(landed[7]);
}

// One key press closes one layer. The first must leave the wheel's popup open behind the prize
// box.
TEST_F(MenuSpinTest, TheBackKeyClosesThePrizeBoxFirstThenTheWheel) {
    Open();
    Wheel()->SpinFree();
    FinishSpin();
    ASSERT_TRUE(Showing(Wheel()->PopupShowItem));
    PressBack();
    EXPECT_FALSE(Showing(Wheel()->PopupShowItem));
    EXPECT_TRUE(popup->activeSelf());
    PressBack();
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(MenuSpinTest, PaidSpinsCostOneTwoThreeHundredThenThreeAndNeverMoreThanOwned) {
    Open();
    // Uses up the free spin first. The loop below still starts at 100, so a free spin does not
    // raise the price.
    Wheel()->SpinFree();
    FinishSpin();
    Modules::totalCoin = 900;
    SaveLoad::SaveTotalCoin();
    // Drops any banana prize still owed from the free spin, which would otherwise be added to the
    // 900.
    store->DeleteKey("SpinPendingCoins");
    for (int price : {100, 200, 300}) {
        EXPECT_EQ(Spin::NumberSpin(), price);
        const int before = Modules::totalCoin;
        Wheel()->SpinOnMenu();
        // Compared before any frame runs: the price is taken at the start of the spin, the prize
        // comes later.
        EXPECT_EQ(before - Modules::totalCoin, price);
        FinishSpin();
        // Leaves 800, 600 and then 300, so the balance follows from the prices alone.
        Modules::totalCoin = before - price;  // leave the prize out of the count
    }
    EXPECT_EQ(Spin::NumberSpin(), 300);
    // One short of the price: nothing may be charged and the wheel must stay still.
    Modules::totalCoin = 299;
    LogCapture log;
    Wheel()->SpinOnMenu();
    EXPECT_EQ(Modules::totalCoin, 299);
    EXPECT_FALSE(Wheel()->bSpining);
    EXPECT_TRUE(log.Contains("coin box"));
}

TEST_F(MenuSpinTest, TheFreeSpinComesBackAnHourLaterWithThePriceAtOneHundred) {
    Open();
    ASSERT_TRUE(FreeSpinShown());
    Wheel()->SpinFree();
    EXPECT_FALSE(FreeSpinShown());
    EXPECT_EQ(Text(SaveID::FreeSpin), "false");
    EXPECT_EQ(Int(SaveID::TimeSpinCD), 3599);  // stored with the spin, not only at closing
    EXPECT_EQ(Countdown(), "59m59s");
    // Ten seconds also outlast the turning wheel, so the paid button is back and can be used.
    Seconds(10);
    EXPECT_TRUE(Showing(Wheel()->btnSpinByBanana));
    Wheel()->SpinOnMenu();  // 100 bananas short: nothing
    Modules::totalCoin = 1000;
    Wheel()->SpinOnMenu();
    // One step up from 100: the refused try before it did not count as a spin.
    EXPECT_EQ(Spin::NumberSpin(), 200);
    // 10 + 3570 seconds have now run, and 3599 - 3580 = 19.
    Seconds(3570);
    EXPECT_EQ(Countdown(), "00m19s");
    EXPECT_FALSE(FreeSpinShown());
    Seconds(20);
    EXPECT_TRUE(FreeSpinShown());
    EXPECT_EQ(Text(SaveID::FreeSpin), "true");
    // The price starts over together with the free spin.
    EXPECT_EQ(Spin::NumberSpin(), 100);
}

TEST_F(MenuSpinTest, TheCountdownRunsOnWhileTheWheelIsClosedAndAcrossRestarts) {
    Open();
    Wheel()->SpinFree();
    Seconds(1199);  // 40 minutes left
    // The popup is still open, where frames do the counting. The clock's jump must not shorten the
    // wait, so closing stores 3599 - 1199 = 2400.
    Clock::Advance(1200s);
    popup->SetActive(false);
    EXPECT_EQ(Int(SaveID::TimeSpinCD), 2400);
    // Time with the popup closed does count: 2400 - 1800 leaves 600 when it opens again after the
    // restart.
    Clock::Advance(1800s);
    Restart();
    Open();
    EXPECT_EQ(Wheel()->timespinCD(), 600);
    EXPECT_EQ(Countdown(), "09m59s");
    EXPECT_FALSE(FreeSpinShown());
    Seconds(600);
    EXPECT_TRUE(FreeSpinShown());
}

TEST_F(MenuSpinTest, AVideoSpinNeedsAFinishedVideo) {
    ServicesForTest services;
    GameObject* menu = GameObject::Create("Menu");
    menu->AddComponent<PageMenu>()->Popup_LuckySpin = popup;
    Open();
    Wheel()->SpinFree();
    FinishSpin();
    Seconds(7);
    ASSERT_TRUE(Showing(Wheel()->btnWatchAds));
    // Neither result may give a spin, and the button must work again afterwards.
    for (VideoResult result : {VideoResult::Skipped, VideoResult::Failed}) {
        Wheel()->ActionWatchAds();
        services.video->End(result);
        EXPECT_FALSE(FreeSpinShown());
    }
    EXPECT_EQ(Modules::typeRewardVideo, type_RewardAds::spinMenu);
    Wheel()->ActionWatchAds();
    services.video->End(VideoResult::Finished);
    // One showing for each of the skipped, failed and finished videos.
    EXPECT_EQ(services.video->shows, 3);
    EXPECT_TRUE(FreeSpinShown());
    EXPECT_EQ(Text(SaveID::FreeSpin), "false");  // a video spin is not the day's free spin
    Wheel()->SpinFree();
    EXPECT_TRUE(Wheel()->bSpining);
    // A global, put back so that it does not reach later tests.
    Modules::typeRewardVideo = type_RewardAds::None;
}

TEST_F(MenuSpinTest, BadStoredWheelEntriesReadAsTheirDefaults) {
    // set spoils one entry of an otherwise good store. A bad countdown reads as 0, so the free
    // spin is back at price 100. A bad closing time counts no time away, so the 1800 s wait and
    // the price of 200 stand.
    const struct { const char* what; std::function<void(KeyValueStore&)> set; bool free; int price; const char* error; } cases[] = {
        {"countdown not a number", [](KeyValueStore& s) { s.SetString(SaveID::TimeSpinCD, "soon"); }, true, 100, "'TimeSpinCD'"},
        {"countdown negative", [](KeyValueStore& s) { s.SetInt(SaveID::TimeSpinCD, -50); }, true, 100, "'TimeSpinCD'"},
        {"countdown of days", [](KeyValueStore& s) { s.SetInt(SaveID::TimeSpinCD, 86400 * 30); }, true, 100, "'TimeSpinCD'"},
        {"closed in the future", [](KeyValueStore& s) { s.SetString(SaveID::TimeQuitSpin, "2030-01-01 00:00:00"); }, false, 200, "counting no time away"},
        {"closing time garbage", [](KeyValueStore& s) { s.SetString(SaveID::TimeQuitSpin, "yesterday"); }, false, 200, "'TimeQuitSpin'"},
        {"price not the wheel's", [](KeyValueStore& s) { s.SetInt(SaveID::NumberSpin, 5); }, false, 100, "'NumberSpin'"},
    };
    Open();
    for (const auto& c : cases) {
        // Closing stores the wheel's own entries, so it has to come before the writes below or it
        // would overwrite them.
        popup->SetActive(false);
        store->SetString(SaveID::FreeSpin, "false");
        store->SetInt(SaveID::TimeSpinCD, 1800);
        store->SetInt(SaveID::NumberSpin, 200);
        SaveLoad::SaveDate(SaveID::TimeQuitSpin, Clock::Now());
        c.set(*store);
        // Starts after the entries are written and before Open(), which is where they are read and
        // reported.
        LogCapture log;
        Open();
        EXPECT_EQ(FreeSpinShown(), c.free) << c.what;
        EXPECT_EQ(Spin::NumberSpin(), c.price) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
    }
}

TEST_F(MenuSpinTest, AWheelListThatDoesNotAddUpIsReportedAtLoad) {
    const struct { const char* fields; const char* error; } cases[] = {
        {R"({"listSpin": [0]})", "a spin needs two or more"},
        {R"({"listSpin": [0, 45, 90, 135, 180, 225, 270, 315, 360]})", "slices 0 to 7"},
        {R"({"listSpin": [0, "north"]})", "list of angles"},
        {R"({"listSpin": [0, 90, 180], "listSprite": ["a.svg"]})", "1 pictures for 3 slices"},
    };
    for (const auto& c : cases) {
        // A bare Spin outside any scene is enough, as the lists are checked while the fields are
        // read.
        Spin spin;
        LogCapture log;
        spin.ReadFields(nlohmann::json::parse(c.fields));
        EXPECT_TRUE(log.Contains(c.error)) << c.fields;
    }
}

TEST_F(MenuSpinTest, ABananaPrizeWonBeforeAKillIsPaidAtTheNextStart) {
    Open();
    Modules::totalCoin = 50;
    SaveLoad::SaveTotalCoin();
    store->SetInt("SpinPendingCoins", 300);  // as a spin leaves it for its first 5 s
    // Stands for the kill: 50 + 300 = 350 must be there after the start. The entry has to go as
    // well, or the next start would pay it again.
    Restart();
    EXPECT_EQ(Modules::totalCoin, 350);
    EXPECT_EQ(SaveLoad::LoadTotalCoin(), 350);
    EXPECT_FALSE(store->HasKey("SpinPendingCoins"));
}

TEST(SpinTimer, ShowsMinutesAndSecondsRoundedHalfToEven) {
    // Rounding comes before the split into minutes, so 59.6 gives 01m00s and not 00m60s. Halves go
    // to the even second: 90.5 to 90, 91.5 to 92.
    const struct { float seconds; const char* text; } cases[] = {
        {3599, "59m59s"}, {59.6f, "01m00s"}, {0, "00m00s"}, {600, "10m00s"}, {90.5f, "01m30s"}, {91.5f, "01m32s"},
    };
    for (const auto& c : cases) EXPECT_EQ(Spin::TimerText(c.seconds), c.text) << c.seconds;
}

namespace {
struct PlaySpinTest : MenuPopupFixture {
    PlaySpinTest() : MenuPopupFixture("UI/popup_spin.json") {}
};
}  // namespace

// The game stands nearly still behind the play wheel; the wheel scales its durations by
// the time scale, so it still turns for 4.7 real seconds and pays out almost at once.
TEST_F(PlaySpinTest, TurnsInRealSecondsAtTheTinyTimeScaleThenOffersAVideo) {
    Time::timeScale = 0.00001f;
    Open();
    Spin* wheel = popup->GetComponent<Spin>();
    ASSERT_FALSE(wheel->mainMenu);
    Random::Seed(3);
    wheel->SpinFree();
    // The spin raises the time scale tenfold, from 0.00001.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    EXPECT_EQ(Text(SaveID::FreeSpin), "true");  // the play wheel leaves the menu's free spin alone
    Frames(2);
    EXPECT_FALSE(popup->FindChild(wheel->btnSpin)->activeSelf());
    EXPECT_TRUE(popup->FindChild(wheel->btnWatchAds)->activeSelf());
    EXPECT_FALSE(store->HasKey("SpinPendingCoins"));  // any banana prize is already paid
    // With the two frames above this makes 272, about 4.53 s, just short of the 4.7 s turn. The
    // next 30 frames bring it to about 5.03 s, past the end.
    Frames(4 * 60 + 30);  // 4.5 s
    EXPECT_TRUE(wheel->bSpining);
    Frames(30);
    EXPECT_FALSE(wheel->bSpining);
    EXPECT_TRUE(popup->FindChild(wheel->PopupShowItem)->activeSelf());
    wheel->SpinFree();  // the free spin is used
    EXPECT_FALSE(wheel->bSpining);
    popup->SetActive(false);
    // Closing the play wheel must not start the menu wheel's countdown.
    EXPECT_EQ(Int(SaveID::TimeSpinCD), 0);
}
