/*
 * Draws interface screens off screen and judges them by their pixels, by the bounds of their lit
 * pixels and by what the caches hold. Most tests build a screen from JSON, draw it into a 400 x
 * 200 target and sample points, with y counted upwards from the bottom edge. Where pixels are kept
 * between frames, the reference is the same content drawn with nothing kept, and the two images
 * must be equal bit for bit. The caches outlive a single draw and a scene, so tests that count
 * entries or need a new rendering empty them first.
 */
#include <functional>
#include <random>

#include "platform/engine/Log.h"
#include "platform/render/SoftBlit.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/UIFrameCache.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "tests/UITestSupport.h"

namespace {
// Bright means a channel average above 128. White adds up to 765 and counts; one full channel
// alone, such as pure red at 255, does not.
bool Lit(Pixel p) { return p.r + p.g + p.b > 3 * 128; }

// Bounds of the lit pixels, inclusive. They start inside out so that the first pixel found sets
// all four; with a count of 0 they mean nothing, so check the count before trusting them.
struct Ink {
    int count = 0, top = -1, bottom = 1 << 30, left = 1 << 30, right = -1;
};
// Scans x0 to x1 - 1 and y0 to y1 - 1. As y grows upwards, top is the largest lit y and bottom the
// smallest.
Ink InkIn(const UIShot& o, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Lit(o.At(x, y))) {
                ++ink.count;
                ink.top = std::max(ink.top, y);
                ink.bottom = std::min(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// A 400 x 200 screen whose canvas matches it 1:1.
struct UIDrawing : UIFixture {
    UIShot out{400, 200};
    GameObject* Screen(const std::string& children) {
        return Build(R"([{"name": "C", "components": [{"type": "Canvas", "referenceResolution": [400, 200]}], "children": )" +
                     children + "}]");
    }
    // `children` alone on the screen, over an empty text cache.
    GameObject* Fresh(const std::string& children) {
        // The render target outlives the reset, so text kept for its renderer has to be released
        // by hand. SetUp then runs again to restore what the reset threw away. Object pointers
        // from an earlier screen must not be used after this.
        UITextCache::ReleaseTextures(out.target->native());
        Engine::Reset();
        SetUp();
        return Screen(children);
    }
};

// A JSON list of `count` objects named prefix0, prefix1, ..., each a rectangle of `size`
// holding a label with the fields `fields(i)`.
std::string Labels(const std::string& prefix, int count, const char* size, const std::function<std::string(int)>& fields) {
    // `size` and the result of `fields` go into the JSON as they are, so they must be valid there,
    // without a comma at either end. The string ends in "]", which lets a caller drop that one
    // character and append further objects.
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + R"({"name": ")" + prefix + std::to_string(i) +
                R"(", "components": [{"type": "UIRect", "size": )" + size + R"(}, {"type": "UIText", )" + fields(i) + "}]}";
    return list + "]";
}
}  // namespace

TEST_F(UIDrawing, ImageColourTintAndDrawingOrder) {
    ASSERT_TRUE(out.ok());
    Screen(R"([
        {"name": "Red", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]},
                                       {"type": "UIImage", "color": [1, 0, 0]}]},
        {"name": "Blue", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [50, 0], "size": [100, 100]},
                                        {"type": "UIImage", "color": [0, 0, 1]}]},
        {"name": "HalfGreen", "components": [{"type": "UIRect", "anchor": "top-right", "size": [100, 100]},
                                             {"type": "UIImage", "color": "#00FF00", "alpha": 0.5}]},
        {"name": "Hidden", "active": false, "components": [{"type": "UIRect", "anchor": "stretch"}, {"type": "UIImage"}]}])");
    out.Draw();
    // Red covers x 0 to 100 and blue 50 to 150, so x = 75 lies in both. The point (250, 20) is
    // covered by the hidden stretched image alone, which would be white there if it were drawn.
    const Pixel red = out.At(25, 50), overlap = out.At(75, 50), blue = out.At(125, 50), outside = out.At(250, 20);
    EXPECT_GT(red.r, 250);
    EXPECT_LT(red.b, 5);
    EXPECT_GT(overlap.b, 250) << "the later sibling draws on top";
    EXPECT_LT(overlap.r, 5);
    EXPECT_GT(blue.b, 250);
    EXPECT_LT(outside.r + outside.g + outside.b, 5) << "a hidden object draws nothing";
    const Pixel green = out.At(350, 150);
    EXPECT_NEAR(green.g, 128, 3) << "alpha 0.5 over black";
}

TEST_F(UIDrawing, HigherSortOrderCanvasDrawsOnTopWhateverItsAge) {
    // "Top" is created first, so drawing by age or list order would leave the red canvas in front.
    // Only the sort order can put blue there.
    Build(R"([{"name": "Top", "components": [{"type": "Canvas", "referenceResolution": [400, 200], "sortOrder": 5}, {"type": "UIImage", "color": [0, 0, 1]}]},
              {"name": "Bottom", "components": [{"type": "Canvas", "referenceResolution": [400, 200]}, {"type": "UIImage", "color": [1, 0, 0]}]}])");
    out.Draw();
    EXPECT_GT(out.At(200, 100).b, 250);
}

