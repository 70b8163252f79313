#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"
#include "tests/ArtChecks.h"

// The art of every item, obstacle, enemy, mount and effect: the animations the world objects
// ask for by name, the size each thing has in the game and where its origin sits.
namespace {
enum class Origin {
    Feet,       // stands on its origin: lowest point at 0, about centred across
    Centre,     // floats round its origin
    Hangs,      // hangs below its origin (thread, hook)
    FrontFoot,  // the wave: its origin is the foot of its front face, the body behind it
};
enum class Axis { Width, Height };

struct SkeletonCase {
    const char* name;
    std::vector<std::string> animations;  // every name it is played by
    std::vector<std::string> loops;       // those played looping: the last frame meets the first
    std::vector<std::string> breaks;      // played once and leaving nothing drawn (the thing is gone)
    Origin origin;
    Axis axis;
    float size, tolerance;  // setup pose, world units
};

const std::vector<SkeletonCase>& Skeletons() {
    static const std::vector<SkeletonCase> cases = {
        // items
        {"banana", {"eat", "idle", "idlex2"}, {"eat", "idle", "idlex2"}, {}, Origin::Centre, Axis::Height, 0.4f, 0.05f},
        {"mystery_box", {"idle"}, {"idle"}, {}, Origin::Centre, Axis::Width, 0.8f, 0.05f},
        // obstacles
        {"spring", {"animation"}, {}, {}, Origin::Feet, Axis::Width, 1.0f, 0.1f},
        {"wood_box", {"explode"}, {}, {"explode"}, Origin::Feet, Axis::Width, 1.0f, 0.05f},
        {"bush", {"vacham"}, {}, {}, Origin::Feet, Axis::Width, 1.6f, 0.05f},
        {"rock", {"explode"}, {}, {"explode"}, Origin::Feet, Axis::Width, 1.0f, 0.05f},
        {"stone_column", {"explode"}, {}, {"explode"}, Origin::Feet, Axis::Height, 2.0f, 0.05f},
        {"cliff", {"explode"}, {}, {"explode"}, Origin::Feet, Axis::Height, 2.0f, 0.05f},
        {"fire", {"idle"}, {"idle"}, {}, Origin::Feet, Axis::Height, 1.0f, 0.05f},
        {"spiderweb", {"animation"}, {}, {}, Origin::Feet, Axis::Height, 1.5f, 0.05f},
        {"vines", {"rotate"}, {}, {}, Origin::Hangs, Axis::Height, 3.7f, 0.2f},
        // enemies
        {"spider", {"idle", "tan cong", "chet"}, {"idle"}, {}, Origin::Hangs, Axis::Width, 1.15f, 0.1f},
        {"native", {"idle", "di chuyen", "tan cong", "chet"}, {"idle", "di chuyen", "tan cong"}, {}, Origin::Feet,
         Axis::Height, 1.5f, 0.1f},
        {"mole", {"appear", "jump", "upper", "down", "prepare"}, {"upper", "prepare"}, {}, Origin::Feet, Axis::Width,
         1.1f, 0.05f},
        {"gorilla", {"run", "tan cong", "prepare"}, {"run", "prepare"}, {}, Origin::Feet, Axis::Height, 2.0f, 0.1f},
        {"rolling_stone", {"rotate", "explode"}, {"rotate"}, {"explode"}, Origin::Feet, Axis::Height, 1.6f, 0.02f},
        {"wave", {"run", "animation"}, {"run", "animation"}, {}, Origin::FrontFoot, Axis::Height, 6.0f, 0.25f},
        // mounts and what the hero wears
        {"skateboard", {"xoay1", "xoay2", "jump", "water", "ground"}, {"jump", "water", "ground"}, {}, Origin::Feet,
         Axis::Width, 1.0f, 0.05f},
        {"flying_carpet", {"flying"}, {"flying"}, {}, Origin::Feet, Axis::Width, 1.9f, 0.1f},
        {"rhino", {"run"}, {"run"}, {}, Origin::Feet, Axis::Width, 1.7f, 0.2f},
        {"bird", {"fly"}, {"fly"}, {}, Origin::Feet, Axis::Width, 1.2f, 0.1f},
        {"shield", {"idle"}, {"idle"}, {}, Origin::Centre, Axis::Width, 1.6f, 0.05f},
        {"magnet_aura", {"idle"}, {"idle"}, {}, Origin::Centre, Axis::Width, 1.6f, 0.05f},
        // effects left behind
        {"sparkle", {"animation"}, {}, {"animation"}, Origin::Centre, Axis::Width, 0.7f, 0.1f},
        {"explosion_puff", {"animation"}, {}, {"animation"}, Origin::Centre, Axis::Width, 0.85f, 0.1f},
        {"splash", {"animation"}, {}, {"animation"}, Origin::Feet, Axis::Width, 0.9f, 0.05f},
    };
    return cases;
}

// Pictures shown on their own, not through a skeleton, and their size in pixels.
struct SpriteCase {
    const char* name;
    int width, height;
};
const SpriteCase kSprites[] = {
    {"Sprites/Items/banana_bunch.svg", 80, 80},    {"Sprites/Items/key.svg", 60, 60},
    {"Sprites/Items/magnet.svg", 80, 80},          {"Sprites/Items/shield.svg", 80, 80},
    {"Sprites/Items/x2banana.svg", 80, 80},        {"Sprites/Items/revival.svg", 80, 80},
    {"Sprites/Items/apple.svg", 80, 80},           {"Sprites/Items/skateboard.svg", 80, 80},
    {"Sprites/Items/flying_carpet.svg", 80, 80},   {"Sprites/Items/rhino.svg", 80, 80},
    {"Sprites/Items/bird.svg", 80, 80},            {"Sprites/Obstacles/river.svg", 100, 170},
    {"Sprites/Obstacles/bridge_plank.svg", 100, 35}, {"Sprites/Obstacles/switch_off.svg", 60, 50},
    {"Sprites/Obstacles/switch_on.svg", 60, 50},   {"Sprites/Obstacles/door_closed.svg", 100, 250},
    {"Sprites/Obstacles/door_open.svg", 100, 250}, {"Sprites/Enemies/spider/silk.svg", 4, 100},
};

using art::Bounds;
using art::Drawn;

}  // namespace

