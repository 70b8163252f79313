/*
 * Checks where UIRect widgets land on screen for given anchors, pivots, sizes, canvas scaling and
 * parent transforms. The table test sets the screen size, splices each case's fields into a small
 * canvas and compares the widget's bounds in pixels. Two further tests cover nested scaled rects
 * and the canvas scale formula by itself.
 */
#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/engine/Log.h"
#include "tests/UITestSupport.h"

namespace {
struct LayoutCase {
    const char* what;
    int screenW, screenH;
    float match;
    // Pasted into the JSON right after the type and a comma, so it must hold at least one field
    // and no trailing comma.
    const char* rect;  // the widget's UIRect fields
    Rect expect;       // screen pixels, y up
};

// googletest finds this by argument-dependent lookup, so it has to stay in LayoutCase's namespace.
// Failures then show the description instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class UILayoutTable : public UIFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Cases without an anchor are centred, and named anchors move the pivot along. Top-right on 2520 x
// 1080: x = 2520 - 20 - 100 = 2400, y = 1080 - 20 - 50 = 1010. Matching width scales by 2520 /
// 1920 = 1.3125, so 192 becomes 252 and x = (2520 - 252) / 2 = 1134. On a stretched axis size is
// added to the anchored span: -40 leaves a margin of 20 on each side.
const LayoutCase kCases[] = {
    {"top-left corner on 16:9", 1920, 1080, 1,
     R"("anchor": "top-left", "anchoredPosition": [20, -20], "size": [100, 50])", {20, 1010, 100, 50}},
    {"top-left corner on 21:9 stays in the corner", 2520, 1080, 1,
     R"("anchor": "top-left", "anchoredPosition": [20, -20], "size": [100, 50])", {20, 1010, 100, 50}},
    {"top-right corner on 21:9 follows the wider screen", 2520, 1080, 1,
     R"("anchor": "top-right", "anchoredPosition": [-20, -20], "size": [100, 50])", {2400, 1010, 100, 50}},
    {"centre on 21:9", 2520, 1080, 1, R"("size": [200, 100])", {1160, 490, 200, 100}},
    {"stretch with margins on 21:9", 2520, 1080, 1, R"("anchor": "stretch", "size": [-40, -40])",
     {20, 20, 2480, 1040}},
    {"top bar stretched across 21:9", 2520, 1080, 1, R"("anchor": "top-stretch", "size": [0, 120])",
     {0, 960, 2520, 120}},
    {"half-size screen scales everything by 0.5", 960, 540, 1,
     R"("anchor": "bottom-right", "anchoredPosition": [-40, 40], "size": [200, 100])", {840, 20, 100, 50}},
    {"matching width on 21:9 scales by 2520/1920", 2520, 1080, 0, R"("size": [192, 108])",
     {1134, 469.125f, 252, 141.75f}},
    {"anchors spanning the middle third", 1920, 1080, 1,
     R"("anchorMin": [0.333333, 0], "anchorMax": [0.666667, 1], "size": [0, -100])", {640, 50, 640, 980}},
    {"pivot at the bottom-left of a centred box", 1920, 1080, 1,
     R"("pivot": [0, 0], "size": [100, 100])", {960, 540, 100, 100}},
};

TEST_P(UILayoutTable, WidgetLandsWhereItsAnchorsSay) {
    const LayoutCase& c = GetParam();
    Screen::Set(c.screenW, c.screenH);
    GameObject* root = Build(std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": )") +
                             std::to_string(c.match) + R"(}], "children": [{"name": "W", "components": [{"type": "UIRect", )" +
                             c.rect + "}]}]}]");
    ASSERT_NE(root, nullptr);
    const Rect r = Bounds(root->FindChild("W"));
    // Half a pixel of slack absorbs rounded anchors such as 0.333333, which gives 639.999 instead
    // of 640.
    EXPECT_NEAR(r.x, c.expect.x, 0.5f) << c.what;
    EXPECT_NEAR(r.y, c.expect.y, 0.5f) << c.what;
    EXPECT_NEAR(r.width, c.expect.width, 0.5f) << c.what;
    EXPECT_NEAR(r.height, c.expect.height, 0.5f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, UILayoutTable, ::testing::ValuesIn(kCases));
}  // namespace

TEST_F(UIFixture, NestedRectsAndTransformsComposeAroundThePivot) {
    GameObject* root = Build(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "scale": [0.5, 0.5], "components": [{"type": "UIRect", "size": [800, 400]}], "children": [
            {"name": "Close", "components": [{"type": "UIRect", "anchor": "top-right", "size": [100, 100]}]},
            {"name": "Shifted", "position": [100, 0], "components": [{"type": "UIRect", "size": [100, 100]}]}]}]}])");
    ASSERT_NE(root, nullptr);
    // The panel is 400 x 200 around the centre; its corner button shrinks with it.
    const Rect panel = Bounds(root->FindChild("Panel"));
    EXPECT_NEAR(panel.x, 760, 0.01f);
    EXPECT_NEAR(panel.width, 400, 0.01f);
    const Rect close = Bounds(root->FindChild("Panel/Close"));
    EXPECT_NEAR(close.x + close.width, 1160, 0.01f);
    EXPECT_NEAR(close.y + close.height, 640, 0.01f);
    EXPECT_NEAR(close.width, 50, 0.01f);
    // A Transform offset moves it from its laid-out place (what "move" animations drive).
    const Rect shifted = Bounds(root->FindChild("Panel/Shifted"));
    // Centre 960, minus half the scaled width (25), plus the offset of 100 halved by the panel's
    // scale.
    EXPECT_NEAR(shifted.x, 960 - 25 + 50, 0.01f);
}

TEST_F(UIFixture, CanvasScaleBlendsWidthAndHeightInLogSpace) {
    Canvas c;
    c.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c.ScaleFor(3840, 2160), 2.0f, 1e-5f);
    // Width asks for 3840 / 1920 = 2 and height for 1. Halfway in log space is sqrt(2 * 1), about
    // 1.414, where a plain average would give 1.5.
    EXPECT_NEAR(c.ScaleFor(3840, 1080), std::sqrt(2.0f), 1e-5f);
    c.matchWidthOrHeight = 1;
    EXPECT_NEAR(c.ScaleFor(2520, 1080), 1.0f, 1e-5f);
    EXPECT_NEAR(c.ScaleFor(0, 0), 1.0f, 1e-5f) << "no screen yet: no scaling, no division by zero";
}
