/*
 * Checks how EventSystem routes pointers between canvas widgets and the play area, and how
 * UISlider and UIButton respond to what reaches them. The UIEvents fixture builds two overlapping
 * buttons, attaches listeners to both and registers a PlayArea for presses that hit no widget.
 * Listeners and PlayArea append short strings through Note to one log, so a test can compare the
 * order of events across receivers. Tap hands the log over and leaves it empty; otherwise entries
 * pile up until a test clears them.
 */
#include <vector>

#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UISlider.h"
#include "tests/UITestSupport.h"
#include "ui/UIButton.h"

namespace {
// Borrowed pointer to the running fixture's log, set in SetUp and cleared in TearDown. PlayArea
// and the listener lambdas hold no reference to the fixture and reach the log through this.
std::vector<std::string>* gLog = nullptr;
void Note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// Stands in for the run's touch input: takes whatever hits no widget.
struct PlayArea : ComponentT<PlayArea>, PointerHandler {
    // Distance from the press to the latest drag position, not from one move to the next. Drag
    // moves are kept here and not logged, so expected lists don't depend on how many moves a
    // gesture has.
    float lastDragDeltaY = 0;
    void OnPointerDown(const PointerEventData&) override { Note("play.down"); }
    void OnPointerUp(const PointerEventData&) override { Note("play.up"); }
    void OnBeginDrag(const PointerEventData&) override { Note("play.beginDrag"); }
    void OnDrag(const PointerEventData& e) override { lastDragDeltaY = e.position.y - e.pressPosition.y; }
    void OnEndDrag(const PointerEventData&) override { Note("play.endDrag"); }
    void OnPointerExit(const PointerEventData&) override { Note("play.exit"); }
};

// g must already carry a UIPointerTarget, as the lookup result is used unchecked. Each lambda
// copies n because it outlives this call.
void Listen(GameObject* g, const std::string& n) {
    auto* t = g->GetComponent<UIPointerTarget>();
    t->onPointerDown.AddListener([n](auto&) { Note(n + ".down"); });
    t->onPointerUp.AddListener([n](auto&) { Note(n + ".up"); });
    t->onClick.AddListener([n](auto&) { Note(n + ".click"); });
    t->onBeginDrag.AddListener([n](auto&) { Note(n + ".beginDrag"); });
    t->onEndDrag.AddListener([n](auto&) { Note(n + ".endDrag"); });
    t->onPointerEnter.AddListener([n](auto&) { Note(n + ".enter"); });
    t->onPointerExit.AddListener([n](auto&) { Note(n + ".exit"); });
}

// Button A at x 860..1060, B over its right half at 960..1160 (both y 490..590);
// a backdrop without handlers on the left of the screen.
struct UIEvents : UIFixture {
    std::vector<std::string> log;
    GameObject *root = nullptr, *a = nullptr, *b = nullptr;
    PlayArea* play = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        gLog = &log;
        // B comes after A among the siblings, which puts it on top where they overlap. A's label
        // covers the whole button but has no UIPointerTarget of its own.
        root = Build(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "Backdrop", "components": [{"type": "UIRect", "anchor": "left-stretch", "size": [400, 0]}, {"type": "UIImage"}]},
            {"name": "A", "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "UIImage"}, {"type": "UIPointerTarget"}],
             "children": [{"name": "Label", "components": [{"type": "UIRect", "anchor": "stretch"}, {"type": "UIText", "text": "A"}]}]},
            {"name": "B", "components": [{"type": "UIRect", "anchoredPosition": [100, 0], "size": [200, 100]}, {"type": "UIImage"}, {"type": "UIPointerTarget"}]}]}])");
        a = root->FindChild("A");
        b = root->FindChild("B");
        Listen(a, "A");
        Listen(b, "B");
        play = GameObject::Create("Hero")->AddComponent<PlayArea>();
        EventSystem::SetPlayArea(play);
    }
    void TearDown() override {
        // Cut the link first: Note then ignores anything the base teardown triggers, and no
        // pointer to this fixture's log is left behind.
        gLog = nullptr;
        UIFixture::TearDown();
    }
    // Presses and releases pointer 0 on one spot with no move between. Returns everything logged
    // so far, including entries from before the call.
    std::vector<std::string> Tap(Vector2 at) {
        EventSystem::PointerDown(0, at);
        EventSystem::PointerUp(0, at);
        return std::exchange(log, {});
    }
    using Events = std::vector<std::string>;
};
}  // namespace

