#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/ChapterLook.h"
#include "platform/render/Image.h"
#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"
#include "tests/ArtChecks.h"

namespace {
// Every animation the hero's controller asks for by name.
const char* const kHeroAnimations[] = {
    "idle", "run", "jump_up", "jump", "jump_down", "jump_ down_2", "fly", "swing", "Surfing",
    "windsurfing", "flying_carpet", "monkey_riding", "monkey_riding_bird", "die1", "die2", "die3", "die4"};
// Those it plays looping: their last frame must meet their first.
const char* const kHeroLoops[] = {"idle", "run", "jump", "jump_down", "fly", "swing", "Surfing",
                                  "windsurfing", "flying_carpet", "monkey_riding", "monkey_riding_bird"};

std::shared_ptr<const SkeletonData> Hero() {
    auto hero = SkeletonData::Load("hero");
    EXPECT_NE(hero, nullptr);
    return hero;
}

using art::Bounds;
using art::Drawn;
using art::Shown;

// Mean difference (0..1 a channel) between two pixel lines; (dx, dy) steps along them.
float LineDifference(const ImagePixels& img, int x0, int y0, int x1, int y1, int dx, int dy, int count) {
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const Color a = img.At(x0 + i * dx, y0 + i * dy), b = img.At(x1 + i * dx, y1 + i * dy);
        sum += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
    }
    return sum / (4.0f * count);
}
}  // namespace

TEST(ArtAssetsTest, HeroHasEveryAnimationItPlays) {
    auto hero = Hero();
    ASSERT_NE(hero, nullptr);
    for (const char* name : kHeroAnimations) {
        SCOPED_TRACE(name);
        const SkeletonAnimationData* anim = hero->FindAnimation(name);
        ASSERT_NE(anim, nullptr);
        EXPECT_GT(anim->duration, 0);
    }
}

TEST(ArtAssetsTest, HeroLoopsCloseOnThemselves) {
    auto hero = Hero();
    ASSERT_NE(hero, nullptr);
    for (const char* name : kHeroLoops) art::ExpectLoopCloses(hero, name);
}

TEST(ArtAssetsTest, HeroStandsAboutOneUnitTwentyOnItsFeet) {
    auto hero = Hero();
    ASSERT_NE(hero, nullptr);
    SkeletonInstance s(hero);
    Bounds setup = Drawn(s);
    EXPECT_NEAR(setup.maxY - setup.minY, 1.2f, 0.1f);
    EXPECT_NEAR(setup.minY, 0, 0.03f);

    // On the ground nothing sinks into it and the feet stay near it: through the run's stride,
    // the roll's turn and the landing. (The tail's picture is mostly empty round its curl.)
    for (const char* name : {"idle", "run", "jump_down", "jump_ down_2", "Surfing", "windsurfing"}) {
        const float duration = hero->FindAnimation(name)->duration;
        s.Play(name, false);
        for (int i = 0; i <= 10; ++i) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(s.Time()));
            const Bounds b = Drawn(s, {"tail"});
            EXPECT_GT(b.minY, -0.08f);
            EXPECT_LT(b.minY, 0.1f);
            s.Update(duration / 10);
        }
    }

    // The canopy opens above the head only while gliding; the board shows only while surfing.
    s.Play("fly", true);
    s.Update(0.2f);
    EXPECT_TRUE(Shown(s).count("parachute"));
    EXPECT_GT(Drawn(s).maxY, Drawn(s, {"parachute"}).maxY + 0.5f);
    s.Play("Surfing", true);
    EXPECT_TRUE(Shown(s).count("surfboard"));
    EXPECT_FALSE(Shown(s).count("parachute"));
    s.Play("die1", false);
    EXPECT_TRUE(Shown(s).count("head_hurt"));
    for (const char* name : kHeroAnimations) {
        if (std::string(name) == "fly" || std::string(name) == "Surfing") continue;
        SCOPED_TRACE(name);
        s.Play(name, true);
        s.Update(0.1f);
        EXPECT_FALSE(Shown(s).count("parachute"));
        EXPECT_FALSE(Shown(s).count("surfboard"));
    }
}

TEST(ArtAssetsTest, HeroPartsDecodeAtTheirAttachmentSize) {
    auto hero = Hero();
    ASSERT_NE(hero, nullptr);
    for (const SkeletonAttachment& a : hero->Attachments()) {
        SCOPED_TRACE(a.image);
        auto img = Image::Decode(a.image);
        ASSERT_TRUE(img.has_value());
        // The picture's own size is its size in the game at 100 px a unit.
        EXPECT_NEAR(img->width, a.width * 100, 1.0f);
        EXPECT_NEAR(img->height, a.height * 100, 1.0f);
    }
}

