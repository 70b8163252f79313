#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/DemoScene.h"
#include "platform/engine/App.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/engine/Object.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/data/Settings.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;

namespace {
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kSky{0.2f, 0.2f, 0.2f, 1};

::testing::AssertionResult Near(Color got, Color want, float tolerance = 0.03f) {
    if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
        std::fabs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

// A scene with a camera over a 200x100 headless picture: 50 pixels per world unit,
// x from -2 to 2 and y from -1 to 1. Test pictures are written as SVG into a scratch folder.
struct RenderTest : ::testing::Test {
    std::string oldRoot;
    fs::path dir;
    std::unique_ptr<RenderTarget> target;
    Camera* camera = nullptr;

    void SetUp() override {
        Engine::Reset();
        TextureCache::Clear();
        Material::ForgetShared();
        SortingLayers::Reload();
        Settings::All();  // read the real settings before the root moves to the scratch folder
        oldRoot = Resources::Root();
        dir = fs::temp_directory_path() / ("zumbora-render-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Resources::SetRoot(dir.string());
        SceneManager::Register("RenderTest", [](Scene&) {});
        SceneManager::LoadSceneNow("RenderTest");
        target = RenderTarget::OpenHeadless(200, 100);
        ASSERT_TRUE(target);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(Vector3{0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = kSky;
    }
    void TearDown() override {
        Engine::Reset();
        target.reset();
        TextureCache::Clear();
        Material::ForgetShared();
        Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // A 100x100 picture (one world unit): `first` on the left (or top) half, `second` on the other.
    void WriteSvg(const std::string& name, const char* first, const char* second = nullptr, bool topBottom = false) {
        const std::string a = topBottom ? "x=\"0\" y=\"0\" width=\"100\" height=\"50\"" : "x=\"0\" y=\"0\" width=\"50\" height=\"100\"";
        const std::string b = topBottom ? "x=\"0\" y=\"50\" width=\"100\" height=\"50\"" : "x=\"50\" y=\"0\" width=\"50\" height=\"100\"";
        Write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect " + a + " fill=\"" +
                        first + "\"/><rect " + b + " fill=\"" + (second ? second : first) + "\"/></svg>");
    }
    SpriteRenderer* Sprite(const std::string& texture, Vector3 position, const char* layer = "Default", int order = 0) {
        auto* g = GameObject::Create(texture);
        g->transform().SetPosition(position);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = texture;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    Image Draw() {
        Renderer::Render(*target);
        target->Present();
        Image image;
        EXPECT_TRUE(target->ReadPixels(image));
        return image;
    }
    // The pixel under a world point.
    Color At(const Image& image, Vector2 world) const {
        const Vector2 s = camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(std::floor(s.x));
        const int y = static_cast<int>(std::floor(image.height - s.y));
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1, -1};
        return image.ColorAt(x, y);
    }
};
}  // namespace

TEST(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    Engine::Reset();
    SceneManager::Register("CameraTest", [](Scene&) {});
    SceneManager::LoadSceneNow("CameraTest");
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    struct Case {
        int width, height;
        float size;
        Vector3 camera;
        Vector2 screen, world;
    };
    const Case cases[] = {
        // 1280x720 at half-height 5: 72 pixels per unit, the centre of the screen on the camera.
        {1280, 720, 5, {10, 2, -10}, {640, 360}, {10, 2}},
        {1280, 720, 5, {10, 2, -10}, {0, 0}, {10 - 640 / 72.0f, -3}},
        {1280, 720, 5, {10, 2, -10}, {1280, 720}, {10 + 640 / 72.0f, 7}},
        {1280, 720, 5, {10, 2, -10}, {712, 432}, {11, 3}},
        // A portrait phone shows the landscape view in a 16:9 band across its middle
        // (1080 x 607.5 px): the band's top is 2 x size above its bottom, its width 16:9 of that.
        {1080, 1920, 5, {0, 0, -10}, {540, 960 + 303.75f}, {0, 5}},
        {1080, 1920, 5, {0, 0, -10}, {0, 960}, {-80 / 9.0f, 0}},
        // Zoomed in: half-height 2.5 doubles the pixels per unit.
        {1280, 720, 2.5f, {0, 0, -10}, {784, 360}, {1, 0}},
    };
    for (const Case& c : cases) {
        Screen::Set(c.width, c.height);
        cam->orthographicSize = c.size;
        cam->transform().SetPosition(c.camera);
        const Vector3 w = cam->ScreenToWorldPoint(Vector3{c.screen, 10});
        EXPECT_NEAR(w.x, c.world.x, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.z, c.camera.z + 10, 1e-4f);
        const Vector2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(cam->aspect(), static_cast<float>(c.width) / c.height, 1e-5f);
    }
    Screen::Set(1280, 720);
    Engine::Reset();
}

TEST(CameraTest, MainIsTheTaggedCameraElseTheFirstLiveOne) {
    Engine::Reset();
    SceneManager::Register("CameraTest", [](Scene&) {});
    SceneManager::LoadSceneNow("CameraTest");
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = GameObject::Create("first")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    auto* tagged = GameObject::Create("tagged");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    tagged->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    Engine::Reset();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenFartherZThenCreation) {
    SpriteRenderer* ground = Sprite("", {0, 0, 0}, "Ground");
    SpriteRenderer* back = Sprite("", {0, 0, 0}, "Background", 5);
    SpriteRenderer* near = Sprite("", {0, 0, 0}, "Default");
    SpriteRenderer* far = Sprite("", {0, 0, 5}, "Default");
    SpriteRenderer* lower = Sprite("", {0, 0, -3}, "Default", -1);
    SpriteRenderer* later = Sprite("", {0, 0, 0}, "Default");
    const std::vector<Renderable*> want{back, lower, far, near, later, ground};
    EXPECT_EQ(Renderer::DrawOrder(), want);

    // Hidden or disabled renderers leave the list; coming back keeps their creation place.
    near->SetEnabled(false);
    far->gameObject()->SetActive(false);
    EXPECT_EQ(Renderer::DrawOrder(), (std::vector<Renderable*>{back, lower, later, ground}));
    far->gameObject()->SetActive(true);
    near->SetEnabled(true);
    EXPECT_EQ(Renderer::DrawOrder(), want);

    // A copy is a later creation; a destroyed renderer is gone after the frame.
    auto* copy = GameObject::Instantiate(near->gameObject())->GetComponent<SpriteRenderer>();
    GameObject::Destroy(ground->gameObject());
    Engine::Frame(0.02f);
    EXPECT_EQ(Renderer::DrawOrder(), (std::vector<Renderable*>{back, lower, far, near, later, copy}));
}

TEST_F(RenderTest, UnknownSortingLayerLogsOnceAndDrawsAsDefault) {
    LogCapture log;
    SpriteRenderer* odd = Sprite("", {0, 0, 0}, "Nowhere", 1);
    SpriteRenderer* plain = Sprite("", {0, 0, 0}, "Default", 0);
    EXPECT_EQ(Renderer::DrawOrder(), (std::vector<Renderable*>{plain, odd}));
    Renderer::DrawOrder();
    int mentions = 0;
    for (const auto& e : log.Errors()) mentions += e.find("'Nowhere'") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST_F(RenderTest, SpritesLandWhereTheCameraSaysInTheirOrder) {
    WriteSvg("red.svg", "#ff0000");
    WriteSvg("green.svg", "#00ff00");
    WriteSvg("blue.svg", "#0000ff");
    Sprite("red.svg", {-1.5f, 0, 0});
    // Overlaps: a later layer covers an earlier one whatever the creation order.
    Sprite("green.svg", {0, 0, 0}, "Player");
    auto* under = Sprite("red.svg", {0, 0, 0}, "Background");
    under->size = {2, 1};
    // Same layer: the higher order covers.
    Sprite("blue.svg", {1.5f, 0.2f, 0}, "Items", 1);
    Sprite("red.svg", {1.5f, -0.2f, 0}, "Items", 0);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from resampled copies
        const Image image = Draw();
        EXPECT_TRUE(Near(At(image, {-1.5f, 0}), kRed));
        EXPECT_TRUE(Near(At(image, {-1.5f, 0.7f}), kSky)) << "above the sprite";
        EXPECT_TRUE(Near(At(image, {-1.5f, -0.7f}), kSky)) << "below the sprite";
        EXPECT_TRUE(Near(At(image, {0, 0}), kGreen));
        EXPECT_TRUE(Near(At(image, {0.8f, 0}), kRed)) << "the wide background sprite shows beside";
        EXPECT_TRUE(Near(At(image, {1.5f, 0.1f}), kBlue));
        EXPECT_TRUE(Near(At(image, {1.5f, -0.6f}), kRed));
    }
}

TEST_F(RenderTest, TransformPivotAndFlipPlaceThePicture) {
    WriteSvg("halves.svg", "#ff0000", "#00ff00");
    WriteSvg("tb.svg", "#ff0000", "#00ff00", true);
    // Mirrored sideways, top stays top; mirrored upside down, it does not.
    auto* sideways = Sprite("tb.svg", {-1.5f, 0.5f, 0});
    sideways->flipX = true;
    auto* upsideDown = Sprite("tb.svg", {0, -0.5f, 0});
    upsideDown->size = {1, 0.5f};
    upsideDown->flipY = true;
    // Pivot at the bottom-left corner: the picture grows up and right from the position.
    auto* corner = Sprite("halves.svg", {-2, -1, 0});
    corner->pivot = {0, 0};
    // Mirrored: green on the left.
    auto* flipped = Sprite("halves.svg", {0, 0.5f, 0});
    flipped->size = {1, 0.5f};
    flipped->flipX = true;
    // Scaled by its parent and turned a quarter: a tall bar, red half on the bottom.
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition(Vector3{1.5f, 0, 0});
    parent->transform().SetLocalScale({2, 2});
    auto* child = GameObject::Create("child", parent);
    child->transform().SetLocalRotation(90);
    auto* bar = child->AddComponent<SpriteRenderer>();
    bar->sprite = "halves.svg";
    bar->size = {0.8f, 0.2f};
    for (int frame = 0; frame < 2; ++frame) {
        const Image image = Draw();
        EXPECT_TRUE(Near(At(image, {-1.75f, -0.5f}), kRed));
        EXPECT_TRUE(Near(At(image, {-1.25f, -0.5f}), kGreen));
        EXPECT_TRUE(Near(At(image, {-1.5f, 0.75f}), kRed));
        EXPECT_TRUE(Near(At(image, {-1.5f, 0.25f}), kGreen));
        EXPECT_TRUE(Near(At(image, {0, -0.375f}), kGreen));
        EXPECT_TRUE(Near(At(image, {0, -0.625f}), kRed));
        EXPECT_TRUE(Near(At(image, {-0.5f, -0.9f}), kSky));
        EXPECT_TRUE(Near(At(image, {-0.25f, 0.5f}), kGreen));
        EXPECT_TRUE(Near(At(image, {0.25f, 0.5f}), kRed));
        EXPECT_TRUE(Near(At(image, {1.5f, -0.5f}), kRed));
        EXPECT_TRUE(Near(At(image, {1.5f, 0.5f}), kGreen));
        EXPECT_TRUE(Near(At(image, {1.0f, 0}), kSky)) << "turned, the bar is narrow across";
    }
}

TEST_F(RenderTest, TurnedOpaquePictureHasNoDarkEdges) {
    WriteSvg("red.svg", "#ff0000");
    auto* strip = Sprite("red.svg", {0, 0, 0});
    strip->drawMode = SpriteDrawMode::Tiled;
    strip->size = {1.6f, 0.5f};
    strip->transform().SetLocalRotation(30);
    const Image image = Draw();
    // Along the strip's middle, across the seam between its two repeats, and just outside its edges.
    int dark = 0;
    for (float t = -0.75f; t <= 0.75f; t += 0.01f) {
        const Vector2 along{std::cos(30 * Mathf::Deg2Rad) * t, std::sin(30 * Mathf::Deg2Rad) * t};
        const Vector2 across{-std::sin(30 * Mathf::Deg2Rad), std::cos(30 * Mathf::Deg2Rad)};
        for (float d : {0.0f, 0.27f, -0.27f}) {
            const Color c = At(image, along + across * d);
            if (c.r + c.g + c.b < 0.5f) ++dark;
        }
    }
    EXPECT_EQ(dark, 0);
}

TEST_F(RenderTest, TiledSpritesRepeatAndASharedMaterialScrollsThemAll) {
    WriteSvg("halves.svg", "#ff0000", "#00ff00");
    auto strip = [&](float y) {
        auto* r = Sprite("halves.svg", {-2, y, 0});
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {4, 0.5f};
        r->pivot = {0, 0.5f};
        r->sharedMaterial = Material::Shared("Strip");
        return r;
    };
    strip(0.5f);
    strip(-0.5f);
    // Between the strips, half a picture tall: the bottom half (v runs up), until scrolled up by half.
    WriteSvg("tb.svg", "#ff0000", "#00ff00", true);
    auto* square = Sprite("tb.svg", {0, 0, 0});
    square->drawMode = SpriteDrawMode::Tiled;
    square->size = {0.5f, 0.5f};
    square->sharedMaterial = Material::Shared("Column");
    const float xs[] = {-1.75f, -1.25f, -0.75f, -0.25f, 0.25f, 1.75f};
    auto expectStripes = [&](bool redFirst) {
        const Image image = Draw();
        for (float y : {0.5f, -0.5f})
            for (float x : xs) {
                const bool leftHalf = x - std::floor(x) < 0.5f;
                EXPECT_TRUE(Near(At(image, {x, y}), leftHalf == redFirst ? kRed : kGreen)) << x << "," << y;
            }
    };
    expectStripes(true);
    EXPECT_TRUE(Near(At(Draw(), {0, 0}), kGreen));
    Material::Shared("Column")->mainTextureOffset = {0, 0.5f};
    EXPECT_TRUE(Near(At(Draw(), {0, 0}), kRed));
    // Half a picture along: every stripe of both strips swaps colour.
    Material::Shared("Strip")->mainTextureOffset = {0.5f, 0};
    expectStripes(false);
    expectStripes(false);
    Material::Shared("Strip")->mainTextureOffset = {1.5f, 0};
    expectStripes(false);
}

TEST_F(RenderTest, TiledStripLeavesNoSeamBetweenRepeats) {
    // 37 pixels at 100 per unit make 18.5 screen pixels a repeat: edges fall between pixels.
    Write("tile.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"37\" height=\"37\">"
                      "<rect width=\"37\" height=\"37\" fill=\"#00ff00\"/></svg>");
    auto* strip = Sprite("tile.svg", {0, 0, 0});
    strip->drawMode = SpriteDrawMode::Tiled;
    strip->size = {5, 0.37f};
    for (float offset : {0.0f, 0.3f, 0.77f}) {
        strip->uvOffset = {offset, 0};
        for (int frame = 0; frame < 2; ++frame) {
            const Image image = Draw();
            for (int x = 0; x < image.width; ++x)
                ASSERT_TRUE(Near(image.ColorAt(x, image.height / 2), kGreen)) << "column " << x << ", offset " << offset;
        }
    }
}

TEST_F(RenderTest, AStillWorldIsCopiedFromItsKeptPictureAndAChangeShowsAtOnce) {
    WriteSvg("half.svg", "#ff0000", "#0000ff");
    auto* sprite = Sprite("half.svg", {-1, 0, 0});
    sprite->color = {1, 1, 1, 0.5f};  // blended: a copy that lost the background would show
    // The first frame is drawn, the second makes the kept picture, the third copies it.
    const Image drawn = Draw(), made = Draw(), copied = Draw();
    EXPECT_EQ(made.argb, drawn.argb);
    EXPECT_EQ(copied.argb, drawn.argb);

    sprite->transform().SetPosition(Vector3{1, 0, 0});
    const Image moved = Draw();
    EXPECT_TRUE(Near(At(moved, {-1, 0}), kSky)) << "the old place is empty";
    EXPECT_FALSE(Near(At(moved, {1.25f, 0}), kSky)) << "the sprite shows where it went";
    camera->backgroundColor = kGreen;
    EXPECT_TRUE(Near(At(Draw(), {-1, 0}), kGreen)) << "the clear colour is part of the picture";
}

// A picture not drawn for a while (a scene left behind) is let go; drawn again, it comes back
// as it was. One shown only through a still world's kept picture counts as drawn.
TEST_F(RenderTest, APictureNotDrawnForAWhileIsLetGoAndComesBackTheSame) {
    WriteSvg("half.svg", "#ff0000", "#0000ff");
    WriteSvg("scaled.svg", "#00ff00", "#ff0000");
    auto* small = Sprite("half.svg", {-1, 0, 0});
    auto* scaled = Sprite("scaled.svg", {1, 0, 0});
    scaled->size = {1, 2};  // resampled, not drawn at its own size
    const Image first = Draw();
    Texture* t = TextureCache::Get("half.svg");
    const int longer = 400;  // frames: more than pictures are kept undrawn
    for (int i = 0; i < longer; ++i) Draw();  // nothing moves: the kept picture is shown
    EXPECT_TRUE(t->IsUploadedTo(target->native())) << "shown through the still world";

    small->gameObject()->SetActive(false);
    scaled->gameObject()->SetActive(false);
    for (int i = 0; i < longer; ++i) Draw();
    EXPECT_FALSE(t->IsUploadedTo(target->native()));
    EXPECT_FALSE(TextureCache::Get("scaled.svg")->IsUploadedTo(target->native()));
    small->gameObject()->SetActive(true);
    scaled->gameObject()->SetActive(true);
    EXPECT_EQ(Draw().argb, first.argb);
}

TEST_F(RenderTest, APictureScaledByTheRendererKeepsItsPixelsAndInk) {
    // Red on the left half, clear on the right; uploaded as a GPU would keep it (no decoded pixels).
    Write("left.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                      "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/></svg>");
    Texture* t = TextureCache::Get("left.svg");
    ASSERT_TRUE(t->Native(target->native()));
    EXPECT_EQ(t->Resampled(target->native(), 200, 100), nullptr) << "made once a size is asked for twice";
    SDL_Texture* scaled = t->Resampled(target->native(), 200, 100);
    ASSERT_TRUE(scaled);
    const auto* ink = t->RegionsOf(scaled);
    ASSERT_TRUE(ink);
    ASSERT_FALSE(ink->empty());
    for (const InkRegion& r : *ink) EXPECT_LE(r.x0, 100) << "the clear right half is no ink";

    auto* sprite = Sprite("left.svg", {0, 0, 0});
    sprite->size = {4, 2};  // the whole 200x100 picture
    const Image image = Draw();
    EXPECT_TRUE(Near(At(image, {-1, 0}), kRed));
    EXPECT_TRUE(Near(At(image, {1, 0}), kSky));
}

TEST_F(RenderTest, ALargePictureKeepsOnlyItsResampledCopyUntilItsSizeChanges) {
    // Red on the left half, clear on the right, large enough that only the scaled copy is kept.
    Write("large.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1100\" height=\"1000\">"
                       "<rect x=\"0\" y=\"0\" width=\"550\" height=\"1000\" fill=\"#ff0000\"/></svg>");
    ASSERT_GE(1100LL * 1000, Texture::kLargeTexels);
    auto* sprite = Sprite("large.svg", {0, 0, 0});
    sprite->size = {4, 2};  // drawn at 200x100
    const Image first = Draw();
    EXPECT_TRUE(Near(At(first, {-1, 0}), kRed)) << "the copy is made at the first draw";
    EXPECT_TRUE(Near(At(first, {1, 0}), kSky));
    Texture* t = TextureCache::Get("large.svg");
    EXPECT_FALSE(t->HoldsFullUpload());
    // Another size needs the upload, which was let go: it is decoded again.
    sprite->size = {2, 1};
    for (int frame = 0; frame < 3; ++frame) {
        const Image image = Draw();
        EXPECT_TRUE(Near(At(image, {-0.5f, 0}), kRed)) << "frame " << frame;
        EXPECT_TRUE(Near(At(image, {0.5f, 0}), kSky)) << "frame " << frame;
        EXPECT_TRUE(Near(At(image, {-1.5f, 0}), kSky)) << "frame " << frame;
    }
    EXPECT_TRUE(t->HoldsFullUpload());
    // At that size for good (a backdrop the menus showed at another size, now in a level),
    // the copy is enough again; a move (a still world would show its kept picture) keeps it drawn.
    const Image steady = Draw();
    for (int frame = 0; frame < 400; ++frame) {
        sprite->transform().SetPosition(Vector3{frame % 2 * 0.001f, 0, 0});
        Draw();
    }
    EXPECT_FALSE(t->HoldsFullUpload());
    sprite->transform().SetPosition(Vector3{0, 0, 0});
    EXPECT_EQ(Draw().argb, steady.argb);
}

TEST_F(RenderTest, ALargePicturesDrawnSizeCopyComesBackFromTheArtCacheAsItWasMade) {
    struct Folder {
        std::string old = ArtCache::Folder();
        ~Folder() { ArtCache::SetFolder(old); }
    } restore;
    const fs::path art = dir / "art";
    ArtCache::SetFolder(art.string());
    Write("large.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1100\" height=\"1000\">"
                       "<rect x=\"0\" y=\"0\" width=\"550\" height=\"1000\" fill=\"#ff0000\" fill-opacity=\"0.6\"/></svg>");
    SpriteRenderer* sprite = nullptr;
    auto drawAt = [&](Vector2 size) {
        sprite->size = size;
        return Draw();
    };
    auto newStart = [&] {  // the pictures are forgotten, and so is the sprite that held one
        if (sprite) sprite->gameObject()->SetActive(false);
        TextureCache::Clear();
        sprite = Sprite("large.svg", {0, 0, 0});
    };
    newStart();
    auto copies = [&] {  // entries of a picture made from a file carry a fourth part in their name
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(art)) {
            const std::string name = e.path().filename().string();
            if (std::count(name.begin(), name.end(), '-') == 3) found.push_back(e.path());
        }
        return found;
    };
    const Image made = drawAt({4, 2});  // 200x100
    ASSERT_EQ(copies().size(), 1u) << "the copy at its drawn size is kept beside the picture";
    struct Case { const char* what; std::function<void()> before; };
    const Case cases[] = {
        {"kept", [] {}},
        {"damaged", [&] { fs::resize_file(copies()[0], fs::file_size(copies()[0]) - 4); }},
        {"gone", [&] { fs::remove(copies()[0]); }},
    };
    for (const Case& c : cases) {
        newStart();
        c.before();
        EXPECT_EQ(drawAt({4, 2}).argb, made.argb) << c.what;
        EXPECT_EQ(copies().size(), 1u) << c.what << ": made and kept again";
    }
    // Taken from the cache, the picture itself is still had when another size is asked for.
    newStart();
    drawAt({4, 2});
    for (int frame = 0; frame < 3; ++frame) {
        const Image image = drawAt({2, 1});
        EXPECT_FALSE(Near(At(image, {-0.5f, 0}), kSky)) << "frame " << frame;
        EXPECT_TRUE(Near(At(image, {0.5f, 0}), kSky)) << "frame " << frame;
        EXPECT_TRUE(Near(At(image, {-1.5f, 0}), kSky)) << "frame " << frame;
    }
}

TEST_F(RenderTest, TintAndAlphaBlendOverTheBackground) {
    WriteSvg("white.svg", "#ffffff");
    camera->backgroundColor = kBlue;
    auto* half = Sprite("white.svg", {-1, 0, 0});
    half->color = {1, 0, 0, 0.5f};
    auto* yellow = Sprite("white.svg", {1, 0, 0});
    yellow->color = {1, 1, 0, 1};
    auto* gone = Sprite("white.svg", {0, 0.7f, 0});
    gone->color.a = 0;
    for (int frame = 0; frame < 2; ++frame) {
        const Image image = Draw();
        EXPECT_TRUE(Near(At(image, {-1, 0}), {0.5f, 0, 0.5f, 1}));
        EXPECT_TRUE(Near(At(image, {1, 0}), {1, 1, 0, 1}));
        EXPECT_TRUE(Near(At(image, {0, 0.7f}), kBlue));
    }
}

TEST_F(RenderTest, PicturesCopiedAtTheirOwnSizeKeepClearOpaqueAndSeeThroughParts) {
    // Three columns of 64 px: clear but for one dot, opaque red, half-transparent green.
    Write("columns.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"96\">"
                         "<rect x=\"60\" y=\"90\" width=\"2\" height=\"2\" fill=\"#0000ff\"/>"
                         "<rect x=\"64\" y=\"0\" width=\"64\" height=\"96\" fill=\"#ff0000\"/>"
                         "<rect x=\"128\" y=\"0\" width=\"64\" height=\"96\" fill=\"#00ff00\" fill-opacity=\"0.5\"/></svg>");
    auto* r = Sprite("columns.svg", {0, 0, 0});
    r->size = {3.84f, 1.92f};  // 192 x 96 pixels on screen: its own size
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
    };
    const Color halfGreen = mix(kSky, kGreen, 0.5f);
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        r->color.a = alpha;
        for (int frame = 0; frame < 2; ++frame) {
            const Image image = Draw();
            EXPECT_TRUE(Near(At(image, {-1.3f, 0}), kSky));
            EXPECT_TRUE(Near(At(image, {-0.7f, -0.86f}), mix(kSky, kBlue, alpha))) << "a dot in the clear part";
            EXPECT_TRUE(Near(At(image, {-0.3f, 0}), mix(kSky, kRed, alpha)));
            EXPECT_TRUE(Near(At(image, {1.3f, 0}), mix(kSky, halfGreen, alpha)));
        }
    }
}

TEST_F(RenderTest, SceneDataSetsSpriteAndCameraFields) {
    const auto objects = nlohmann::json::parse(R"([
        {"name": "cam", "components": [{"type": "Camera", "orthographicSize": 3, "backgroundColor": "#102030"}]},
        {"name": "a", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/x.png", "color": [1, 0.5, 0, 0.25],
            "flipX": true, "size": [4, 1], "pivot": [0, 1], "sortingLayerName": "Ground", "sortingOrder": 3,
            "drawMode": "tiled", "uvOffset": [0.5, 0], "material": "Far"}]},
        {"name": "b", "components": [{"type": "SpriteRenderer", "material": "Far", "drawMode": "sideways"}]}
    ])");
    LogCapture log;
    ASSERT_TRUE(SceneManager::BuildFromData(objects, nullptr, "test scene"));
    auto* cam = GameObject::Find("cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
    EXPECT_TRUE(Near(cam->backgroundColor, {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}, 1e-3f));
    auto* a = GameObject::Find("a")->GetComponent<SpriteRenderer>();
    auto* b = GameObject::Find("b")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(a->sprite, "Sprites/x.png");
    EXPECT_EQ(a->color, (Color{1, 0.5f, 0, 0.25f}));
    EXPECT_TRUE(a->flipX);
    EXPECT_EQ(a->size, (Vector2{4, 1}));
    EXPECT_EQ(a->pivot, (Vector2{0, 1}));
    EXPECT_EQ(a->sortingLayerName, "Ground");
    EXPECT_EQ(a->sortingOrder, 3);
    EXPECT_EQ(a->drawMode, SpriteDrawMode::Tiled);
    EXPECT_EQ(a->uvOffset, (Vector2{0.5f, 0}));
    ASSERT_TRUE(a->sharedMaterial);
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial) << "one material by name";
    EXPECT_EQ(b->drawMode, SpriteDrawMode::Simple);
    EXPECT_TRUE(log.Contains("drawMode 'sideways'"));
}

