/*
 * Each trial of RunPurchaseKillLoop forks a child that starts the game with StartGame and buys
 * packs until SIGKILL ends it after a random delay. The parent reads the journal and the save as
 * the kill left them, then starts the game itself over the same folder and compares coins and
 * magnets with the packs the journal lists. Neither file is cleared between trials, so the totals
 * checked cover all trials so far. The parent holds a memory store at each fork, which leaves the
 * save file to the child alone.
 */
#pragma once
// SIGKILLs a child process that buys packs through the test store at random moments,
// restarts the game over its save and the store's journal, and checks that every
// purchase the store completed was granted exactly once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "StoreTestSupport.h"
#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/purchasing/TestStore.h"
#include "progression/Achievements.h"
#include "shop/Purchaser.h"

struct PurchaseKillResult {
    int kills = 0;
    int purchases = 0;       // completed by the store over all trials
    int grantedAtRestart = 0;  // completed, the grant lost with the process: granted by the redelivery
    int onlyAcknowledged = 0;  // granted and saved, the acknowledgement lost: the redelivery granted nothing
    // Empty while the trials pass; the loop stops on it, so it tells of the first one that failed.
    std::string failure;
};

namespace purchase_kill {
constexpr const char* kScene = "PurchaseKill";

// The game as it starts: the save from `dir`, the store's journal there, the purchase service.
inline std::unique_ptr<DataManager> StartGame(const std::string& dir) {
    Engine::Reset();
    // The save opens first, and the test store is installed before the scene loads, because
    // loading the scene is what creates the Purchaser.
    if (!Store::OpenFile(dir)) return nullptr;
    Achievements::Reset();
    auto manager = std::make_unique<DataManager>();
    manager->Awake();
    TestStoreOptions o;
    o.journalPath = dir + "/" + TestStore::kJournalFile;
    Purchasing::Install(std::make_unique<TestStore>(o));
    SceneManager::Register(kScene, [](Scene&) { GameObject::Create("Managers")->AddComponent<Purchaser>(); });
    SceneManager::LoadSceneNow(kScene);
    return manager;
}

inline void StopGame(std::unique_ptr<DataManager>& manager) {
    Engine::Reset();
    Purchasing::Install(nullptr);
    manager.reset();
    Store::Install(std::make_unique<MemoryStore>());  // closes the file before the next child opens it
}

struct JournalState {
    std::map<std::string, std::string> productOf;  // transaction -> product
    std::set<std::string> unacknowledged;
};
// Replays the journal: a done line adds its transaction to both collections, an ack line takes it
// out of unacknowledged only. After done T1, done T0, ack T0, productOf holds both and
// unacknowledged just T1. A file that cannot be opened gives an empty state.
inline JournalState ReadJournal(const std::string& path) {
    JournalState j;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string kind, t, product;
        s >> kind >> t >> product;
        if (kind == "done") {
            j.productOf[t] = product;
            j.unacknowledged.insert(t);
        } else if (kind == "ack") {
            j.unacknowledged.erase(t);
        }
    }
    return j;
}
}  // namespace purchase_kill

// maxDelayUs must not be negative. The seed repeats the delays, but not the exact point a kill
// lands on.
inline PurchaseKillResult RunPurchaseKillLoop(const std::string& dir, int kills, unsigned seed, int maxDelayUs) {
    using namespace purchase_kill;
    PurchaseKillResult result;
    std::mt19937 rng(seed);
    Settings::Set("languageOverride", "English");
    Store::Install(std::make_unique<MemoryStore>());
    const std::string journal = dir + "/" + TestStore::kJournalFile;
    for (int k = 0; k < kills && result.failure.empty(); ++k) {
        int ready[2];
        if (::pipe(ready) != 0) return result.failure = "pipe failed", result;
        const pid_t pid = ::fork();
        if (pid < 0) return result.failure = "fork failed", result;
        if (pid == 0) {
            ::close(ready[0]);
            Log::SetQuiet(true);
            Log::SetSink([](Log::Level, std::string_view) {});
            auto manager = StartGame(dir);
            // _exit skips the exit handlers and static destructors the child copied from the
            // parent's test run.
            if (!manager || !Purchaser::IsInitialized()) ::_exit(3);
            for (int i = 0; i < 100000; ++i) {
                Purchaser::Instance->BuyProductID(i % 3 ? "buy_1_minipack" : "buy_2_smallpack");
                if (i == 0) {
                    const char byte = 1;
                    (void)!::write(ready[1], &byte, 1);
                    ::close(ready[1]);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        // The read blocks until the child's first buy has returned. Should the child exit earlier,
        // the last write end closes with it, read returns 0 and the status check reports the exit;
        // this works only because the parent has closed its own ready[1].
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<int>(0, maxDelayUs)(rng));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return result.failure = "the buying child ended by itself, status " + std::to_string(status), result;
        ++result.kills;

        // What the kill left: purchases the store completed that the game had not acknowledged.
        const JournalState before = ReadJournal(journal);
        std::string grantedKey;
        {
            if (!Store::OpenFile(dir)) return result.failure = "the save does not open after a kill", result;
            // The separators at both ends make the search match whole identifiers: ;T1; is not
            // found in ;T12;T30;.
            grantedKey = ";" + Store::Get().GetString(Purchaser::kGrantedKey) + ";";
            Store::Install(std::make_unique<MemoryStore>());
        }
        for (const std::string& t : before.unacknowledged) {
            if (grantedKey.find(";" + t + ";") != std::string::npos) ++result.onlyAcknowledged;
            else ++result.grantedAtRestart;
        }

        std::unique_ptr<DataManager> manager;
        {
            LogCapture log;
            manager = StartGame(dir);
            if (!manager) return result.failure = "the game does not start after a kill", result;
        }
        int minis = 0, smalls = 0;
        for (const auto& [t, product] : before.productOf) (product == "buy_1_minipack" ? minis : smalls)++;
        result.purchases = minis + smalls;
        const int coins = Modules::totalCoin, magnets = Modules::totalMagnet;
        // A mini pack brings 1000 coins, a small one 2000 coins and a magnet, so 5 minis and 2
        // smalls must give 9000 and 2. The magnets tell a small pack from two minis, which bring
        // the same coins.
        if (coins != 1000 * minis + 2000 * smalls || magnets != smalls)
            result.failure = "after kill " + std::to_string(k + 1) + ": " + std::to_string(minis) + " mini and " +
                             std::to_string(smalls) + " small packs completed, but " + std::to_string(coins) +
                             " bananas and " + std::to_string(magnets) + " magnets granted";
        else if (!ReadJournal(journal).unacknowledged.empty())
            result.failure = "after kill " + std::to_string(k + 1) + ": a purchase is still unacknowledged";
        StopGame(manager);
    }
    Settings::Set("languageOverride", "");
    return result;
}