TEST(WorldArtTest, SkeletonsHaveTheirAnimationsAndLoopsClose) {
    for (const SkeletonCase& c : Skeletons()) {
        SCOPED_TRACE(c.name);
        auto data = SkeletonData::Load(c.name);
        ASSERT_NE(data, nullptr);
        for (const std::string& name : c.animations) {
            SCOPED_TRACE(name);
            const SkeletonAnimationData* anim = data->FindAnimation(name);
            ASSERT_NE(anim, nullptr);
            EXPECT_GT(anim->duration, 0);
        }
        for (const std::string& name : c.loops) art::ExpectLoopCloses(data, name);
        // A broken box, rock or column keeps its object with the colliders off: nothing of it may stay.
        for (const std::string& name : c.breaks) {
            SCOPED_TRACE(name);
            SkeletonInstance s(data);
            ASSERT_TRUE(s.Play(name, false));
            EXPECT_FALSE(s.DrawList().empty());
            s.Update(data->FindAnimation(name)->duration);
            EXPECT_TRUE(s.DrawList().empty());
        }
    }
}

TEST(WorldArtTest, SkeletonsHaveTheirSizeAndOrigin) {
    for (const SkeletonCase& c : Skeletons()) {
        SCOPED_TRACE(c.name);
        auto data = SkeletonData::Load(c.name);
        ASSERT_NE(data, nullptr);
        const Bounds b = Drawn(SkeletonInstance(data));
        ASSERT_LT(b.minX, b.maxX);
        EXPECT_NEAR(c.axis == Axis::Width ? b.maxX - b.minX : b.maxY - b.minY, c.size, c.tolerance);
        const float midX = (b.minX + b.maxX) / 2, midY = (b.minY + b.maxY) / 2;
        switch (c.origin) {
        case Origin::Feet:
            EXPECT_NEAR(b.minY, 0, 0.06f);
            EXPECT_NEAR(midX, 0, 0.25f);  // a head or tail may reach out further on one side
            break;
        case Origin::Centre:
            EXPECT_NEAR(midX, 0, 0.05f);
            EXPECT_NEAR(midY, 0, 0.05f);
            break;
        case Origin::Hangs:
            EXPECT_NEAR(midX, 0, 0.05f);
            EXPECT_GT(b.maxY, -0.05f);
            EXPECT_LT(b.maxY, 0.35f);
            break;
        case Origin::FrontFoot:
            EXPECT_NEAR(b.minY, 0, 0.06f);
            EXPECT_GT(b.maxX, 0);
            EXPECT_LT(b.maxX, 1.5f);
            EXPECT_LT(b.minX, -5);  // the body runs back off the screen's edge
            break;
        }
    }
}

TEST(WorldArtTest, PicturesDecodeAtTheSizeTheyAreShown) {
    for (const SkeletonCase& c : Skeletons()) {
        auto data = SkeletonData::Load(c.name);
        ASSERT_NE(data, nullptr) << c.name;
        for (const SkeletonAttachment& a : data->Attachments()) {
            SCOPED_TRACE(std::string(c.name) + ": " + a.image);
            auto img = Image::Decode(a.image);
            ASSERT_TRUE(img.has_value());
            EXPECT_NEAR(img->width, a.width * 100, 1.0f);
            EXPECT_NEAR(img->height, a.height * 100, 1.0f);
        }
    }
    for (const SpriteCase& c : kSprites) {
        SCOPED_TRACE(c.name);
        auto img = Image::Decode(c.name);
        ASSERT_TRUE(img.has_value());
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->height, c.height);
    }
}

// A picture in these folders that nothing lists is either left over or missing from the tables
// above (and from Sprites/README.md).
TEST(WorldArtTest, EveryWorldPictureIsListed) {
    std::set<std::string> listed;
    for (const SkeletonCase& c : Skeletons())
        if (auto data = SkeletonData::Load(c.name))
            for (const SkeletonAttachment& a : data->Attachments()) listed.insert(a.image);
    for (const SpriteCase& c : kSprites) listed.insert(c.name);
    size_t count = 0;
    for (const char* folder : {"Sprites/Items", "Sprites/Obstacles", "Sprites/Enemies", "Sprites/Mounts", "Sprites/Effects"})
        for (const std::string& name : art::SvgFilesUnder(folder)) {
            ++count;
            EXPECT_TRUE(listed.count(name)) << name;
        }
    EXPECT_GT(count, 0u);
}
