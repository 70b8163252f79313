#pragma once
// Global state a test may change and must leave as it found it: the registered
// scenes, the installed store, the loaded settings, the random generator. A guard takes a copy when it
// is made and puts it back when it goes. Every test runs inside one (see
// TestGuards.cpp), so the suite holds in one process, shuffled and repeated.
#include <memory>

#include "platform/data/Settings.h"
#include "platform/engine/Scene.h"
#include "platform/store/KeyValueStore.h"

class ScopedGlobals {
public:
    ScopedGlobals();
    ~ScopedGlobals();
    ScopedGlobals(const ScopedGlobals&) = delete;
    ScopedGlobals& operator=(const ScopedGlobals&) = delete;

private:
    SceneManager::Registry scenes_;
    Settings::Saved settings_;
    std::unique_ptr<KeyValueStore> store_;
};