namespace {
// One way of filling an image: `fields` is pasted into the UIImage's JSON, and `lit` says which
// quadrant centres must then be bright.
struct FillCase {
    const char* what;
    const char* fields;
    bool lit[4];  // quadrants: bottom-left, top-left, top-right, bottom-right
};
// GoogleTest finds this by argument type and prints the description for a parameter instead of its
// raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }
class UIFillTable : public UIDrawing, public ::testing::WithParamInterface<FillCase> {};

// The quadrants are listed clockwise from the bottom, so a clockwise radial fill from the bottom
// lights them in array order. From the top, 75% clockwise passes top-right, bottom-right and
// bottom-left, leaving just top-left dark. Cases without an origin start at the bottom, or at the
// left for a horizontal fill.
const FillCase kFills[] = {
    {"radial 25% from the bottom, clockwise: the right quadrants stay empty",
     R"("fillMethod": "Radial360", "fillAmount": 0.25)", {true, false, false, false}},
    {"radial 50% from the bottom, clockwise", R"("fillMethod": "Radial360", "fillAmount": 0.5)", {true, true, false, false}},
    {"radial 25% from the top, counter-clockwise",
     R"("fillMethod": "Radial360", "fillOrigin": "Top", "fillClockwise": false, "fillAmount": 0.25)", {false, true, false, false}},
    {"radial 75% from the top, clockwise",
     R"("fillMethod": "Radial360", "fillOrigin": "Top", "fillAmount": 0.75)", {true, false, true, true}},
    {"radial 0% draws nothing", R"("fillMethod": "Radial360", "fillAmount": 0)", {false, false, false, false}},
    {"horizontal 50% from the left", R"("fillMethod": "Horizontal", "fillAmount": 0.5)", {true, true, false, false}},
    {"horizontal 50% from the right", R"("fillMethod": "Horizontal", "fillOrigin": "Right", "fillAmount": 0.5)", {false, false, true, true}},
    {"vertical 50% from the bottom", R"("fillMethod": "Vertical", "fillAmount": 0.5)", {true, false, false, true}},
};

TEST_P(UIFillTable, FilledQuadrants) {
    const FillCase& c = GetParam();
    Screen(std::string(R"([{"name": "Ring", "components": [{"type": "UIRect", "size": [160, 160]}, {"type": "UIImage", )") +
           c.fields + "}]}]");
    out.Draw();
    // Quadrant centres of the 160 x 160 box around (200, 100).
    const int at[4][2] = {{160, 60}, {160, 140}, {240, 140}, {240, 60}};
    // The points in `at` must stay in the same order as the flags in `lit`.
    for (int q = 0; q < 4; ++q) EXPECT_EQ(Lit(out.At(at[q][0], at[q][1])), c.lit[q]) << c.what << ", quadrant " << q;
}
INSTANTIATE_TEST_SUITE_P(Cases, UIFillTable, ::testing::ValuesIn(kFills));
}  // namespace

TEST_F(UIDrawing, LabelDrawsInsideItsRectangle) {
    GameObject* root = Screen(R"([{"name": "Label", "components": [
        {"type": "UIRect", "anchor": "top-left", "anchoredPosition": [10, -10], "size": [200, 60]},
        {"type": "UIText", "text": "Score 1,234m", "fontSize": 30, "align": "Left"}]}])");
    out.Draw();
    // The label's top is 10 below the screen's 200 and it is 60 high, so it spans y 130 to 190,
    // and x 10 to 210.
    const Ink inside = InkIn(out, 10, 130, 210, 190);
    EXPECT_GT(inside.count, 100);
    EXPECT_LE(inside.left, 14) << "left aligned";
    // The two areas below and to the right of the label, each kept 5 pixels away from its edge.
    EXPECT_EQ(InkIn(out, 0, 0, 400, 125).count + InkIn(out, 215, 0, 400, 200).count, 0);

    // Unchanged text is not rendered again; a changed one is.
    const size_t cached = UITextCache::Size();
    out.Draw();
    EXPECT_EQ(UITextCache::Size(), cached);
    // One changed digit makes a new entry; the old text's entry stays, so the count grows by one.
    root->FindChild("Label")->GetComponent<UIText>()->SetText("Score 1,235m");
    out.Draw();
    EXPECT_EQ(UITextCache::Size(), cached + 1);
}

