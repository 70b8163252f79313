#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"

namespace fs = std::filesystem;

namespace {
// root -> arm (at x 1, turned 90°) -> hand (1 along the arm). Slot "blade" switches
// attachments; "wave" keys rotate, translate and scale with each curve.
const char* kRig = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "rotation": 90, "length": 1},
    {"name": "hand", "parent": "arm", "x": 1, "scaleX": 2}
  ],
  "attachments": {
    "a": {"image": "a.svg", "width": 2, "height": 1, "pivotX": 0.5, "pivotY": 0},
    "b": {"image": "b.svg", "x": 0.5, "width": 1, "height": 1}
  },
  "slots": [
    {"name": "back", "bone": "root", "attachment": "b"},
    {"name": "blade", "bone": "hand", "attachment": "a"},
    {"name": "front", "bone": "arm"}
  ],
  "animations": {
    "wave": {
      "duration": 3,
      "bones": {
        "arm": {
          "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 60, "curve": "smooth"},
                     {"time": 2, "value": 120, "curve": "stepped"}, {"time": 3, "value": 30}],
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 2, "y": -4}]
        },
        "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 2, "y": 3}]}
      }
    },
    "swap": {
      "duration": 2,
      "slots": {
        "blade": {"attachment": [{"time": 0.5, "name": null}, {"time": 1, "name": "b"}]},
        "front": {"attachment": [{"time": 1.5, "name": "a"}]}
      },
      "drawOrder": [{"time": 1, "order": ["front", "blade", "back"]}, {"time": 1.8}]
    },
    "beat": {"duration": 1},
    "still": {}
  }
})";

std::shared_ptr<const SkeletonData> Rig() {
    auto data = SkeletonData::Parse(kRig, "Skeletons/rig.json");
    EXPECT_NE(data, nullptr);
    return data;
}

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

// The arm's turn away from its setup 90°, in (-180, 180].
float ArmRotation(const SkeletonInstance& s) {
    return std::fmod(s.BoneTransform("arm")->Rotation() - 90 + 540, 360.0f) - 180;
}

std::vector<std::string> DrawnSlots(const SkeletonInstance& s) {
    std::vector<std::string> names;
    for (const auto& item : s.DrawList()) names.push_back(s.Data()->Slots()[item.slot].name);
    return names;
}
}  // namespace

TEST(SkeletonTest, SetupPoseChainsParentTransforms) {
    SkeletonInstance s(Rig());
    ExpectNear(s.BoneTransform("arm")->Translation(), {1, 0});
    // The hand sits 1 along the arm, which points up.
    ExpectNear(s.BoneTransform("hand")->Translation(), {1, 1});
    ExpectNear(s.BoneTransform("hand")->ApplyVector({1, 0}), {0, 2});  // its own x scale, turned with the arm
    EXPECT_EQ(s.BoneTransform("nope"), nullptr);

    // Attachment "a" (2 x 1, pivot at the middle of its bottom edge) on the hand: the unit
    // square's bottom middle lands on the hand, and the image's width runs up the arm.
    const auto& list = s.DrawList();
    ASSERT_EQ(DrawnSlots(s), (std::vector<std::string>{"back", "blade"}));
    ExpectNear(list[1].transform.Apply({0.5f, 0}), {1, 1});
    ExpectNear(list[1].transform.Apply({1, 0}), {1, 3});  // 1 unit of image = 2 after the hand's scale
    ExpectNear(list[1].transform.Apply({0.5f, 1}), {0, 1});
    // "b" on the root: offset 0.5 right, centred pivot.
    ExpectNear(list[0].transform.Apply({0, 0}), {0, -0.5f});
    ExpectNear(list[0].transform.Apply({1, 1}), {1, 0.5f});
}

TEST(SkeletonTest, KeysInterpolateByTheirCurve) {
    struct Case {
        float time;
        float rotation;  // relative to setup
        Vector2 arm;     // arm position: setup (1, 0) plus the translate track
    };
    const Case cases[] = {
        {0, 0, {1, 0}},
        {0.5f, 30, {1.5f, -1}},                  // linear
        {1.25f, 60 + 60 * 0.15625f, {2.25f, -2.5f}},  // smooth: 3a²-2a³ at a = 0.25
        {2.5f, 120, {3, -4}},                    // stepped holds; translate past its last key holds
        {3, 30, {3, -4}},
    };
    for (const Case& c : cases) {
        SkeletonInstance s(Rig());
        ASSERT_TRUE(s.Play("wave", false));
        s.Update(c.time);
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(ArmRotation(s), c.rotation, 1e-3f);
        ExpectNear(s.BoneTransform("arm")->Translation(), c.arm);
    }
    // Scale keys multiply the setup scale (2 on x) and are applied before the parent's turn.
    SkeletonInstance s(Rig());
    s.Play("wave", false);
    s.Update(1);
    const Affine2& hand = *s.BoneTransform("hand");
    const float turn = 90 + 60;
    EXPECT_NEAR(hand.ApplyVector({1, 0}).Length(), 2 * 1.5f, 1e-4f);
    EXPECT_NEAR(hand.ApplyVector({0, 1}).Length(), 2.0f, 1e-4f);
    EXPECT_NEAR(hand.Rotation(), turn, 1e-3f);
}

