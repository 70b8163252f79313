/*
 * Checks that UI screens load from JSON, that faults in them are reported usefully, and that the
 * demo screen works from loading to closing. Most tests feed UI::LoadScreenText a small document
 * with a made-up file name, then look at the returned root and at the lines LogCapture collected.
 * Text that can't be parsed or lacks its object list yields null, while faults inside a readable
 * screen are logged and the rest is still built. A LogCapture has to exist before the call whose
 * messages it should hold.
 */
#include "platform/engine/Log.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "tests/UITestSupport.h"
#include "ui/UIButton.h"

namespace {
// Counts lines that contain both a and b, not occurrences, so a line that repeats a word still
// counts once.
size_t CountContaining(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}
// Looks at errors only; warnings have to be passed to the other overload as lines.
size_t CountContaining(const LogCapture& log, const std::string& a, const std::string& b = "") {
    return CountContaining(log.Errors(), a, b);
}
}  // namespace

TEST_F(UIFixture, UnreadableScreensAreReportedWithTheirFile) {
    LogCapture log;
    // The second argument only labels messages here, as the text is passed in directly. Each load
    // in this test uses its own name, which keeps the counts apart within one shared log.
    EXPECT_EQ(UI::LoadScreenText("{\"objects\": [", "UI/broken.json"), nullptr);
    EXPECT_EQ(CountContaining(log, "UI/broken.json", "not valid JSON"), 1u);
    EXPECT_EQ(UI::LoadScreenText("[1, 2]", "UI/list.json"), nullptr);
    EXPECT_EQ(CountContaining(log, "UI/list.json", "\"objects\""), 1u);
    EXPECT_EQ(UI::LoadScreen("UI/no-such-screen.json"), nullptr);
    EXPECT_EQ(CountContaining(log, "UI/no-such-screen.json"), 1u);
}

TEST_F(UIFixture, MalformedScreenReportsEachProblemOnceAndBuildsTheRest) {
    LogCapture log;
    GameObject* root = UI::LoadScreenText(R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "componets": [], "components": [{"type": "UIRect", "anchor": "top-middle"}, {"type": "UIImgae"}]},
        {"name": "Timer", "components": [{"type": "UIRect"},
            {"type": "UIImage", "sprite": "Sprites/UI/nothing.svg", "fillMethod": "Radiall", "fillAmount": "full"}]},
        {"name": "Volume", "components": [{"type": "UIRect"}, {"type": "UISlider", "handle": "Handle"}]},
        {"name": "Popup", "components": [{"type": "UIRect"}, {"type": "UIAnimation", "animations": {
            "Open": [{"property": "size", "to": 1}, {"property": "scale", "to": 1, "ease": "OutWobble"},
                     {"target": "Panel", "property": "alpha", "to": 1, "duration": 0.2}]}}]},
        {"name": "Label", "components": [{"type": "UIRect"}, {"type": "UIText", "text": "ok", "align": 3}]},
        7]}]})", "UI/hud.json");
    ASSERT_NE(root, nullptr);
    // The closing quote in each path matters: 'HUD' must not also match 'HUD/Coins'. The stray 7
    // has no name of its own, so it is reported against its parent.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"'HUD/Coins'", "\"top-middle\""},
        {"'HUD/Coins'", "unknown component type 'UIImgae'"},
        {"'HUD/Timer'", "Sprites/UI/nothing.svg"},
        {"'HUD/Timer'", "\"Radiall\""},
        {"'HUD/Timer'", "fillAmount"},
        {"'HUD/Volume'", "no child 'Handle'"},
        {"'HUD/Popup'", "property 'size'"},
        {"'HUD/Popup'", "OutWobble"},
        {"'HUD/Popup'", "no child 'Panel'"},
        {"'HUD/Label'", "'align'"},
        {"'HUD'", "not an object"},
    };
    for (const auto& [path, what] : expected) EXPECT_EQ(CountContaining(log, path, what), 1u) << path << " " << what;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    for (const auto& line : log.Errors()) EXPECT_EQ(line.rfind("UI/hud.json: ", 0), 0u) << line;
    // The loop above would miss an error that is not in the list; comparing totals catches it.
    EXPECT_EQ(log.Errors().size(), expected.size()) << "nothing reported twice";
    // A misspelt key loses nothing the screen had: a warning.
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(CountContaining(log.Warnings(), "UI/hud.json: 'HUD/Coins'", "unknown key 'componets'"), 1u);

    // Everything valid still stands, with defaults where a field was wrong.
    ASSERT_NE(root->FindChild("Coins"), nullptr);
    auto* timer = root->FindChild("Timer")->GetComponent<UIImage>();
    ASSERT_NE(timer, nullptr);
    // The misspelt method and the text given as an amount leave these two fields at their defaults
    // without costing the object its UIImage.
    EXPECT_EQ(timer->fillMethod, FillMethod::None);
    EXPECT_FLOAT_EQ(timer->fillAmount, 1);
    EXPECT_EQ(root->FindChild("Label")->GetComponent<UIText>()->text, "ok");
    ASSERT_NE(root->FindChild("Popup")->GetComponent<UIAnimation>(), nullptr);
}