// Rendered text is kept by what decides its pixels: a label drawn once and then changed
// in any one of them must show what it shows drawn afresh (a language switch changes
// the text and the font file).
TEST_F(UIDrawing, ALabelChangedInAnyWayThatShowsNeverKeepsItsOldPixels) {
    // Each change is applied twice, to a label already drawn and to a new one, so it must set a
    // fixed value or give the same result from the same start. The lambdas capture nothing, which
    // is what lets them convert to plain function pointers.
    const struct {
        const char* what;
        void (*change)(GameObject&);
    } cases[] = {
        {"text", [](GameObject& g) { g.GetComponent<UIText>()->SetText("Bananas 26.98% of them, so far"); }},
        {"font file", [](GameObject& g) { g.GetComponent<UIText>()->SetFont("Fonts/DejaVuSans.ttf"); }},
        {"size", [](GameObject& g) { g.GetComponent<UIText>()->fontSize = 29; }},
        {"outline", [](GameObject& g) { g.GetComponent<UIText>()->outlineWidth = 3; }},
        {"wrapping width", [](GameObject& g) { g.GetComponent<UIRect>()->sizeDelta.x = 150; }},
        {"no wrapping", [](GameObject& g) { g.GetComponent<UIText>()->wrap = false; }},
        {"alignment", [](GameObject& g) { g.GetComponent<UIText>()->align = TextAlign::Right; }},
        {"line spacing", [](GameObject& g) { g.GetComponent<UIText>()->lineSpacing = 1.3f; }},
    };
    const char* label = R"([{"name": "L", "components": [{"type": "UIRect", "size": [220, 180]},
        {"type": "UIText", "text": "Bananas 26.99% of them, so far", "font": "Fonts/DejaVuSans-Bold.ttf",
         "fontSize": 30, "outlineWidth": 2, "outlineColor": "#FF0000", "align": "Left"}]}])";
    auto fresh = [&] { return Fresh(label)->FindChild("L"); };
    fresh();
    out.Draw();
    const std::vector<uint32_t> unchanged = out.image.argb;
    for (const auto& c : cases) {
        // Drawing before the change puts the old pixels into the cache. A property left out of the
        // cache's key would then bring them back in the second draw.
        GameObject* g = fresh();
        out.Draw();
        c.change(*g);
        out.Draw();
        const std::vector<uint32_t> changed = out.image.argb;

        // The reference is changed before its first draw, with an empty cache, so it has no old
        // pixels to pick up.
        c.change(*fresh());
        out.Draw();
        // Guards the next check: if the change made no visible difference, old pixels would equal
        // new ones and the comparison would prove nothing.
        EXPECT_TRUE(out.image.argb != unchanged) << c.what << " changes nothing the test can see";
        EXPECT_TRUE(changed == out.image.argb) << c.what;
    }
}

// A counter's values come back (a run's percentage cycles through its decimals): each is
// rendered once while the cache holds it, the cache stays within its budget however many
// values pass, and what one frame draws is kept even beyond the budget.
TEST_F(UIDrawing, ACounterRendersEachValueOnceAndTheCacheStaysWithinItsBudget) {
    // Starts from an empty cache, so the sizes below count this label's values and nothing else.
    GameObject* root = Fresh(R"([{"name": "N", "components": [{"type": "UIRect", "size": [400, 200]},
        {"type": "UIText", "text": ".00", "fontSize": 30, "outlineWidth": 1}]}])");
    auto* counter = root->FindChild("N")->GetComponent<UIText>();
    auto show = [&](int value) {
        // Always two digits for 0 to 99, so 7 shows as ".07" and the hundred values are a hundred
        // different texts.
        counter->SetText("." + std::to_string(value / 10) + std::to_string(value % 10));
        out.Draw();
    };
    show(0);
    const std::vector<uint32_t> first = out.image.argb;
    // Value 0 is shown a second time here and adds no entry, which makes 100 and not 101.
    for (int v = 0; v < 100; ++v) show(v);
    EXPECT_EQ(UITextCache::Size(), 100u);
    // Steps of 7 revisit 15 values, 0 to 98, in each round.
    for (int round = 0; round < 3; ++round)
        for (int v = 0; v < 100; v += 7) show(v);
    EXPECT_EQ(UITextCache::Size(), 100u) << "values shown again were kept, not made again";

    counter->fontSize = 150;  // ~50 KB a value: the budget holds about forty
    // Entries made at size 30 cannot serve size 150, so all hundred values are rendered anew and
    // together exceed the budget. Fewer than 100 entries left means that older ones were dropped.
    for (int v = 0; v < 100; ++v) show(v);
    EXPECT_LT(UITextCache::Size(), 100u);
    // What a frame draws may stay beyond the budget, so the limit is checked after a frame that
    // draws no text.
    counter->SetText("");
    out.Draw();
    EXPECT_LE(UITextCache::Bytes(), UITextCache::kBudgetBytes) << "nothing drawn: all is within the budget";
    counter->fontSize = 30;
    // Back to the text and size of the first picture, which must come out the same whether its
    // entry survived or was rendered again.
    show(0);
    EXPECT_TRUE(out.image.argb == first) << "a value made again after it was dropped";

    // Twelve large labels in one frame, more than the budget: all stay while they are drawn,
    // and a counter drawn over them still keeps its values.
    std::string big = Labels("B", 12, "[400, 200]", [](int i) {
        return R"("text": "Big )" + std::to_string(i) + R"(", "fontSize": 150, "outlineWidth": 3, "wrap": false)";
    });
    // Drops the closing bracket so that the counter can join the list; the string appended next
    // closes it again. The counter comes last and is therefore drawn over the big labels.
    big.pop_back();
    root = Fresh(big + R"(, {"name": "N", "components": [{"type": "UIRect", "size": [400, 200]},
        {"type": "UIText", "text": ".00", "fontSize": 30, "outlineWidth": 1}]}])");
    counter = root->FindChild("N")->GetComponent<UIText>();
    show(0);
    const size_t drawn = UITextCache::Size();
    // Without this the test would show nothing about the case beyond the budget.
    ASSERT_GT(UITextCache::Bytes(), UITextCache::kBudgetBytes);
    // Twelve labels and the counter's first value.
    EXPECT_EQ(drawn, 13u);
    // The second round must find all the values of the first. If the big labels alone used up the
    // room, each value would be dropped and made again.
    for (int round = 0; round < 2; ++round)
        for (int v = 0; v < 100; ++v) show(v);
    // ".00" is already among the 13, so the counter adds 99 and the total is 112.
    EXPECT_EQ(UITextCache::Size(), drawn + 99) << "every label and every value of the counter";
}

