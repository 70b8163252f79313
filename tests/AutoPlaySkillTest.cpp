#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/autoplay/Skill.h"

TEST(AutoPlaySkill, ParsesPresetsAndTriplesAndRefusesTheRest) {
    struct Case { const char* text; bool ok; float reaction, noise, lookAhead; };
    const Case cases[] = {
        {"full", true, 0, 0, 0},          {"good", true, 0.08f, 0.02f, 12}, {"beginner", true, 0.15f, 0.04f, 10},
        {"0.2:0.05:8", true, 0.2f, 0.05f, 8}, {"0:0:0", true, 0, 0, 0},
        {"", false, 0, 0, 0},             {"0.2:0.05", false, 0, 0, 0},    {"0.2:0.05:8:1", false, 0, 0, 0},
        {"-0.1:0:8", false, 0, 0, 0},     {"0.2;0.05;8", false, 0, 0, 0},  {"3:0:8", false, 0, 0, 0},
        {"expert", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto s = AutoPlaySkill::Parse(c.text);
        ASSERT_EQ(s.has_value(), c.ok);
        if (!s) continue;
        EXPECT_FLOAT_EQ(s->reaction, c.reaction);
        EXPECT_FLOAT_EQ(s->noise, c.noise);
        EXPECT_FLOAT_EQ(s->lookAhead, c.lookAhead);
    }
    EXPECT_TRUE(AutoPlaySkill::Parse("full")->Full());
    EXPECT_FALSE(AutoPlaySkill::Parse("good")->Full());
}

namespace {
PointerEvent Ev(PointerEvent::Type t, int id = 0) { return PointerEvent{t, id, {0, 0}, t != PointerEvent::Type::Up}; }

// Feeds a tap (down at `at`, up two frames later) and returns the frames each event came out at.
std::vector<int> TapFrames(const AutoPlaySkill& skill, const std::vector<int>& downs) {
    SkillDelay delay(skill);
    std::vector<int> out;
    for (int f = 0; f < 200; ++f) {
        std::vector<PointerEvent> in, seen;
        for (int d : downs) {
            if (f == d) in.push_back(Ev(PointerEvent::Type::Down));
            if (f == d + 2) in.push_back(Ev(PointerEvent::Type::Up));
        }
        delay.Pass(f, in, seen);
        for (size_t i = 0; i < seen.size(); ++i) out.push_back(f);
    }
    return out;
}
}  // namespace

TEST(AutoPlaySkill, TouchesArriveLateByTheReactionGiveOrTakeTheNoiseInOrder) {
    // No noise: every event exactly 0.25 s (15 frames) late.
    EXPECT_EQ(TapFrames({0.25f, 0, 0, 1}, {10, 40}), (std::vector<int>{25, 27, 55, 57}));

    // With noise each touch moves as a whole, within the noise, never before the finger's last event.
    const AutoPlaySkill noisy{0.2f, 0.1f, 0, 7};
    const std::vector<int> downs = {10, 30, 50, 70, 90, 110, 130};
    const auto frames = TapFrames(noisy, downs);
    ASSERT_EQ(frames.size(), 2 * downs.size());
    bool moved = false;
    for (size_t i = 0; i < downs.size(); ++i) {
        const int late = frames[2 * i] - downs[i];
        EXPECT_GE(late, 6);
        EXPECT_LE(late, 18);
        EXPECT_EQ(frames[2 * i + 1] - frames[2 * i], 2) << "touch " << i;
        moved = moved || late != 12;
    }
    EXPECT_TRUE(moved) << "the noise never moved a touch";
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    // Seeded: the same seed gives the same touches, another seed others.
    EXPECT_EQ(TapFrames(noisy, downs), frames);
    EXPECT_NE(TapFrames({0.2f, 0.1f, 0, 8}, downs), frames);
}