TEST_F(RenderTest, MissingOrCorruptPicturesShowMagentaAndNameTheFile) {
    Write("broken.png", "\x89PNG but not really");
    Write("empty.svg", "");
    LogCapture log;
    Sprite("missing.png", {-1.2f, 0, 0});
    Sprite("broken.png", {0, 0, 0});
    Sprite("empty.svg", {1.2f, 0, 0});
    const Image image = Draw();
    for (const char* name : {"missing.png", "broken.png", "empty.svg"}) {
        Texture* t = TextureCache::Get(name);
        EXPECT_TRUE(t->isPlaceholder()) << name;
        EXPECT_NEAR(t->worldSize().x, Texture::kPlaceholderSize / 100.0f, 1e-6f);
        EXPECT_TRUE(log.Contains(std::string("texture ") + name)) << name;
    }
    EXPECT_TRUE(Near(At(image, {-1.2f, 0}), kMagenta));
    EXPECT_TRUE(Near(At(image, {0, 0}), kMagenta));
    EXPECT_TRUE(Near(At(image, {1.2f, 0}), kMagenta));
    // Loaded once: drawing again reports nothing new.
    const size_t errors = log.Errors().size();
    Draw();
    EXPECT_EQ(log.Errors().size(), errors);
}

TEST_F(RenderTest, SvgTakesItsWorldSizeAtOneHundredPixelsPerUnit) {
    Write("wide.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"250\" height=\"40\">"
                      "<rect width=\"250\" height=\"40\" fill=\"#00ff00\"/></svg>");
    auto* r = Sprite("wide.svg", {0, 0, 0});
    EXPECT_NEAR(r->worldSize().x, 2.5f, 1e-5f);
    EXPECT_NEAR(r->worldSize().y, 0.4f, 1e-5f);
    r->size = {0, 1};  // one axis given, the other from the picture
    EXPECT_NEAR(r->worldSize().x, 2.5f, 1e-5f);
    EXPECT_NEAR(r->worldSize().y, 1, 1e-5f);
    EXPECT_EQ(TextureCache::Count(), 1u);
}