// Only a few font faces stay open, each set to one size and outline; others are set anew
// or closed. A label drawn after many other sizes, outlines, fonts and a best-fit search
// (which tries sizes in one face) shows the same pixels as before them.
TEST_F(UIDrawing, ALabelDrawsTheSameAfterItsFontFaceServedOtherSizes) {
    const char* label = R"([{"name": "L", "components": [{"type": "UIRect", "size": [400, 200]},
        {"type": "UIText", "text": "x123 m", "font": "Fonts/DejaVuSans-Bold.ttf", "fontSize": 40, "outlineWidth": 3,
         "outlineColor": "#FF0000"}]}])";
    Fresh(label);
    out.Draw();
    const std::vector<uint32_t> first = out.image.argb;

    // The largest size at which the fitted text fits, found by trying each before the crowd.
    const std::string fitted = R"("text": "x123 m", "font": "Fonts/DejaVuSans-Bold.ttf", "wrap": false, "fontSize": )";
    // Labels P0 to P50 show the same text at sizes 10 to 60, one size each and without best fit,
    // to measure directly which sizes fit a 90 x 30 box.
    GameObject* tries = Fresh(Labels("P", 51, "[90, 30]", [&](int i) { return fitted + std::to_string(10 + i); }));
    out.Draw();
    int largest = 0;
    // Sizes rise with i, so the last one that fits is the largest. If none fits, the result stays
    // 0.
    for (int i = 0; i <= 50; ++i) {
        const Vector2 block = tries->FindChild("P" + std::to_string(i))->GetComponent<UIText>()->ShownBlock();
        if (block.x <= 90 && block.y <= 30) largest = 10 + i;
    }
    // Ten labels at sizes 20 to 38 with outlines 0 to 3 in turn. Those with i divisible by 3 use
    // the regular face and the rest the bold one, so the first label's face is asked for many
    // other settings.
    std::string crowd = Labels("O", 10, "[400, 200]", [](int i) {
        return std::string(R"("text": "x123 m", "font": ")") +
               (i % 3 ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf") + R"(", "fontSize": )" +
               std::to_string(20 + 2 * i) + R"(, "outlineWidth": )" + std::to_string(i % 4);
    });
    crowd.pop_back();
    // `fitted` ends just before the font size, so the best-fit label starts from 60, the largest
    // size tried above, and must settle on the same answer.
    crowd += R"(, {"name": "Fit", "components": [{"type": "UIRect", "size": [90, 30]}, {"type": "UIText", )" + fitted +
             R"(60, "bestFit": true}]}])";
    GameObject* root = Fresh(crowd);
    out.Draw();
    EXPECT_EQ(root->FindChild("Fit")->GetComponent<UIText>()->ShownFontSize(), largest);

    // Emptying the text cache matters here: with the first rendering still kept, the comparison
    // would not touch the font face at all.
    Fresh(label);
    out.Draw();
    EXPECT_TRUE(out.image.argb == first);
}

TEST_F(UIDrawing, VietnameseGlyphsHaveTheirMarks) {
    // The same letter bare, with marks above (ế) and above and below (ệ): a font
    // without the glyphs would draw the same box for both.
    Screen(R"([
        {"name": "A", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [100, 0]}, {"type": "UIText", "text": "e", "fontSize": 60}]},
        {"name": "B", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "anchoredPosition": [100, 0], "size": [100, 0]}, {"type": "UIText", "text": "ế", "fontSize": 60}]},
        {"name": "C", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "anchoredPosition": [200, 0], "size": [100, 0]}, {"type": "UIText", "text": "ệ", "fontSize": 60}]},
        {"name": "D", "components": [{"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "anchoredPosition": [300, 0], "size": [100, 0]}, {"type": "UIText", "text": "Tiếng Việt", "fontSize": 16}]}])");
    out.Draw();
    // Each letter has its own column 100 pixels wide, with the same size and alignment, so their
    // bounds can be compared directly.
    const Ink e = InkIn(out, 0, 0, 100, 200), above = InkIn(out, 100, 0, 200, 200), below = InkIn(out, 200, 0, 300, 200);
    ASSERT_GT(e.count, 0);
    // Marks above raise the top and leave the bottom alone; the dot below in the third letter also
    // lowers the bottom. Each must differ by more than 5 pixels, so edge smoothing cannot pass for
    // a mark.
    EXPECT_GT(above.top, e.top + 5);
    EXPECT_NEAR(above.bottom, e.bottom, 2);
    EXPECT_LT(below.bottom, e.bottom - 5);
    EXPECT_GT(below.top, e.top + 5);
    EXPECT_GT(InkIn(out, 300, 0, 400, 200).count, 50);
}

TEST_F(UIDrawing, LongTextWrapsAndBestFitShrinks) {
    GameObject* root = Screen(R"([
        {"name": "Wrapped", "components": [{"type": "UIRect", "anchor": "left-stretch", "size": [120, 0]},
            {"type": "UIText", "text": "a few words that cannot fit on one line", "fontSize": 20}]},
        {"name": "Fit", "components": [{"type": "UIRect", "anchor": "right", "size": [120, 40]},
            {"type": "UIText", "text": "A RATHER LONG TITLE", "fontSize": 40, "bestFit": true, "wrap": false}]}])");
    out.Draw();
    // Scans 10 pixels beyond the 120-wide box, so that text running over its right edge is caught.
    const Ink wrapped = InkIn(out, 0, 0, 130, 200);
    EXPECT_LE(wrapped.right, 121);
    EXPECT_GT(wrapped.top - wrapped.bottom, 60) << "several lines";
    auto* fit = root->FindChild("Fit")->GetComponent<UIText>();
    // Best fit starts from 40 and must come down a long way for the title to fit 120 pixels on one
    // line.
    EXPECT_LT(fit->ShownFontSize(), 20);
    EXPECT_GE(fit->ShownFontSize(), 10);
    const Ink fitted = InkIn(out, 200, 0, 400, 200);
    // The box is 120 wide against the right edge at 400, so it starts at 280.
    EXPECT_GE(fitted.left, 280);
    EXPECT_LE(fitted.right, 400);
}

