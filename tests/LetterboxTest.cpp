// A window narrower than the game's landscape (portrait, square) shows every screen whole in
// a 16:9 band across its middle: no widget reaches into the bars or off the sides.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

namespace {
struct Box {
    float left, bottom, right, top;
};

Box ScreenBox(const UIGeometry& g) {
    const Rect r = g.local;
    const Vector2 a = g.toScreen.Apply({r.x, r.y}), b = g.toScreen.Apply({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
}  // namespace

TEST(Letterbox, NarrowWindowsKeepEveryScreenWholeInsideTheLandscapeBand) {
    struct Size {
        int w, h;
    };
    const char* screens[] = {"UI/play_hud.json", "UI/form_complete.json", "UI/page_menu.json", "UI/page_chapter.json"};
    for (const Size size : {Size{1080, 1920}, Size{1000, 1000}, Size{1920, 1080}}) {
        for (const char* layout : screens) {
            SCOPED_TRACE(std::string(layout) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            Engine::Reset();
            SceneManager::Register("LetterboxTest", [](Scene&) {});
            SceneManager::LoadSceneNow("LetterboxTest");
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<UIRect>()->ApplyPreset("stretch");
            GameObject* root = UI::LoadScreen(layout, canvas);
            ASSERT_NE(root, nullptr);
            root->SetActive(true);  // popups are built hidden
            UI::LayoutFor(size.w, size.h);
            const float band = Screen::ViewHeight(size.w, size.h);
            const float bar = (size.h - band) / 2;
            int checked = 0;
            for (const UINode& n : UILayout::Nodes()) {
                const Box b = ScreenBox(n.geometry);
                // Art may overhang a little (a badge on a button's corner); whole widgets may not.
                const float slack = 0.02f * band;
                EXPECT_GE(b.bottom, bar - slack) << n.object->name;
                EXPECT_LE(b.top, bar + band + slack) << n.object->name;
                EXPECT_GE(b.left, -slack) << n.object->name;
                EXPECT_LE(b.right, size.w + slack) << n.object->name;
                ++checked;
            }
            EXPECT_GT(checked, 5);
        }
    }
    Engine::Reset();
}
