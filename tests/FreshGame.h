#pragma once
// A fixture that starts the game over an in-memory store: a persistent manager with
// the shipped catalogue, whose creation runs the start-up load. Restart() is a new
// start of the application over the same store.
#include <gtest/gtest.h>

#include <memory>

#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/data/Settings.h"
#include "progression/Achievements.h"

struct FreshGame : ::testing::Test {
    MemoryStore* store = nullptr;
    std::unique_ptr<DataManager> manager;

    void SetUp() override {
        auto s = std::make_unique<MemoryStore>();
        store = s.get();
        Store::Install(std::move(s));
        Settings::Set("languageOverride", "English");
        Restart();
    }
    void TearDown() override {
        manager.reset();
        Settings::Set("languageOverride", "");
    }
    void Restart() {
        manager.reset();
        Achievements::Reset();
        manager = std::make_unique<DataManager>();
        manager->Awake();
    }
};