TEST(SkeletonTest, AttachmentSwitchesAndDrawOrderAreStepped) {
    struct Case {
        float time;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {0.25f, {"back", "blade"}},          // before the first key: the setup attachment
        {0.5f, {"back"}},                    // null hides the slot from its key's time on
        {0.9f, {"back"}},
        {1.0f, {"blade", "back"}},           // "b" shown, and the order flipped
        {1.6f, {"front", "blade", "back"}},  // "front" gets "a"
        {1.9f, {"back", "blade", "front"}},  // an empty order key returns to the setup order
    };
    for (const Case& c : cases) {
        SkeletonInstance s(Rig());
        s.Play("swap", false);
        s.Update(c.time);
        SCOPED_TRACE(c.time);
        EXPECT_EQ(DrawnSlots(s), c.drawn);
    }
    SkeletonInstance s(Rig());
    s.Play("swap", false);
    s.Update(1.2f);
    EXPECT_EQ(s.SlotAttachment(1), s.Data()->FindAttachment("b"));
    // Another animation starts from the setup pose, not from what "swap" left behind.
    s.Play("beat", true);
    EXPECT_EQ(DrawnSlots(s), (std::vector<std::string>{"back", "blade"}));
}

TEST(SkeletonTest, LoopsWrapAndReportEachEnd) {
    SkeletonInstance s(Rig());
    std::vector<std::string> ends;
    s.SetCompleteListener([&](const std::string& name) { ends.push_back(name); });

    // 1 s at speed 2: the first end comes after 0.5 s of updates.
    ASSERT_TRUE(s.Play("beat", true, 2));
    for (int i = 0; i < 4; ++i) s.Update(0.1f);
    EXPECT_TRUE(ends.empty());
    EXPECT_NEAR(s.Time(), 0.8f, 1e-4f);
    s.Update(0.15f);
    EXPECT_EQ(ends, std::vector<std::string>{"beat"});
    EXPECT_NEAR(s.Time(), 0.1f, 1e-4f);
    EXPECT_FALSE(s.IsComplete());
    s.Update(0.5f);
    EXPECT_EQ(ends.size(), 2u);

    // Once, non-looping at half speed: ends after 2 s, holds its last frame, reports once.
    ends.clear();
    s.Play("wave", false, 0.5f);
    s.Update(5.9f);
    EXPECT_TRUE(ends.empty());
    s.Update(0.2f);
    EXPECT_EQ(ends, std::vector<std::string>{"wave"});
    EXPECT_TRUE(s.IsComplete());
    EXPECT_FLOAT_EQ(s.Time(), 3);
    s.Update(1);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ArmRotation(s), 30, 1e-3f);

    // A listener may start the next animation; it is not overwritten by the ending one.
    s.SetCompleteListener([&](const std::string& name) {
        ends.push_back(name);
        if (name == "beat") s.Play("wave", true);
    });
    ends.clear();
    s.Play("beat", false);
    s.Update(1.5f);
    EXPECT_EQ(ends, std::vector<std::string>{"beat"});
    EXPECT_EQ(s.CurrentAnimation(), "wave");
    EXPECT_FLOAT_EQ(s.Time(), 0);

    // Speed 0 and negative speeds stand still; an animation with no keys ends at once.
    s.Play("beat", true, -1);
    EXPECT_EQ(s.Speed(), 0);
    s.Update(3);
    EXPECT_EQ(s.Time(), 0);
    ends.clear();
    s.Play("still", false);
    s.Update(0.01f);
    EXPECT_EQ(ends, std::vector<std::string>{"still"});
}

