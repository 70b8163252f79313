#pragma once
// Shared set-up of the UI tests: a loaded empty scene, a 1920 x 1080 screen, and
// screens built from JSON text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "platform/UIRect.h"

struct UIFixture : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        EventSystem::Reset();
        SceneManager::Register("UITest", [](Scene&) {});
        SceneManager::LoadSceneNow("UITest");
        UI::SetScreenSize(1920, 1080);
    }
    void TearDown() override {
        EventSystem::Reset();
        Engine::Reset();
        Time::timeScale = 1;
    }
    // Builds `objects` (the JSON list) as a screen.
    static GameObject* Build(const std::string& objects) {
        return UI::LoadScreenText("{\"objects\": " + objects + "}", "test.json");
    }
    // The laid-out rectangle of `g` in screen pixels (y up), as x, y, width, height.
    static Rect Bounds(GameObject* g) {
        UI::Layout();
        auto* r = g->GetComponent<UIRect>();
        const Rect l = r->rect();
        const Affine2D& m = r->LocalToScreen();
        const Vector2 a = m.Apply({l.x, l.y}), b = m.Apply({l.x + l.width, l.y + l.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
};