TEST_F(UIDrawing, SpritesTakeTheirNativeSizeAndAMissingOneShowsAndIsReportedOnce) {
    TextureCache::Clear();  // "once" counts from a cache that has not met the sprite yet
    LogCapture log;
    GameObject* root = Screen(R"([
        {"name": "Knob", "components": [{"type": "UIRect", "anchor": "left", "pivot": [0, 0.5]}, {"type": "UIImage", "sprite": "Sprites/UI/knob.svg", "nativeSize": true}]},
        {"name": "Gone", "components": [{"type": "UIRect", "anchor": "right", "pivot": [1, 0.5]}, {"type": "UIImage", "sprite": "Sprites/UI/gone.svg"}]}])");
    // Counts the error lines so far that name the missing sprite; the log is read again at each
    // call.
    auto said = [&] {
        return std::count_if(log.Errors().begin(), log.Errors().end(),
                             [](const std::string& l) { return l.find("gone.svg") != std::string::npos; });
    };
    // Nothing has been drawn yet, so this one report comes from building the screen.
    EXPECT_EQ(said(), 1) << "the screen check";
    out.Draw();
    // How many lines the first draw adds is left open; what matters is that the second adds none.
    const auto afterFirst = said();
    EXPECT_GT(afterFirst, 1) << "the texture cache";
    out.Draw();
    EXPECT_EQ(said(), afterFirst) << "never again";
    // The JSON gives no size, so 64 x 64 has to come from the sprite itself.
    EXPECT_EQ(root->FindChild("Knob")->GetComponent<UIRect>()->size(), (Vector2{64, 64}));
    // The knob touches the left edge and is centred on y = 100, so (32, 100) is its middle.
    const Pixel knob = out.At(32, 100);
    EXPECT_GT(knob.r, 200) << "the yellow knob";
    EXPECT_LT(knob.b, 120);
    const Pixel gone = out.At(350, 100);
    EXPECT_TRUE(gone.r > 200 && gone.g < 60 && gone.b > 200) << "a magenta placeholder, so it is seen";
}

TEST_F(UIDrawing, TheRendererDrawsTheInterfaceOverTheWorld) {
    Screen(R"([{"name": "Bar", "components": [{"type": "UIRect", "anchor": "top-stretch", "size": [0, 40]}, {"type": "UIImage", "color": [0, 1, 0]}]}])");
    LogCapture quiet;  // no camera in this scene
    // Goes through the renderer's own entry point instead of the fixture's Draw, to show that a
    // normal frame includes the interface.
    Renderer::Render(*out.target);
    // The shot samples its own image, so the target is copied there first. The bar fills the top
    // 40 rows, y 160 to 200: the first point is inside it, the second well below.
    out.target->ReadPixels(out.image);
    EXPECT_GT(out.At(200, 190).g, 250);
    EXPECT_LT(out.At(200, 100).g, 5);
}

