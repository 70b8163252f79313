#pragma once
// A fresh game with the purchase service: the persistent manager over an in-memory
// store, a test store (ready at once, answering at once, its journal in a temporary
// folder) and a Purchaser on a managers object. StartPurchases() is a new start of the
// application over the same save and the same store journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "FreshGame.h"
#include "ServicesTestSupport.h"
#include "StoreTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/purchasing/TestStore.h"
#include "shop/Purchaser.h"

struct PurchaseGame : FreshGame {
    TempDir dir;
    TestStore* testStore = nullptr;
    std::unique_ptr<ServicesForTest> services;
    std::string productsResource;  // the store's product list; empty: the game's own

    // The analytics events logged since the services were installed.
    const std::vector<std::string>& Events() const { return services->host->events; }
    bool HasEvent(const std::string& name) const {
        return std::find(Events().begin(), Events().end(), name) != Events().end();
    }

    std::string JournalPath() const { return dir / TestStore::kJournalFile; }

    void SetUp() override {
        Engine::Reset();
        FreshGame::SetUp();
        services = std::make_unique<ServicesForTest>();
        SceneManager::Register("PurchaseGame", [](Scene&) {
            GameObject::Create("Managers")->AddComponent<Purchaser>();
        });
    }
    void TearDown() override {
        Engine::Reset();
        Purchasing::Install(nullptr);
        Engine::targetFrameRate = 60;
        Engine::vSync = true;
        services.reset();
        FreshGame::TearDown();
    }
    // The store and the purchase service start (again); the save stays as it is.
    void StartPurchases(const std::string& answer = "approve", float readyDelay = 0) {
        Engine::Reset();
        Restart();
        TestStoreOptions o;
        o.journalPath = JournalPath();
        o.answer = answer;
        o.readyDelay = readyDelay;
        if (!productsResource.empty()) o.productsResource = productsResource;
        auto s = std::make_unique<TestStore>(o);
        testStore = s.get();
        Purchasing::Install(std::move(s));
        SceneManager::LoadSceneNow("PurchaseGame");
    }
    void WriteJournal(const std::string& text) { std::ofstream(JournalPath()) << text; }
};