TEST(SkeletonTest, UnknownAnimationLeavesThePoseAlone) {
    SkeletonInstance s(Rig());
    s.Play("wave", true);
    s.Update(0.5f);
    LogCapture log;
    EXPECT_FALSE(s.Play("fly", true));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("\"rig\""));
    EXPECT_TRUE(log.Contains("\"fly\""));
    EXPECT_EQ(s.CurrentAnimation(), "wave");
    EXPECT_NEAR(s.Time(), 0.5f, 1e-5f);
    EXPECT_NEAR(ArmRotation(s), 30, 1e-3f);
    EXPECT_FALSE(s.HasAnimation("fly"));
    EXPECT_EQ(s.Duration("fly"), 0);
    EXPECT_EQ(s.Duration("wave"), 3);

    // Asked again, by this or another copy of the skeleton: said once (a run asks at every
    // change of state); another missing name is its own line.
    SkeletonInstance other(s.Data());
    EXPECT_FALSE(s.Play("fly", true));
    EXPECT_FALSE(other.Play("fly", true));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(other.Play("swim", true));
    EXPECT_EQ(log.Errors().size(), 2u);

    // No data at all: nothing to draw, nothing crashes, and nothing more to say (its load
    // has said why).
    SkeletonInstance empty(nullptr);
    EXPECT_FALSE(empty.Play("run", true));
    empty.Update(1);
    EXPECT_TRUE(empty.DrawList().empty());
    EXPECT_EQ(log.Errors().size(), 2u);
}

// A field of the wrong kind keeps its default with one error line naming the file, the place
// and the field; a misspelt key is one warning naming the nearest field; the skeleton loads.
TEST(SkeletonTest, AFieldOfTheWrongKindKeepsItsDefaultAndTheSkeletonLoads) {
    struct Case {
        const char* json;
        bool warning;
        const char* said;
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "a", "x": 2, "rotation": "ninety"}]})", false,
         "bones[0] \"a\": field 'rotation': expected a number, found \"ninety\""},
        {R"({"bones": [{"name": "a", "x": 2, "rotaton": 90}]})", true,
         "bones[0] \"a\": unknown key 'rotaton' (ignored; did you mean 'rotation'?)"},
        {R"({"bones": [{"name": "a", "x": 2}], "animations": {"r": {"bones": {"a": {"rotate": [{"time": 0, "value": "fast"}]}}}}})",
         false, "animations \"r\" bone \"a\" rotate[0]: field 'value'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        auto data = SkeletonData::Parse(c.json, "Skeletons/odd.json");
        ASSERT_NE(data, nullptr);
        EXPECT_FLOAT_EQ(data->Bones()[0].x, 2);
        EXPECT_FLOAT_EQ(data->Bones()[0].rotation, 0) << "the default";
        const auto& said = c.warning ? log.Warnings() : log.Errors();
        EXPECT_TRUE((c.warning ? log.Errors() : log.Warnings()).empty());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("skeleton Skeletons/odd.json: ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
    }
}

TEST(SkeletonTest, MalformedFilesFailWithTheirFault) {
    struct Case {
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "root"})", "not valid JSON"},
        {R"([1, 2])", "top level"},
        {R"({"slots": []})", "\"bones\""},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent \"b\""},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "used twice"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "no bone \"z\""},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "q"}]})",
         "no attachment \"q\""},
        {R"({"bones": [{"name": "a"}], "attachments": {"q": {"image": "q.svg", "width": 0, "height": 1}}})",
         "attachments \"q\""},
        {R"({"bones": [{"name": "a"}], "attachments": {"q": {"width": 1, "height": 1}}})", "\"image\""},
        {R"({"bones": [{"name": "a"}], "animations": {"r": {"bones": {"z": {}}}}})", "animations \"r\" bone \"z\""},
        {R"({"bones": [{"name": "a"}], "animations": {"r": {"bones": {"a": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
         "\"curve\""},
        {R"({"bones": [{"name": "a"}], "animations": {"r": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"r": {"duration": 1, "bones": {"a": {"scale": [{"time": 2}]}}}}})",
         "past the duration"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "t", "bone": "a"}],
            "animations": {"r": {"drawOrder": [{"time": 0, "order": ["s", "s"]}]}}})",
         "every slot once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        EXPECT_EQ(SkeletonData::Parse(c.json, "Skeletons/bad.json"), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("Skeletons/bad.json"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.fault), std::string::npos) << log.Errors()[0];
    }
}

TEST(SkeletonTest, CacheLoadsOnceAndRemembersFailures) {
    const fs::path dir = fs::temp_directory_path() / ("zumbora-skeleton-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Skeletons");
    std::ofstream(dir / "Skeletons" / "rig.json") << kRig;
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    SkeletonCache::Clear();
    {
        LogCapture log;
        EXPECT_EQ(SkeletonCache::Get("missing"), nullptr);
        EXPECT_EQ(SkeletonCache::Get("missing"), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.Contains("Skeletons/missing.json"));
        auto rig = SkeletonCache::Get("rig");
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(SkeletonCache::Get("rig"), rig);
        EXPECT_EQ(rig->Name(), "rig");
    }
    SkeletonCache::Clear();
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
}
