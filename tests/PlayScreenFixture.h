#pragma once
// A fresh game (in-memory store, persistent manager) with the play screen built from its
// screen files in a loaded scene, at a 1920 x 1080 screen. Choose the run (level,
// endless, tutorial flag) before Start(), which builds the screen and runs its first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BoxLevelInfo.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/PlayScreen.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "tests/FreshGame.h"

struct PlayScreenFixture : FreshGame {
    PagePlay* page = nullptr;

    void SetUp() override {
        Engine::Reset();
        EventSystem::Reset();
        FreshGame::SetUp();
        ResetRun();
        SceneManager::Register("PlayScreenTest", [](Scene&) {});
        SceneManager::LoadSceneNow("PlayScreenTest");
        Screen::Set(1920, 1080);
    }
    void TearDown() override {
        EventSystem::Reset();
        Engine::Reset();
        Time::timeScale = 1;
        ResetRun();
        FreshGame::TearDown();
    }
    static void ResetRun() {
        Modules::runEndless = false;
        Modules::levelRun = 1;
        Modules::firstTutorial = false;
        Modules::indexTaskLevel = -1;
        Modules::listTask.clear();
        Modules::listTextFont.clear();
        Modules::listFont.clear();
    }
    void Start() {
        page = BuildPlayScreen();
        ASSERT_NE(page, nullptr);
        Frames(1);
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    static bool Shown(const Handle<GameObject>& g) { return g && g->activeInHierarchy(); }
    GameObject* LitStar(int slot) const { return page->containStar->GetChild(slot)->GetChild(0); }

    // A line table whose goal lines say what they count: line 93 "Collect [?] bananas", ...
    static void LoadGoalLines() {
        Modules::listFont = {"Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf"};
        Modules::listTextFont.assign(104, ListTextFont{"-", 0});
        Modules::listTextFont[15] = {"Level [?]", 1};
        Modules::listTextFont[93] = {"Collect [?] bananas", 1};
        const char* kinds[] = {"Teeter", "KillNative", "BreakCobweb", "BreakBarrel", "JumpMushrooms",
                               "Surfing", "PassQuagmire", "GetProtect", "GetMagnet"};
        for (int k = 0; k < 9; ++k) Modules::listTextFont[95 + k] = {std::string(kinds[k]) + " [?]", 0};
    }
};
