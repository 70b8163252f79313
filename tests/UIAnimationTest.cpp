/*
 * Plays animations declared in JSON on a small popup and checks scale, rotation, alpha, active
 * state and the finish callback. The fixture builds a box with a star inside it; a test starts an
 * animation by name, steps frames and reads the objects. A frame is 1/60 s, so the frame counts
 * follow from the durations and delays in the JSON.
 */
#include "platform/engine/Log.h"
#include "platform/ui/UIAnimation.h"
#include "tests/UITestSupport.h"

namespace {
struct UIAnimations : UIFixture {
    GameObject* box = nullptr;
    UIAnimation* anim = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        // A track without a target acts on the object holding the component. "Open" takes 0.5 s
        // because the star waits 0.3 s and then grows for 0.2 s; "Close" hides the box at 0.2 s,
        // just as its fades end.
        GameObject* root = Build(R"([{"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "Box", "components": [{"type": "UIRect", "size": [600, 400]}, {"type": "UIImage"},
              {"type": "UIAnimation", "animations": {
                "Open": [{"property": "scale", "from": 0, "to": 1, "duration": 0.3, "ease": "OutBack"},
                         {"target": "Star", "property": "scale", "from": 0, "to": 1, "delay": 0.3, "duration": 0.2}],
                "Close": [{"property": "scale", "to": 0, "duration": 0.2, "ease": "InBack"},
                          {"property": "alpha", "to": 0, "duration": 0.2},
                          {"property": "active", "value": false, "delay": 0.2}],
                "Pulse": {"time": "game", "loops": 2, "tracks": [{"property": "rotation", "from": 0, "to": 90, "duration": 0.5, "ease": "Linear"}]}}}],
             "children": [{"name": "Star", "components": [{"type": "UIRect"}, {"type": "UIImage"}]}]}]}])");
        box = root->FindChild("Box");
        anim = box->GetComponent<UIAnimation>();
    }
    float Scale(GameObject* g) const { return g->transform().localScale().x; }
};
}  // namespace

TEST_F(UIAnimations, OpenRunsToItsEndOnRealTimeWhileTheGameIsPaused) {
    Time::timeScale = 0;
    int done = 0;
    ASSERT_TRUE(anim->Play("Open", [&] { ++done; }));
    GameObject* star = box->FindChild("Star");
    EXPECT_FLOAT_EQ(Scale(star), 0) << "the delayed star waits at its start value";
    Frames(12);  // 0.2 s
    EXPECT_TRUE(anim->IsPlaying("Open"));
    EXPECT_GT(Scale(box), 0.9f) << "out-back passes its end before settling";
    EXPECT_FLOAT_EQ(Scale(star), 0);
    // 32 frames are 0.53 s, just past the 0.5 s of the whole animation.
    Frames(20);
    EXPECT_FLOAT_EQ(Scale(box), 1);
    EXPECT_FLOAT_EQ(Scale(star), 1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(UIAnimations, GameTimeAnimationStandsStillAtTimeScaleZero) {
    Time::timeScale = 0;
    int done = 0;
    anim->Play("Pulse", [&] { ++done; });
    // 2 s of real time, twice what both loops need.
    Frames(120);
    EXPECT_FLOAT_EQ(box->transform().localRotation(), 0);
    Time::timeScale = 1;
    // 0.25 s is half of one loop, hence 45 of 90 degrees.
    Frames(15);
    EXPECT_NEAR(box->transform().localRotation(), 45, 0.5f);
    // 45 frames are 0.75 s, inside the second loop; the last 20 pass its end at 1 s.
    Frames(30);
    EXPECT_EQ(done, 0) << "two loops";
    Frames(20);
    EXPECT_EQ(done, 1);
}

TEST_F(UIAnimations, CloseFadesShrinksAndHidesThenCallsBack) {
    bool hiddenAtCallback = false;
    anim->Play("Close", [&] { hiddenAtCallback = !box->activeSelf(); });
    Frames(15);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(hiddenAtCallback);
    EXPECT_FLOAT_EQ(Scale(box), 0);
    // The box is built without a UIGroup, so playing the alpha track must have added it.
    ASSERT_NE(box->GetComponent<UIGroup>(), nullptr) << "alpha tracks add the group they fade";
    EXPECT_FLOAT_EQ(box->GetComponent<UIGroup>()->alpha, 0);
}

TEST_F(UIAnimations, ReplayingStopsTheFirstWithoutItsCallback) {
    int first = 0, second = 0;
    anim->Play("Open", [&] { ++first; });
    Frames(5);
    anim->Play("Open", [&] { ++second; });
    EXPECT_FLOAT_EQ(Scale(box), 0) << "starts over from its from-value";
    // Long enough for the first run to finish too, had it not been stopped.
    Frames(40);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    anim->Play("Close");
    // No frame runs between Play and Complete, so even the delayed hiding has to come from
    // Complete.
    anim->Complete();
    EXPECT_FALSE(box->activeSelf()) << "Complete jumps to the end";
}

TEST_F(UIAnimations, UnknownNamesAndVanishedObjectsAreHarmless) {
    LogCapture log;
    EXPECT_FALSE(anim->Play("Opne"));
    EXPECT_TRUE(log.Contains("'Opne'"));

    int done = 0;
    anim->Play("Open", [&] { ++done; });
    Frames(2);
    // Two frames into the animation. The 40 frames that follow outlast it, yet the callback must
    // not run for a destroyed object.
    GameObject::Destroy(box);
    Frames(40);
    EXPECT_EQ(done, 0);
}

TEST_F(UIAnimations, PlayOnEnableOpensAPopupEachTimeItIsShown) {
    GameObject* root = Build(R"([{"name": "C2", "components": [{"type": "Canvas"}], "children": [
        {"name": "Popup", "active": false, "components": [{"type": "UIRect"},
          {"type": "UIAnimation", "playOnEnable": "Open", "animations": {"Open": [{"property": "scale", "from": 0.5, "to": 1, "duration": 0.1}]}}]}]}])");
    GameObject* popup = root->FindChild("Popup");
    popup->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(popup), 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(popup), 1);
    // Hiding and showing again without a frame between still restarts from the from-value.
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_FLOAT_EQ(Scale(popup), 0.5f);
}