TEST_F(UIFixture, FindNamesTheMissingWidget) {
    GameObject* root = Build(R"([{"name": "Box", "components": [{"type": "Canvas"}], "children": [{"name": "Ok", "components": [{"type": "UIRect"}]}]}])");
    // Created after Build, so only messages from the Find calls are captured.
    LogCapture log;
    EXPECT_NE(UI::Find<UIRect>(root, "Ok"), nullptr);
    EXPECT_EQ(UI::Find<UIRect>(root, "BtnResume"), nullptr);
    EXPECT_TRUE(log.Contains("no object 'BtnResume' under 'Box'"));
    EXPECT_EQ(UI::Find<UIText>(root, "Ok"), nullptr);
    EXPECT_TRUE(log.Contains("'Box/Ok' has no UIText"));
}

TEST_F(UIFixture, DemoScreenBuildsCleanlyDrawsAndClosesOverAPausedGame) {
    LogCapture log;
    GameObject* root = UI::LoadScreen("UI/demo.json");
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // Wire the popup as a screen's code would.
    Time::timeScale = 0;
    auto* resume = UI::Find<UIButton>(root, "boxPause/Panel/Buttons/btnResume");
    auto* popup = UI::Find<UIAnimation>(root, "boxPause");
    ASSERT_NE(resume, nullptr);
    ASSERT_NE(popup, nullptr);
    int resumed = 0;
    // The lambda captures locals by reference, so it must not run after this test body ends.
    resume->SetUpEvent([&] {
        ++resumed;
        popup->Play("Close");
    });
    Frames(30);  // the opening animation settles, on real time

    UIShot out(960, 540);
    out.Draw();  // the screen is now 960 x 540 for events too
    // Taken after the shot has changed the screen size; bounds measured earlier would be in the
    // old pixels and the press could miss.
    const Rect r = Bounds(resume->gameObject());
    // Despite the name this is a little right of the middle, at 60% of the width.
    const Vector2 centre{r.x + r.width * 0.6f, r.y + r.height * 0.5f};
    const Pixel p = out.At(static_cast<int>(centre.x), static_cast<int>(r.y + r.height * 0.22f));  // below the caption
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.g, 120);
    EXPECT_LT(p.b, 120) << "the yellow resume button";

    EventSystem::PointerDown(0, centre);
    EventSystem::PointerUp(0, centre);
    EXPECT_EQ(resumed, 1);
    // Gives the Close animation time to finish; the popup turns inactive even though game time
    // stands still.
    Frames(20);
    EXPECT_FALSE(root->FindChild("boxPause")->activeSelf()) << "closed at time scale 0";
    EXPECT_TRUE(log.Errors().empty());
}