TEST_F(UIEvents, TopmostWidgetTakesThePressAndMissesGoToThePlayArea) {
    EXPECT_EQ(Tap({1000, 540}), (Events{"B.down", "B.up", "B.click", "B.exit"})) << "B lies over A";
    EXPECT_EQ(Tap({900, 540}), (Events{"A.down", "A.up", "A.click", "A.exit"})) << "through the label to its button";
    EXPECT_EQ(Tap({1500, 200}), (Events{"play.down", "play.up", "play.exit"}));
    EXPECT_EQ(Tap({100, 540}), Events{}) << "a backdrop without handlers swallows the press";

    b->SetActive(false);
    EXPECT_EQ(Tap({1000, 540}), (Events{"A.down", "A.up", "A.click", "A.exit"})) << "a hidden widget catches nothing";
}

TEST_F(UIEvents, ClickOnlyWhenReleasedOnTheWidgetThatTookThePress) {
    EventSystem::PointerDown(0, {900, 540});
    EventSystem::PointerMove(0, {1100, 540});  // onto B
    EventSystem::PointerUp(0, {1100, 540});
    // Enter and exit follow the pointer's position, while up and endDrag stay with A, which took
    // the press. x 1100 is past A's right edge at 1060, so neither button gets a click.
    EXPECT_EQ(log, (Events{"A.down", "A.beginDrag", "A.exit", "B.enter", "A.up", "A.endDrag", "B.exit"}));
    log.clear();

    // Sliding off and back on still clicks.
    EventSystem::PointerDown(0, {900, 540});
    EventSystem::PointerMove(0, {1500, 540});
    EventSystem::PointerMove(0, {905, 545});
    EventSystem::PointerUp(0, {905, 545});
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.click"), 1);

    // A lost pointer is released without a click.
    log.clear();
    EventSystem::PointerDown(0, {900, 540});
    // The pointer is still over A here, where a PointerUp would have clicked.
    EventSystem::PointerCancel(0);
    EXPECT_EQ(log, (Events{"A.down", "A.up", "A.exit"}));
}

TEST_F(UIEvents, PlayAreaGetsSwipesWithYUpAndLosesThePointerToWidgets) {
    EventSystem::PointerDown(0, {1500, 800});
    EventSystem::PointerMove(0, {1500, 795});  // under the drag threshold
    EXPECT_EQ(log, Events{"play.down"});
    EventSystem::PointerMove(0, {1500, 600});
    // 600 - 800 = -200, measured from the press. Measured from the previous move at 795 it would
    // be -195.
    EXPECT_FLOAT_EQ(play->lastDragDeltaY, -200) << "a swipe down is a negative y";
    EventSystem::PointerMove(0, {1100, 540});  // slides onto B
    EventSystem::PointerUp(0, {1100, 540});
    // The play area loses the hover when the pointer slides onto B, yet still receives the up and
    // endDrag of the gesture it began.
    EXPECT_EQ(log, (Events{"play.down", "play.beginDrag", "play.exit", "B.enter", "play.up", "play.endDrag", "B.exit"}));
}

TEST_F(UIEvents, DisabledGroupsAndPassThroughGroups) {
    b->GetComponent<UIPointerTarget>()->interactable = false;
    EXPECT_EQ(Tap({1000, 540}), Events{}) << "a disabled button still blocks what lies below";
    // B's target stays disabled, so the events that follow come from A alone.
    b->AddComponent<UIGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Tap({1000, 540}), (Events{"A.down", "A.up", "A.click", "A.exit"})) << "pointers pass through the group";
    // A group on the canvas root reaches down to A, whose own target is still interactable. The
    // tap is swallowed and does not fall through to the play area.
    root->AddComponent<UIGroup>()->interactable = false;
    EXPECT_EQ(Tap({900, 540}), Events{});
}