TEST(ArtAssetsTest, BackdropAndGroundTile) {
    struct Case {
        const char* name;
        int width, height;
        bool acrossX, acrossY;  // tiles side by side / one above the other
        bool opaqueEdges;       // filled to its edges: no soft seam between tiles
    };
    std::vector<Case> cases;
    // Every chapter's look: its backdrop layers and its ground tiles.
    for (const ChapterLook& look : ChapterLooks::All()) {
        cases.push_back({look.backdrop[0], 1920, 1080, true, false, true});
        cases.push_back({look.backdrop[1], 1920, 1080, true, false, false});
        cases.push_back({look.backdrop[2], 1920, 1080, true, false, false});
        cases.push_back({look.grass, 100, 100, true, false, true});
        cases.push_back({look.dirt, 100, 100, true, true, true});
        cases.push_back({look.wall, 100, 100, true, true, true});
        cases.push_back({look.platform, 100, 40, true, false, false});
    }
    const Case shared[] = {
        {"Sprites/Ground/water_surface.svg", 100, 100, true, false, false},
        {"Sprites/Ground/water.svg", 100, 100, true, true, false},
        {"Sprites/Ground/vine.svg", 40, 100, false, true, false},
        {"Sprites/Obstacles/river.svg", 100, 170, true, false, false},
        {"Sprites/Obstacles/bridge_plank.svg", 100, 35, true, false, false},
    };
    cases.insert(cases.end(), std::begin(shared), std::end(shared));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = Image::Decode(c.name);
        ASSERT_TRUE(img.has_value());
        EXPECT_EQ(img->width, c.width);
        EXPECT_EQ(img->height, c.height);
        const int w = img->width, h = img->height;
        // The last column (row) sits next to the first one when tiled: they must look alike.
        if (c.acrossX) {
            EXPECT_LT(LineDifference(*img, w - 1, 0, 0, 0, 0, 1, h), 0.012f);
        }
        if (c.acrossY) {
            EXPECT_LT(LineDifference(*img, 0, h - 1, 0, 0, 1, 0, w), 0.012f);
        }
        if (c.opaqueEdges) {
            for (int y = 0; y < h; ++y) {
                ASSERT_GT(img->At(0, y).a, 0.99f) << "row " << y;
                ASSERT_GT(img->At(w - 1, y).a, 0.99f) << "row " << y;
            }
        }
    }
    // Water's surface tile sits on the water tile without a step in colour.
    auto surface = Image::Decode("Sprites/Ground/water_surface.svg");
    auto water = Image::Decode("Sprites/Ground/water.svg");
    ASSERT_TRUE(surface && water);
    float step = 0;
    for (int x = 0; x < 100; ++x) {
        const Color a = surface->At(x, 99), b = water->At(x, 0);
        step += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    }
    EXPECT_LT(step / 300, 0.03f);
}

// nanosvg draws paths, shapes, fills, strokes and gradients; anything else it drops silently,
// so a picture using it would look wrong in the game without any error. Gradients must be laid
// out in user space: with the default bounding-box units nanosvg paints one flat colour.
TEST(ArtAssetsTest, PicturesUseOnlyWhatTheRasteriserDraws) {
    const std::set<std::string> allowed = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line",
                                           "polyline", "polygon", "linearGradient", "radialGradient", "stop"};
    std::vector<std::string> files;
    for (const char* folder : {"Sprites/Hero", "Sprites/Background", "Sprites/Ground", "Sprites/Items",
                               "Sprites/Obstacles", "Sprites/Enemies", "Sprites/Mounts", "Sprites/Effects",
                               "Sprites/World", "Sprites/Looks"})
        for (const auto& f : art::SvgFilesUnder(folder)) files.push_back(f);
    EXPECT_GE(files.size(), 150u);
    for (const auto& name : files) {
        SCOPED_TRACE(name);
        auto text = Resources::ReadText(name);
        ASSERT_TRUE(text.has_value());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text->c_str()));
        struct Walker : pugi::xml_tree_walker {
            const std::set<std::string>* allowed;
            std::vector<std::string> bad;
            bool for_each(pugi::xml_node& n) override {
                if (n.type() != pugi::node_element) return true;
                const std::string tag = n.name();
                if (!allowed->count(tag) || n.attribute("style") || n.attribute("filter") || n.attribute("mask") ||
                    n.attribute("clip-path"))
                    bad.push_back(tag);
                else if ((tag == "linearGradient" || tag == "radialGradient") &&
                         std::string(n.attribute("gradientUnits").value()) != "userSpaceOnUse")
                    bad.push_back(tag + " without gradientUnits=\"userSpaceOnUse\"");
                return true;
            }
        } walker;
        walker.allowed = &allowed;
        doc.traverse(walker);
        EXPECT_TRUE(walker.bad.empty()) << walker.bad.front();
    }
}