// A value of the wrong kind or out of range is one error line naming the file, the object and
// the field (with what was found); a misspelt key is one warning naming the nearest field. The
// screen still builds, the field at its default.
TEST_F(UIFixture, AFaultyFieldIsOneLineNamingFileObjectAndFieldAndTheScreenStillBuilds) {
    struct Case {
        const char* object;
        // Parts that must all occur in the first reported line. For a misspelt key the last two
        // entries are the "unknown key" text and the suggestion, an order the check below relies
        // on.
        std::vector<std::string> said;
    };
    // The out-of-range numbers are valid JSON: 99999999999 is above the 2147483647 a 32-bit int
    // can hold, and 1e300 is far beyond a float's range of about 3.4e38. So they are faults of one
    // field, not of the whole file.
    const Case cases[] = {
        {R"({"name": "Hud", "active": "yes"})", {"'Hud'", "field 'active'", "\"yes\""}},
        {R"({"name": 12})", {"'name'", "12"}},
        {R"({"name": "Hud", "tag": 3, "rotation": "left"})", {"'Hud'", "field 'tag'"}},
        {R"({"name": "Hud", "layer": 99999999999})", {"'Hud'", "field 'layer'"}},
        {R"({"name": "Hud", "actve": false})", {"'Hud'", "unknown key 'actve'", "did you mean 'active'"}},
        {R"({"name": "Hud", "components": [{"type": "UIRect"}, {"type": "UIImage", "color": "red"}]})",
         {"'Hud'", "UIImage", "field 'color'", "\"red\""}},
        {R"({"name": "Hud", "components": [{"type": "UIRect"}, {"type": "UIImage", "fillAmount": 1e300}]})",
         {"'Hud'", "field 'fillAmount'"}},
        {R"({"name": "Hud", "components": [{"type": "UIRect"}, {"type": "UIAnimation", "animations": {"Open": [{"property": 5, "to": 1}]}}]})",
         {"'Hud'", "UIAnimation"}},
        {R"({"name": "Hud", "components": [{"type": "UIRect"}, {"type": "UIText", "txt": "Go"}]})",
         {"'Hud'", "UIText", "unknown key 'txt'", "did you mean 'text'"}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const std::string text = std::string(R"({"objects": [)") + c.object + "]}";
        GameObject* root = UI::LoadScreenText(text, "UI/faulty.json");
        EXPECT_NE(root, nullptr) << c.object;
        // "tag" and "rotation" are two faults of one object: two lines.
        const size_t lines = std::string(c.object).find("rotation") != std::string::npos ? 2u : 1u;
        // The size check keeps the index in range and leaves two-part cases as errors. Misspelt
        // keys are then expected among the warnings, with no errors at all, and other faults the
        // other way round.
        const bool misspelt = c.said.size() > 2 && c.said[c.said.size() - 2].rfind("unknown key", 0) == 0;
        const auto& said = misspelt ? log.Warnings() : log.Errors();
        EXPECT_TRUE((misspelt ? log.Errors() : log.Warnings()).empty()) << c.object;
        // Stops the test here on a mismatch, because said[0] below needs at least one line.
        ASSERT_EQ(said.size(), lines) << c.object;
        const std::string& line = said[0];
        EXPECT_EQ(line.rfind("UI/faulty.json: ", 0), 0u) << line;
        for (const auto& part : c.said) EXPECT_NE(line.find(part), std::string::npos) << line << " lacks " << part;
        // Each case starts in a newly loaded scene, so objects built by one do not carry over into
        // the next.
        Engine::Reset();
        SceneManager::LoadSceneNow("UITest");
    }
}

TEST_F(UIFixture, ANumberTooBigOrNestingTooDeepIsAnErrorNotACrash) {
    {
        LogCapture log;
        // 1e309 exceeds even a double (about 1.8e308), so the parser rejects the whole text and no
        // root comes back, unlike the 1e300 case above.
        EXPECT_EQ(UI::LoadScreenText(R"({"objects": [{"name": "A", "rotation": 1e309}]})", "UI/big.json"), nullptr);
        EXPECT_EQ(CountContaining(log, "UI/big.json", "not valid JSON"), 1u);
    }
    std::string deep;
    const int depth = 100000;
    // Each level opens an object and its children array, and the second loop closes them in
    // reverse. The text is therefore well formed and only its depth is at fault.
    for (int i = 0; i < depth; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) deep += "]}";
    LogCapture log;
    // The root is still returned: too much depth is reported once, not once per level, and does
    // not discard the screen.
    EXPECT_NE(UI::LoadScreenText(R"({"objects": [)" + deep + "]}", "UI/deep.json"), nullptr);
    EXPECT_EQ(CountContaining(log, "UI/deep.json", "nested more than"), 1u);
}