TEST_F(UIEvents, EachPointerIsRoutedApart) {
    EventSystem::PointerDown(1, {900, 540});
    EventSystem::PointerDown(2, {1500, 200});
    // Releasing pointer 1 must end only A's gesture; the play area's up and exit wait for pointer
    // 2.
    EventSystem::PointerUp(1, {900, 540});
    EventSystem::PointerUp(2, {1500, 200});
    EXPECT_EQ(log, (Events{"A.down", "play.down", "A.up", "A.click", "A.exit", "play.up", "play.exit"}));
    EXPECT_FALSE(EventSystem::IsPointerDown(1));
}

TEST_F(UIEvents, SliderFollowsThePressAndTheDrag) {
    GameObject* s = Build(R"([{"name": "C2", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
        {"name": "Slider", "components": [{"type": "UIRect", "anchor": "bottom", "anchoredPosition": [0, 100], "size": [400, 40]},
                                          {"type": "UIImage"}, {"type": "UISlider", "fill": "Fill", "handle": "Track/Handle", "value": 0.5}],
         "children": [{"name": "Fill", "components": [{"type": "UIRect"}, {"type": "UIImage"}]},
                      {"name": "Track", "components": [{"type": "UIRect", "anchor": "stretch", "size": [-40, 0]}],
                       "children": [{"name": "Handle", "components": [{"type": "UIRect", "size": [40, 40]}, {"type": "UIImage"}]}]}]}]}])");
    auto* slider = s->FindChild("Slider")->GetComponent<UISlider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The handle's track runs from x 780 to 1140.
    EventSystem::PointerDown(0, {870, 120});
    // (870 - 780) / 360 = 0.25. The press alone sets the value, before any move.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EventSystem::PointerMove(0, {1050, 130});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EventSystem::PointerMove(0, {1700, 130});
    EventSystem::PointerUp(0, {1700, 130});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped at the end";
    // One call each for 0.25, 0.75 and 1.0; the release on the same spot adds none.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(s->FindChild("Slider/Fill")->GetComponent<UIRect>()->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(s->FindChild("Slider/Track/Handle")->GetComponent<UIRect>()->anchorMin.x, 1.0f);

    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(seen.size(), 3u);
    slider->interactable = false;
    // x 1050 would set an enabled slider to 0.75.
    EventSystem::PointerDown(0, {1050, 120});
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

TEST_F(UIEvents, GameButtonGrowsWhilePressedAndRunsOnlyItsLastAction) {
    // The top anchor puts the pivot at the top edge too, so 200 x 200 at scale 0.8 covers x
    // 880..1040 and y 920..1080. Presses at (960, 1000) land inside.
    GameObject* g = Build(R"([{"name": "C2", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
        {"name": "Btn", "scale": [0.8, 0.8], "components": [{"type": "UIRect", "anchor": "top", "size": [200, 200]}, {"type": "UIImage"}, {"type": "UIButton"}]}]}])");
    auto* button = g->FindChild("Btn")->GetComponent<UIButton>();
    Frames(1);  // Start remembers the scale
    int first = 0, second = 0;
    button->SetUpEvent([&] { ++first; });
    // Replaces the first action instead of adding to it.
    button->SetUpEvent([&] { ++second; });
    EventSystem::PointerDown(0, {960, 1000});
    // 0.8 * 1.2 = 0.96: the button grows relative to its own scale, not to 1.
    EXPECT_NEAR(button->transform().localScale().x, 0.96f, 1e-5f);
    EventSystem::PointerUp(0, {960, 1000});
    EXPECT_NEAR(button->transform().localScale().x, 0.8f, 1e-5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    EventSystem::PointerDown(0, {960, 1000});
    EventSystem::PointerMove(0, {1500, 300});
    EventSystem::PointerUp(0, {1500, 300});
    EXPECT_NEAR(button->transform().localScale().x, 0.8f, 1e-5f) << "slid off: scale back, no action";
    EXPECT_EQ(second, 1);

    button->ClearEvent();
    Tap({960, 1000});
    EXPECT_EQ(second, 1);
}
