// The shop: the "Shop" scene from its load to its first drawn frame (goal 30 ms or
// less), and a purchase from the store's callback to its grant stored on disk and
// acknowledged (goal 0.2 ms or less, the store's flush included).
#include <benchmark/benchmark.h>

#include "bench/TimeEach.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/purchasing/TestStore.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screen.h"
#include "platform/store/KeyValueStore.h"
#include "progression/Achievements.h"
#include "shop/Purchaser.h"
#include "tests/StoreTestSupport.h"

namespace {
// A started game: the persistent manager over `dir`'s save (memory when empty) and the purchase service.
struct StartedGame {
    std::unique_ptr<DataManager> manager;
    explicit StartedGame(const std::string& dir = "") {
        Log::SetQuiet(true);
        Engine::Reset();
        Settings::Set("languageOverride", "English");
        if (dir.empty()) Store::Install(std::make_unique<MemoryStore>());
        else Store::OpenFile(dir);
        Achievements::Reset();
        manager = std::make_unique<DataManager>();
        manager->Awake();
        TestStoreOptions o;
        if (!dir.empty()) o.journalPath = dir + "/" + TestStore::kJournalFile;
        Purchasing::Install(std::make_unique<TestStore>(o));
        SceneManager::Register("BenchManagers", [](Scene&) { GameObject::Create("Managers")->AddComponent<Purchaser>(); });
        SceneManager::LoadSceneNow("BenchManagers");
    }
    ~StartedGame() {
        Engine::Reset();
        Purchasing::Install(nullptr);
        manager.reset();
        Store::Install(std::make_unique<MemoryStore>());
    }
};

void BM_ShopSceneToFirstFrame(benchmark::State& state) {
    StartedGame game;
    std::unique_ptr<RenderTarget> target = RenderTarget::OpenHeadless(1920, 1080);
    Screen::Set(1920, 1080);
    TimeEach(state, [&](int) {
        SceneManager::LoadSceneNow("Shop");
        Engine::Frame(1.0f / 60);
        Renderer::Render(*target);
    });
}
BENCHMARK(BM_ShopSceneToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PurchaseCallbackToStoredGrant(benchmark::State& state) {
    TempDir dir;
    StartedGame game(dir.Path());
    Product mini;
    mini.definition = {"buy_1_minipack", "buy_1_minipack", ProductType::Consumable};
    TimeEach(state, [&](int i) {
        mini.transactionID = "B" + std::to_string(i);
        Purchaser::Instance->ProcessPurchase(mini);
    });
    state.counters["bananas"] = Modules::totalCoin;
}
BENCHMARK(BM_PurchaseCallbackToStoredGrant)->Unit(benchmark::kMicrosecond);
}  // namespace