TEST_F(RenderTest, ScreenshotIsWrittenAndLoadsBack) {
    WriteSvg("red.svg", "#ff0000");
    Sprite("red.svg", {0, 0, 0});
    Draw();
    ASSERT_TRUE(target->SaveScreenshot((dir / "shot.png").string()));
    // Read back through the same loader the game uses, and drawn again: the same picture.
    Texture* shot = TextureCache::Get("shot.png");
    EXPECT_FALSE(shot->isPlaceholder());
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 100);
    GameObject::Destroy(GameObject::Find("red.svg"));
    Engine::Frame(0.02f);
    auto* copy = Sprite("shot.png", {0, 0, 0});
    copy->size = {4, 2};
    const Image image = Draw();
    EXPECT_TRUE(Near(At(image, {0, 0}), kRed));
    EXPECT_TRUE(Near(At(image, {-1.5f, 0.8f}), kSky));

    LogCapture log;
    const std::string bad = (dir / "no-such-folder" / "shot.png").string();
    EXPECT_FALSE(target->SaveScreenshot(bad));
    EXPECT_TRUE(log.Contains(bad));
}

TEST_F(RenderTest, NoCameraClearsToBlackWithoutCrashing) {
    WriteSvg("red.svg", "#ff0000");
    Sprite("red.svg", {0, 0, 0});
    GameObject::Destroy(camera->gameObject());
    Engine::Frame(0.02f);
    const Image image = Draw();
    EXPECT_TRUE(Near(image.ColorAt(100, 50), Color::Black()));
}

