#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/DemoScene.h"
#include "platform/render/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/engine/Object.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/Texture.h"
#include "platform/engine/Time.h"

// The demo drawn by the software renderer, headless, at two moments a half run cycle apart.
namespace {
struct PixelBox {
    int x0, y0, x1, y1;  // inclusive-exclusive
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

bool Differs(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
    return d > 24;
}

// What one frame shows, with and without the hero, and where the hero is on screen.
struct Shot {
    Image with, without;
    PixelBox hero{};
    float farOffset = 0;
    // The hero's pixels, from the top-left of its box: where it changes the picture.
    std::vector<bool> Mask(const PixelBox& box) const {
        std::vector<bool> mask;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) mask.push_back(Differs(with.At(x, y), without.At(x, y)));
        return mask;
    }
};

struct AnimationDemoTest : ::testing::Test {
    std::unique_ptr<RenderTarget> target = RenderTarget::OpenHeadless(640, 360);
    SkeletonAnimation* hero = nullptr;

    void SetUp() override {
        Engine::Reset();
        Material::ForgetShared();
        ASSERT_TRUE(SceneManager::LoadSceneNow(DemoScene::kName));
        GameObject* g = GameObject::Find("Runner");
        ASSERT_TRUE(g);
        hero = g->GetComponentInChildren<SkeletonAnimation>();
        ASSERT_TRUE(hero);
    }
    void TearDown() override {
        Engine::Reset();
        Material::ForgetShared();
    }

    // The screen rectangle around every part of the posed hero.
    PixelBox HeroBox() const {
        const Affine2D toPixel = Camera::main()->WorldToPixel() * hero->transform().World();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const SkeletonDrawItem& item : hero->skeleton().DrawList())
            for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) {
                const Vector2 p = (toPixel * item.transform).Apply(corner);
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        return {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)), int(std::ceil(maxY))};
    }

    Shot At(int frame) {
        while (Time::frameCount < frame) Engine::Frame(1.0f / 60);
        Shot s;
        // Drawn once first, so both pictures come from the same resampled copies of the backdrop
        // (the first draw at a new size scales it, and may place it a rounding pixel apart).
        Renderer::Render(*target);
        Renderer::Render(*target);
        EXPECT_TRUE(target->ReadPixels(s.with));
        hero->gameObject()->SetActive(false);
        Renderer::Render(*target);
        EXPECT_TRUE(target->ReadPixels(s.without));
        hero->gameObject()->SetActive(true);
        s.hero = HeroBox();
        s.farOffset = Material::Shared("Jungle far")->mainTextureOffset.x;
        return s;
    }
};
}  // namespace

TEST_F(AnimationDemoTest, TheHeroRunsInFrontOfAScrollingJungle) {
    const Shot a = At(30), b = At(45);

    for (const Shot* s : {&a, &b}) {
        const PixelBox& box = s->hero;
        ASSERT_GT(box.width(), 20);
        ASSERT_GT(box.height(), 30);
        ASSERT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= 640 && box.y1 <= 360) << "on screen";
        const auto mask = s->Mask(box);
        const auto drawn = std::count(mask.begin(), mask.end(), true);
        EXPECT_GT(drawn, static_cast<long>(mask.size() / 4)) << "the hero covers its box, not just a speck";
        // Nothing of it outside its box: a strip beside the box is the same with and without it.
        const auto beside = s->Mask({box.x1 + 2, box.y0, std::min(640, box.x1 + 12), box.y1});
        EXPECT_EQ(std::count(beside.begin(), beside.end(), true), 0);
    }

    // The camera follows the runner, so its box stays put while the pose changes.
    EXPECT_NEAR(a.hero.x0, b.hero.x0, 6);
    const PixelBox both{std::min(a.hero.x0, b.hero.x0), std::min(a.hero.y0, b.hero.y0),
                        std::max(a.hero.x1, b.hero.x1), std::max(a.hero.y1, b.hero.y1)};
    const auto maskA = a.Mask(both), maskB = b.Mask(both);
    long changed = 0;
    for (size_t i = 0; i < maskA.size(); ++i) changed += maskA[i] != maskB[i];
    EXPECT_GT(changed, static_cast<long>(maskA.size() / 20)) << "a different pose";

    // The backdrop moved: its far layer scrolled, and the canopy along the top looks different.
    EXPECT_GT(b.farOffset, a.farOffset);
    long moved = 0, total = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 640; x += 2, ++total) moved += Differs(a.without.At(x, y), b.without.At(x, y));
    EXPECT_GT(moved, total / 10);
}

TEST(SkeletonTextureTest, PartsAreRasterizedDenserWhereTheScreenWouldEnlargeThem) {
    struct Case {
        float pixelsPerUnit;
        int density;
    };
    for (const Case c : {Case{72, 1}, Case{125, 1}, Case{144, 2}, Case{250, 2}, Case{300, 4}}) {
        EXPECT_EQ(SkeletonAnimation::DensityFor(c.pixelsPerUnit), c.density) << c.pixelsPerUnit;
    }
    const char* head = "Sprites/Hero/head.svg";
    Texture* own = TextureCache::Get(head);
    for (int asked : {2, 3}) {
        Texture* dense = TextureCache::Get(head, asked);
        const int density = asked == 2 ? 2 : 4;
        EXPECT_EQ(dense->density(), density);
        EXPECT_EQ(dense->width(), own->width() * density);
        EXPECT_FLOAT_EQ(dense->worldSize().x, own->worldSize().x) << "the same size in the world";
    }
    EXPECT_EQ(TextureCache::Get(head, 1), own);
    LogCapture log;
    EXPECT_EQ(TextureCache::Get("Sprites/missing.svg", 2)->density(), 1) << "a placeholder has its own pixels";
}