namespace {
// A kept copy without a texture, which reports its end by raising the counter it points to. A
// newly made one has a null pointer and counts nothing until the test sets it, so null also tells
// a new copy from one found again.
struct FakeCopy {
    unsigned long long lastUsed = 0;
    int* destroyed = nullptr;
    void Destroy() {
        if (destroyed) ++*destroyed;
    }
};
}  // namespace

// A popup growing in: its picture parts are scaled to a new size every frame. Only the
// size drawn last stays (two widgets drawing a part at two sizes keep both); a part not
// being drawn keeps its copy the full time.
TEST(UIFrameCacheTest, APartScaledToNewSizesKeepsTheLastAndOthersStayTheirTime) {
    // The keep time is 120 frames.
    UIFrameCache<FakeCopy> cache(120);
    // Not a real renderer, so nothing may pass it to SDL. That works because FakeCopy holds no
    // texture and its Destroy only counts.
    auto* renderer = reinterpret_cast<SDL_Renderer*>(0x1);
    int destroyed = 0;
    cache.Use(renderer, "button>40x20", "button").destroyed = &destroyed;  // drawn once, then not
    cache.EndFrame();
    for (int size = 100; size < 130; ++size) {
        cache.Use(renderer, "panel>" + std::to_string(size), "panel").destroyed = &destroyed;
        cache.Use(renderer, "title").destroyed = &destroyed;  // no family: only the frame count applies
        cache.EndFrame();
        // The button, the title and the newest panel. The previous panel size goes at the end of
        // the first frame that draws another size instead.
        EXPECT_EQ(cache.Size(), 3u) << "at size " << size;
    }
    // 30 sizes were drawn, 100 to 129, and 129 is still held.
    EXPECT_EQ(destroyed, 29) << "every panel size but the last";
    for (int i = 0; i < 2; ++i) {
        // Both sizes are used within one frame, so neither replaces the other, although they share
        // a family. With the button and the title that makes four.
        cache.Use(renderer, "panel>129", "panel");
        cache.Use(renderer, "panel>200", "panel").destroyed = &destroyed;
        cache.EndFrame();
    }
    EXPECT_EQ(destroyed, 29) << "both sizes drawn each frame";
    EXPECT_EQ(cache.Size(), 4u);
    // 121 frames without a single use, one more than the keep time. The four copies left bring the
    // count from 29 to 33.
    for (int i = 0; i <= 120; ++i) cache.EndFrame();
    EXPECT_EQ(destroyed, 33) << "nothing drawn for the keep time: all go";

    // Moving between pixels, an icon is 46 and 47 pixels wide in turn: both copies stay while
    // it does; when it rests, the other goes at once. A size two pixels off does not stay.
    int made = 0;
    destroyed = 0;
    auto draw = [&](int w) {
        // The family comes with the drawn width and height here, so that the cache can tell a size
        // one pixel away from one further off.
        FakeCopy& c = cache.Use(renderer, "icon>" + std::to_string(w), "icon", w, 46);
        if (!c.destroyed) ++made;
        c.destroyed = &destroyed;
        cache.EndFrame();
    };
    // Widths 46 and 47 in turn over ten frames, ending on 47. Two copies made in all means that
    // each later frame found its copy again.
    for (int frame = 0; frame < 10; ++frame) draw(46 + frame % 2);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(destroyed, 0);
    // The width stays at 47, so the copy of 46 is no longer part of a back-and-forth and goes long
    // before its 120 frames are up.
    draw(47);
    draw(47);
    EXPECT_EQ(destroyed, 1) << "at rest";
    // From 47 to 49 is a new size and not movement between pixels, so 47 is dropped as 46 was.
    draw(49);
    draw(49);
    EXPECT_EQ(destroyed, 2) << "two pixels away";
}

namespace {
// A picture with clear, opaque and see-through texels, as the game uploads one.
SDL_Texture* PanelPicture(SDL_Renderer* r, int w, int h) {
    // Returns a texture that the caller must destroy; the surface is only needed while the picture
    // is filled in.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // A fixed seed gives the same picture in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 v = rng();
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            // Alpha goes by the distance to the nearest edge: clear for two texels, random for the
            // next three, then patches of 9 x 5 that are opaque or 120. At (10, 10) the patch sum
            // is 1 + 2 = 3, divisible by 3, so alpha is 120; at (20, 10) it is 2 + 2 = 4, so 255.
            const Uint32 alpha = edge < 2 ? 0 : edge < 5 ? (v >> 8) & 255 : (x / 9 + y / 5) % 3 ? 255 : 120;
            // Colours stay random under clear texels too, so linear filtering that mixes them in
            // differently would show. Indexing by width works because rows of 32-bit pixels have
            // no padding.
            static_cast<Uint32*>(s->pixels)[y * w + x] = (v & 0x00FFFFFFu) | alpha << 24;
        }
    SDL_Texture* t = SoftBlit::CreateTexture(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}
}  // namespace

