// A claim killed at any moment neither grants twice nor loses itself. A child process
// takes daily rewards (a new day each time) or paid spins over a save file, forever;
// the test kills it at a random moment and checks that the file still tells one
// consistent story: what is owned is exactly what the taken claims granted.
//
// ZUMBORA_KILL_TRIALS sets the kills per kind of claim (default 12);
// scripts/kill_claims.sh runs the long form.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "core/Modules.h"
#include "persistence/Clock.h"
#include "persistence/DataManager.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadData.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIRect.h"
#include "progression/Achievements.h"
#include "progression/DailyReward.h"
#include "progression/Spin.h"
#include "services/AdsManager.h"
#include "tests/MenuPopupFixture.h"
#include "tests/StoreTestSupport.h"

namespace {
int Trials() {
    const char* n = std::getenv("ZUMBORA_KILL_TRIALS");
    const int v = n ? std::atoi(n) : 0;
    return v > 0 ? v : 12;
}

GameObject*& Popup() {
    static GameObject* popup = nullptr;
    return popup;
}

// A start of the game with one menu popup loaded, hidden.
void StartWith(const char* layout) {
    Engine::Reset();
    SceneManager::Register("ClaimKill", [layout](Scene&) { Popup() = BuildMenuPopup(layout); });
    SceneManager::LoadSceneNow("ClaimKill");
}

int Loaded(const char* key) {
    const std::string v = SaveLoadData::LoadData(key, true);
    return v.empty() ? 0 : std::stoi(v);
}

// The child: a new day, the calendar opened and the due day taken, again and again.
[[noreturn]] void TakeDailyRewardsForever(int ready) {
    auto day = DateText::Parse("2024-03-05 12:00:00").value();
    if (auto last = SaveLoad::LoadDate(SaveID::LastDayRewardTime)) day = *last;
    for (bool first = true;; first = false) {
        day += std::chrono::hours(24);
        Clock::Set(day);
        StartWith("UI/box_daily.json");
        Popup()->SetActive(true);
        auto* calendar = Popup()->GetComponent<DailyrewardController>();
        DailyButton* due = calendar->Button(DailyrewardController::NumberReward());
        if (first) {
            const char byte = 1;
            (void)!::write(ready, &byte, 1);
        }
        due->gameObject()->GetComponent<UIPointerTarget>()->onClick.Invoke(PointerEventData{});
    }
}

// The child: paid spins on a wheel whose only drawable slice is a double banana.
[[noreturn]] void SpinForever(int ready) {
    Clock::Set(DateText::Parse("2024-03-05 12:00:00").value());
    StartWith("UI/box_spin_menu.json");
    // No free spin waiting, which would set the price back to 100 as the wheel opens.
    SaveLoad::SaveDayFlag(SaveID::FreeSpin, false);
    Store::Get().SetInt(SaveID::TimeSpinCD, 3600);
    SaveLoad::SaveDate(SaveID::TimeQuitSpin, Clock::Now());
    if (!Store::Get().HasKey("TotalCoin")) {
        Modules::totalCoin = 1000000;
        SaveLoad::SaveTotalCoin();
    }
    Popup()->SetActive(true);
    Spin* wheel = Popup()->GetComponent<Spin>();
    wheel->listSpin = {0, 180};
    for (bool first = true;; first = false) {
        if (first) {
            const char byte = 1;
            (void)!::write(ready, &byte, 1);
        }
        wheel->bSpining = false;
        wheel->SpinOnMenu();
    }
}

// What the file must show after a kill of the daily child: with n days of this week
// taken and w whole weeks before, exactly their rewards.
std::string CheckDaily(int& daysBefore) {
    KeyValueStore& store = Store::Get();
    const int n = store.GetInt(SaveID::NumberReward, 0);
    const int magnets = Loaded("TotalMagnet");
    const int w = (magnets - (n >= 2 ? 2 : 0)) / 2;
    const int want[5] = {2800 * w + (n >= 1 ? 200 : 0) + (n >= 5 ? 600 : 0), 2 * w + (n >= 2 ? 2 : 0),
                         2 * w + (n >= 3 ? 2 : 0), 2 * w + (n >= 4 ? 2 : 0), 2 * w + (n >= 6 ? 2 : 0)};
    const int have[5] = {Loaded("TotalCoin"), magnets, Loaded("TotalProtect"), Loaded("Total2XBanana"),
                         Loaded("TotalReborn")};
    const char* names[5] = {"bananas", "magnets", "shields", "double bananas", "revivals"};
    for (int i = 0; i < 5; ++i)
        if (have[i] != want[i])
            return std::string(names[i]) + " " + std::to_string(have[i]) + ", expected " + std::to_string(want[i]) +
                   " for " + std::to_string(w) + " weeks and " + std::to_string(n) + " days";
    for (int d = 1; d <= 7; ++d)
        if (SaveLoad::LoadDayFlag("Day_" + std::to_string(d)) != (d <= n)) return "Day_" + std::to_string(d) + " disagrees";
    const int days = 7 * w + n;
    if (days < daysBefore) return "a taken day was lost: " + std::to_string(days) + " after " + std::to_string(daysBefore);
    daysBefore = days;
    return "";
}

// After a kill of the spinning child: k spins, each a double banana, paid 100, 200, 300, 300, ...
std::string CheckSpins(int& spinsBefore) {
    const int k = Loaded("Total2XBanana");
    const int spent = k == 0 ? 0 : k == 1 ? 100 : 300 + 300 * (k - 2);
    const int coins = Store::Get().HasKey("TotalCoin") ? Loaded("TotalCoin") : 1000000;
    if (coins != 1000000 - spent)
        return std::to_string(k) + " spins but " + std::to_string(1000000 - coins) + " bananas spent, not " +
               std::to_string(spent);
    const int price = Spin::NumberSpin();
    if (price != (k == 0 ? 100 : k == 1 ? 200 : 300))
        return "the next price is " + std::to_string(price) + " after " + std::to_string(k) + " spins";
    if (k < spinsBefore) return "spins went back from " + std::to_string(spinsBefore) + " to " + std::to_string(k);
    spinsBefore = k;
    return "";
}

struct Result {
    int kills = 0;
    int progress = 0;
    std::string failure;
};

Result KillLoop(const std::string& dir, int kills, unsigned seed, const std::function<void(int)>& child,
                const std::function<std::string(int&)>& check) {
    std::mt19937 rng(seed);
    Result r;
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        if (::pipe(ready) != 0) return {r.kills, r.progress, "pipe failed"};
        const pid_t pid = ::fork();
        if (pid < 0) return {r.kills, r.progress, "fork failed"};
        if (pid == 0) {
            ::close(ready[0]);
            if (!Store::OpenFile(dir)) ::_exit(3);
            child(ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) return {r.kills, r.progress, "the child ended by itself, status " + std::to_string(status)};
        ++r.kills;
        if (!Store::OpenFile(dir)) return {r.kills, r.progress, "the save file did not reopen"};
        r.failure = check(r.progress);
        Store::Install(std::make_unique<MemoryStore>());
        if (!r.failure.empty()) {
            r.failure = "after kill " + std::to_string(k + 1) + ": " + r.failure;
            return r;
        }
    }
    return r;
}

struct ClaimKillTest : ::testing::Test {
    void SetUp() override { Settings::Set("languageOverride", "English"); }
    void TearDown() override {
        Store::Install(std::make_unique<MemoryStore>());
        Engine::Reset();
        Clock::Set(std::nullopt);
        Settings::Set("languageOverride", "");
        Achievements::Reset();
    }
};
}  // namespace

TEST_F(ClaimKillTest, DailyRewardsSurviveRandomKills) {
    TempDir dir;
    const Result r = KillLoop(dir.Path(), Trials(), 20240305, TakeDailyRewardsForever, CheckDaily);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.kills, Trials());
    EXPECT_GT(r.progress, 0) << "no claim got through";
}

TEST_F(ClaimKillTest, PaidSpinsSurviveRandomKills) {
    TempDir dir;
    const Result r = KillLoop(dir.Path(), Trials(), 777, SpinForever, CheckSpins);
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.kills, Trials());
    EXPECT_GT(r.progress, 0) << "no spin got through";
}