TEST(AppTest, HeadlessRunOfTheDemoSavesTwoDifferentFrames) {
    Engine::Reset();
    const fs::path dir = fs::temp_directory_path() / ("zumbora-app-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    AppOptions o;
    o.headless = true;
    o.width = 320;
    o.height = 180;
    o.frames = 40;
    o.startScene = DemoScene::kName;
    o.screenshots = {{1, (dir / "first.png").string()}, {40, (dir / "last.png").string()}};
    EXPECT_EQ(App::Run(o), 0);
    std::ifstream a(dir / "first.png", std::ios::binary), b(dir / "last.png", std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(a)), {}), last((std::istreambuf_iterator<char>(b)), {});
    EXPECT_GT(first.size(), 1000u);
    EXPECT_GT(last.size(), 1000u);
    EXPECT_NE(first, last) << "the demo moves between the two frames";
    Engine::Reset();

    // Asking for a frame the run never reaches, or a scene that does not exist, fails the run.
    LogCapture log;
    o.frames = 2;
    o.screenshots = {{5, (dir / "never.png").string()}};
    EXPECT_NE(App::Run(o), 0);
    EXPECT_TRUE(log.Contains("never.png"));
    Engine::Reset();
    o.screenshots.clear();
    o.startScene = "NoSuchScene";
    EXPECT_NE(App::Run(o), 0);
    Engine::Reset();
    fs::remove_all(dir);
}

TEST(AppTest, WindowRunsOnTheDummyDriverAndFailsClearlyWithNoDisplay) {
    Engine::Reset();
    const fs::path shot = fs::temp_directory_path() / ("zumbora-window-" + std::to_string(::getpid()) + ".png");
    const char* was = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = was ? was : "";
    AppOptions o;
    o.width = 160;
    o.height = 90;
    o.frames = 3;
    o.startScene = DemoScene::kName;
    o.screenshots = {{3, shot.string()}};
    // Asked for by name, SDL's dummy driver gives a window that draws in memory.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(App::Run(o), 0);
    EXPECT_TRUE(fs::exists(shot));
    Engine::Reset();
    // A driver that cannot start is an error, not a crash.
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    o.screenshots.clear();
    EXPECT_EQ(App::Run(o), 1);
    if (was) ::setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else ::unsetenv("SDL_VIDEODRIVER");
    Engine::Reset();
    fs::remove(shot);
}
