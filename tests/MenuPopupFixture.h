#pragma once
// One popup of the main menu, loaded from its layout into a canvas of a plain scene
// with the persistent managers, over an in-memory store and a clock fixed at a local
// date. Restart() is a new start of the application over the same store; Reopen()
// closes and shows the popup again, as the menu's button does.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/PopupPreview.h"
#include "core/Modules.h"
#include "persistence/Clock.h"
#include "persistence/DataManager.h"
#include "persistence/DateText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/data/Settings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "progression/Achievements.h"
#include "services/AdsManager.h"

inline GameObject* BuildMenuPopup(const std::string& layout) { return PopupPreview::MenuPopup(layout); }

struct MenuPopupFixture : ::testing::Test {
    MemoryStore* store = nullptr;
    GameObject* popup = nullptr;
    std::string layout;

    explicit MenuPopupFixture(std::string layoutFile) : layout(std::move(layoutFile)) {}

    void SetUp() override {
        Engine::Reset();
        auto s = std::make_unique<MemoryStore>();
        store = s.get();
        Store::Install(std::move(s));
        Settings::Set("languageOverride", "English");
        At("2024-03-05 10:00:00");
        SceneManager::Register("MenuPopupTest", [this](Scene&) { Build(); });
        SceneManager::LoadSceneNow("MenuPopupTest");
    }
    void TearDown() override {
        Engine::Reset();
        Clock::Set(std::nullopt);
        Settings::Set("languageOverride", "");
        Achievements::Reset();
        Time::timeScale = 1;
    }

    static void At(const char* text) {
        const auto t = DateText::Parse(text);
        ASSERT_TRUE(t) << text;
        Clock::Set(*t);
    }
    void Restart() {
        Engine::Reset();
        SceneManager::LoadSceneNow("MenuPopupTest");
    }
    void Open() { popup->SetActive(true); }
    void Reopen() {
        popup->SetActive(false);
        popup->SetActive(true);
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    // The phone's back key, then one frame.
    static void PressBack() {
        KeyEvent k;
        k.name = "Escape";
        k.isBack = true;
        Input::SendKey(k);
        Frames(1);
    }
    std::string Text(const char* key) const { return store->GetString(key, "<absent>"); }
    int Int(const char* key) const { return store->GetInt(key, -1); }
    template <class T>
    T* Find(const std::string& path) const { return UI::Find<T>(popup, path); }

private:
    void Build() {
        popup = BuildMenuPopup(layout);
        ASSERT_NE(popup, nullptr) << layout;
    }
};
