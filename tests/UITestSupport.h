#pragma once
// Shared set-up of the UI tests: a loaded empty scene, a 1920 x 1080 screen, and
// screens built from JSON text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/engine/Object.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// Where a laid-out widget lands on the screen (pixels, y up), as the box round its corners.
inline Rect ScreenRectOf(const UIRect* r) {
    const Rect l = r->rect();
    const Affine2D& m = r->LocalToScreen();
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 c : {Vector2{l.x, l.y}, Vector2{l.x + l.width, l.y}, Vector2{l.x, l.y + l.height},
                      Vector2{l.x + l.width, l.y + l.height}}) {
        const Vector2 p = m.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
inline Rect ScreenRectOf(const GameObject* g) { return ScreenRectOf(g->GetComponent<UIRect>()); }

// A headless picture the UI is drawn into and read back from; opening it makes it the screen.
struct UIShot {
    std::unique_ptr<RenderTarget> target;
    Image image;
    UIShot(int w, int h) : target(RenderTarget::OpenHeadless(w, h)) {}
    bool ok() const { return target != nullptr; }
    void Draw(Color background = Color::Black()) {
        RenderContext(target->native(), target->width(), target->height(), {}).Clear(background);
        UI::Draw(target->native(), target->width(), target->height());
        target->ReadPixels(image);
    }
    // y up, like the UI's screen positions.
    Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
        const uint32_t v = image.At(x, image.height - 1 - y);
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }
};

struct UIFixture : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        EventSystem::Reset();
        SceneManager::Register("UITest", [](Scene&) {});
        SceneManager::LoadSceneNow("UITest");
        Screen::Set(1920, 1080);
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