TEST(UISlicedTest, OneCopyOfTheWholeDrawsWhatItsNinePartsDrewAloneAsItMovesGrowsAndFades) {
    auto target = RenderTarget::OpenHeadless(300, 200);
    ASSERT_TRUE(target);
    SDL_Renderer* r = target->native();
    SDL_Texture* picture = PanelPicture(r, 64, 48);
    // Noise behind the panel gives neighbouring pixels different values, so a blend off by a
    // little or a part shifted by one pixel changes the image.
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGB888);
    std::mt19937 rng(3);
    for (int i = 0; i < 300 * 200; ++i) static_cast<Uint32*>(noise->pixels)[i] = rng();
    SDL_Texture* background = SoftBlit::CreateTexture(r, noise);
    SDL_FreeSurface(noise);
    const UIDrawContext ctx{r, 300, 200, true};
    // The borders are 12 of 64 texels wide and 10 of 48 high. v runs from 1 down to 0 while the
    // positions in ys grow, so index j must be read together in both arrays.
    const float us[4] = {0, 12.0f / 64, 1 - 12.0f / 64, 1}, vs[4] = {1, 1 - 10.0f / 48, 10.0f / 48, 0};
    struct Look {
        const char* name;
        Affine2D toScreen;
        Rect rect;
        SDL_Color color;
    };
    // Rectangles are in the widget's own units and pass through `toScreen`. Between them the looks
    // cover stretching, fractional positions, squeezed borders, clipping, tinting with alpha, and
    // the 1:1 size.
    const Look looks[] = {
        {"larger than its picture", {1, 0, 0, 1, 20, 30}, {0, 0, 150, 90}, {255, 255, 255, 255}},
        {"between pixels, scaled", {1.37f, 0, 0, 1.37f, 10.3f, 7.6f}, {-3.2f, 1.1f, 97.7f, 53.9f}, {255, 255, 255, 255}},
        {"smaller than its borders", {1, 0, 0, 1, 100, 100}, {0, 0, 17, 13}, {255, 255, 255, 255}},
        {"partly off the screen", {1, 0, 0, 1, -40, 150}, {0, 0, 120, 80}, {255, 255, 255, 255}},
        {"faded and tinted", {1, 0, 0, 1, 50, 40}, {0, 0, 130, 70}, {200, 120, 255, 170}},
        {"its picture's own size", {1, 0, 0, 1, 60, 60}, {0, 0, 64, 48}, {255, 255, 255, 255}},
    };
    // Works out the four cut lines on each axis. When a rectangle is narrower than both borders
    // together, 24, they shrink in proportion and the middle vanishes: a width of 17 gives fx =
    // 17/24, and both inner lines fall at 8.5. Heights below 20 do the same.
    auto edges = [](Rect rc, float xs[4], float ys[4]) {
        const float fx = 24 > rc.width ? rc.width / 24 : 1, fy = 20 > rc.height ? rc.height / 20 : 1;
        const float x[4] = {rc.x, rc.x + 12 * fx, rc.x + rc.width - 12 * fx, rc.x + rc.width};
        const float y[4] = {rc.y, rc.y + 10 * fy, rc.y + rc.height - 10 * fy, rc.y + rc.height};
        std::copy(x, x + 4, xs);
        std::copy(y, y + 4, ys);
    };
    auto draw = [&](const Look& look, Rect rc, bool whole) {
        // Copying the background without blending overwrites the previous picture completely, so
        // both ways of drawing start from equal pixels.
        SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, background, nullptr, nullptr);
        float xs[4], ys[4];
        edges(rc, xs, ys);
        if (whole) {
            UIDraw::Sliced(ctx, "panel", picture, look.toScreen, xs, ys, us, vs, look.color);
        } else {
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    // Squeezed borders leave a middle part of no size, and rounding could even
                    // make it slightly negative, so such parts are skipped.
                    if (part.width > 0 && part.height > 0)
                        UIDraw::SpriteQuad(ctx, "panel", picture, look.toScreen, part, us[i], vs[j + 1], us[i + 1],
                                           vs[j], UIDraw::kAll, look.color);
                }
        }
        // SDL may hold drawing commands back in a batch; they must reach the target before its
        // pixels are read.
        SDL_RenderFlush(r);
        Image shot;
        target->ReadPixels(shot);
        return shot.argb;
    };
    for (const Look& look : looks) {
        // Drawn the same a few times (the copy is made, then made readable, then kept), then
        // moved and grown a little each frame, as a tween does.
        for (int frame = 0; frame < 8; ++frame) {
            Rect rc = look.rect;
            // At frame 3 the offset is still 0, so frames 0 to 3 are alike and movement begins at
            // frame 4. By frame 7 the panel is 2.4 further right, 4 lower, 5.2 wider and 2.8
            // higher. The fractions make its edges fall differently between pixels from frame to
            // frame.
            if (frame >= 3) rc = {rc.x + (frame - 3) * 0.6f, rc.y - (frame - 3), rc.width + (frame - 3) * 1.3f, rc.height + (frame - 3) * 0.7f};
            const auto parts = draw(look, rc, false);
            const auto whole = draw(look, rc, true);
            EXPECT_TRUE(whole == parts) << look.name << ", frame " << frame;
            // Once per frame, after both drawings: this is what ages the kept copies, and the
            // steps from first copy to kept copy depend on it.
            UIDraw::EndFrame();
        }
    }
    // Kept copies belong to this renderer, so they are released while it still exists, and before
    // the picture they were made from.
    UIDraw::ReleaseTextures(r);
    SDL_DestroyTexture(background);
    SDL_DestroyTexture(picture);
}

