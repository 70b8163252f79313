#include "TestGuards.h"

#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <memory>

// Each test starts on an empty in-memory store and draws the same numbers whatever ran before it.
ScopedGlobals::ScopedGlobals()
    : scenes_(SceneManager::RegisteredScenes()), settings_(Settings::Save()), store_(Store::Exchange(nullptr)) {
    Random::Seed(1);
}

ScopedGlobals::~ScopedGlobals() {
    SceneManager::RestoreRegisteredScenes(std::move(scenes_));
    Settings::Restore(std::move(settings_));
    Store::Install(std::move(store_));
}

namespace {
// Wraps every test in a guard, so a fixture that forgets to put something back
// cannot break the tests that run after it.
class GuardEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { guard_ = std::make_unique<ScopedGlobals>(); }
    void OnTestEnd(const testing::TestInfo&) override { guard_.reset(); }
    std::unique_ptr<ScopedGlobals> guard_;
};

const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new GuardEachTest);
    return true;
}();
}  // namespace