TEST_F(UIDrawing, AWidgetThatChangesShowsWhatAFreshDrawShows) {
    // Each change after a few frames (the kept copies made, made readable, their ink found):
    // the frame must be what the same screen drawn with nothing kept shows.
    struct Change {
        const char* name;
        // A std::function and not a plain pointer, because most of the changes capture the `rect`
        // helper or are written as if they did.
        std::function<void(GameObject*)> apply;
        int width = 400, height = 200;  // the screen drawn at afterwards
    };
    auto rect = [](GameObject* root, const char* path) { return root->FindChild(path)->GetComponent<UIRect>(); };
    const Change changes[] = {
        {"moved between pixels", [&](GameObject* r) { rect(r, "Panel")->anchoredPosition += Vector2{3.4f, -2.2f}; }},
        {"grown", [&](GameObject* r) { rect(r, "Panel")->sizeDelta += Vector2{21, 9}; }},
        {"scaled as a tween scales", [&](GameObject* r) { r->FindChild("Button")->transform().SetLocalScale({0.83f, 0.83f}); }},
        {"hidden", [&](GameObject* r) { r->FindChild("Button")->SetActive(false); }},
        {"faded", [&](GameObject* r) { r->FindChild("Panel")->GetComponent<UIImage>()->color.a = 0.6f; }},
        {"filled further", [&](GameObject* r) { r->FindChild("Bar")->GetComponent<UIImage>()->SetFillAmount(0.71f); }},
        {"another picture", [&](GameObject* r) { r->FindChild("Button")->GetComponent<UIImage>()->SetSprite("Sprites/UI/button_round_orange.svg"); }},
        {"on a smaller screen", [](GameObject*) {}, 330, 170},
    };
    // A sliced panel, a whole sprite, a partly filled bar and a text, overlapping in places, so
    // that a change to one widget is also seen through or beside the others.
    const std::string screen = R"([
        {"name": "Panel", "components": [{"type": "UIRect", "size": [260, 120]}, {"type": "UIImage", "sprite": "Sprites/UI/panel.svg", "slice": 40}]},
        {"name": "Button", "components": [{"type": "UIRect", "anchor": "top-left", "pivot": [0, 1], "size": [93, 94]}, {"type": "UIImage", "sprite": "Sprites/UI/button_round.svg"}]},
        {"name": "Bar", "components": [{"type": "UIRect", "anchor": "bottom", "pivot": [0.5, 0], "size": [300, 27]}, {"type": "UIImage", "sprite": "Sprites/UI/bar_fill.svg", "fillMethod": "Horizontal", "fillAmount": 0.4}]},
        {"name": "Label", "components": [{"type": "UIRect", "size": [200, 40]}, {"type": "UIText", "text": "26.99%", "fontSize": 30}]}])";
    for (const Change& c : changes) {
        // The change made by the previous case lives in its objects, so each case starts from a
        // newly built screen.
        Engine::Reset();
        SetUp();
        GameObject* root = Screen(screen);
        SDL_Renderer* r = out.target->native();
        auto draw = [&](int w, int h) {
            // Clears at 400 x 200 even when the interface is drawn at 330 x 170, so nothing of the
            // earlier frames is left around it. The colour is not black, which lets faded edges
            // and see-through parts show.
            RenderContext(r, 400, 200, {}).Clear(Color{0.2f, 0.5f, 0.3f, 1});
            UI::Draw(r, w, h);
            out.target->ReadPixels(out.image);
            return out.image.argb;
        };
        for (int frame = 0; frame < 3; ++frame) draw(400, 200);
        c.apply(root);
        // Drawn with the copies from before the change still held: one that no longer fits would
        // show in this image.
        const auto changed = draw(c.width, c.height);
        // Only the kept copies go; the objects stay as they are. The next draw has to make
        // everything again from the same state, which gives the image to compare with.
        UI::ReleaseTextures(r);
        EXPECT_TRUE(draw(c.width, c.height) == changed) << c.name;
    }
}
