/*
 * Builds the "Demo" scene and defines the small components that move it. Build spawns a runner
 * with the hero's skeleton as its child, a camera, the jungle layers as children of that camera,
 * the ground strips and a row of bananas. Each frame DemoRunner moves the runner in Update, and
 * DemoFollow carries the camera after it in LateUpdate. Pointer and key events reach the runner
 * through the input sink, which it holds while enabled.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "core/BGPrallax.h"
#include "platform/render/Camera.h"
#include "platform/engine/Input.h"
#include "platform/render/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "player/AnimationControl.h"

namespace {
struct DemoRunnerDefaults {
    float speed = 3;
    float groundY = -3;
    float hopSpeed = 9;
    float gravity = 20;
};

// Runs right at a steady speed and hops when asked, playing its skeleton's run and jump.
class DemoRunner : public ComponentT<DemoRunner>, public InputSink {
public:
    float speed = DemoRunnerDefaults{}.speed;
    float groundY = DemoRunnerDefaults{}.groundY;
    Handle<AnimationControl> animator;
    void OnEnable() override { Input::SetSink(this); }
    void OnDisable() override {
        // Another object may have become the sink in the meantime; clearing it without this test
        // would cut that one off.
        if (Input::Sink() == this) Input::SetSink(nullptr);
    }
    void Start() override { Run(); }
    void OnPointer(const PointerEvent& e) override {
        if (e.type == PointerEvent::Type::Down) Hop();
    }
    void OnKey(const KeyEvent& e) override {
        // Key repeats are ignored, so holding Space gives one hop, not another at each landing.
        if (e.down && !e.repeat && e.name == "Space") Hop();
    }
    void Update() override {
        Vector3 p = transform().position();
        velocityY_ -= DemoRunnerDefaults{}.gravity * Time::deltaTime;
        p.x += speed * Time::deltaTime;
        // The clamp is the whole collision: groundY is the one floor the runner knows.
        p.y = std::max(groundY, p.y + velocityY_ * Time::deltaTime);
        // std::max returned groundY itself, so the exact comparison holds. On the ground gravity
        // still pulls every frame, and the reset keeps that speed from building up.
        if (p.y == groundY) velocityY_ = 0;
        transform().SetPosition(p);
    }
    // Handles are listed by hand, so a further Handle field needs its own Remap call.
    void RemapReferences(const ReferenceMap& m) override { m.Remap(animator); }

private:
    void Run() {
        if (animator) animator->Play("run", true, 1);
    }
    void Hop() {
        // No second hop in the air. The small margin allows for rounding in the position read back
        // from the transform.
        if (transform().position().y > groundY + 1e-3f) return;
        velocityY_ = DemoRunnerDefaults{}.hopSpeed;
        // The run comes back through this callback, not through landing; Update does not touch the
        // animation.
        if (animator) animator->Play("jump", false, 1, [this] { Run(); });
    }
    float velocityY_ = 0;
};

// Copies the target's x plus an offset and keeps its own y and z, so hops do not shake the
// picture. Working in LateUpdate lets it read the position the runner reached in this frame's
// Update.
class DemoFollow : public ComponentT<DemoFollow> {
public:
    Handle<GameObject> target;
    float offsetX = 5;
    void LateUpdate() override {
        if (!target) return;
        Vector3 p = transform().position();
        p.x = target->transform().position().x + offsetX;
        transform().SetPosition(p);
    }
    void RemapReferences(const ReferenceMap& m) override { m.Remap(target); }
};

// Bobs up and down about where it started, like a banana waiting to be taken.
class DemoBob : public ComponentT<DemoBob> {
public:
    float height = 0.15f;
    float cyclesPerSecond = 0.8f;
    float phase = 0;  // in cycles
    // Taken in Start, after Build has placed the object; Update works from this height, so the
    // bobbing cannot drift.
    void Start() override { baseY_ = transform().localPosition().y; }
    void Update() override {
        Vector3 p = transform().localPosition();
        // height is the swing to either side, 0.3 units from bottom to top. At 0.8 cycles a second
        // one bob takes 1.25 seconds.
        p.y = baseY_ + height * std::sin(2 * Mathf::PI * (cyclesPerSecond * Time::time + phase));
        transform().SetLocalPosition(p);
    }

private:
    float baseY_ = 0;
};

SpriteRenderer* Sprite(GameObject* g, const std::string& file, const char* layer, int order) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = file;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

GameObject* Spawn(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(position);
    return g;
}

// A strip of a tile repeated along x, its top edge at `top`.
void Strip(const std::string& name, const std::string& tile, float left, float top, Vector2 size, const char* layer,
           int order) {
    auto* r = Sprite(Spawn(name, {left, top, 0}), tile, layer, order);
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = size;
    // The pivot is the top left corner, so the strip reaches right and down from (left, top).
    r->pivot = {0, 1};
}

void Build(Scene&) {
    const std::string ground = "Sprites/Ground/";
    GameObject* runner = Spawn("Runner", {0, DemoRunnerDefaults{}.groundY, 0});
    GameObject* hero = Spawn("Hero", {}, runner);
    auto* skeleton = hero->AddComponent<SkeletonAnimation>();
    skeleton->skeletonName = "hero";
    skeleton->sortingLayerName = "Player";
    auto* animator = runner->AddComponent<AnimationControl>();
    animator->isPlayer = true;
    runner->AddComponent<DemoRunner>()->animator = animator;

    // x 5 equals the runner's start at 0 plus DemoFollow's offsetX, so the view does not jump on
    // the first frame.
    GameObject* cam = Spawn("Main Camera", {5, 0, -10});
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = DemoScene::kHalfHeight;
    cam->AddComponent<DemoFollow>()->target = runner;

    // The jungle rides with the camera; each layer scrolls its own shared material, the
    // nearer the faster. Two pictures across, so wide screens are covered too.
    const float height = 2 * DemoScene::kHalfHeight, width = height * 1920 / 1080;
    struct Layer { const char* name; float speed; };
    const Layer layers[] = {{"far", 0.0004f}, {"middle", 0.001f}, {"near", 0.002f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* g = Spawn(std::string("Jungle ") + layers[i].name, {0, 0, 30.0f - 10 * i}, cam);
        auto* r = Sprite(g, std::string("Sprites/Background/") + layers[i].name + ".svg", "Background", 0);
        // The view is 10 units high and a 1920 by 1080 picture about 17.8 wide, so the layer is
        // about 35.6 wide. The texture scale of 2 below fits two pictures into it without
        // stretching.
        r->size = {2 * width, height};
        r->sharedMaterial = Material::Shared(std::string("Jungle ") + layers[i].name);
        r->sharedMaterial->mainTextureScale = {2, 1};
        auto* parallax = g->AddComponent<BGPrallax>();
        parallax->X = true;
        parallax->speed = layers[i].speed;
        parallax->OrderInLayer = i;
    }

    // The grass covers y -3 to -4 and the dirt starts right below. Its top must match the runner's
    // groundY of -3, or the hero floats or sinks.
    Strip("Grass", ground + "grass_top.svg", -10, -3, {200, 1}, "Ground", 0);
    Strip("Dirt", ground + "dirt.svg", -10, -4, {200, 1}, "Ground", 0);
    // Scenery: nothing in DemoRunner lets the hero land on it.
    Strip("Platform", ground + "platform_wood.svg", 9, -0.6f, {4, 0.4f}, "Ground", 0);
    auto* vine = Sprite(Spawn("Vine", {18, 5, 0}), ground + "vine.svg", "Default", 0);
    vine->drawMode = SpriteDrawMode::Tiled;
    vine->size = {0.4f, 4};
    // Hung by the middle of its top edge from y 5, the upper edge of the view, down to y 1.
    vine->pivot = {0.5f, 1};

    // Bananas stand 1.2 apart from x 3 to 30.6, their heights on a wave between about -2 and -0.4.
    // Each starts 0.15 of a cycle after its neighbour, so the bobbing runs along the row.
    for (int i = 0; i < 24; ++i) {
        const float x = 3.0f + i * 1.2f;
        GameObject* b = Spawn("Banana", {x, -1.2f + 0.8f * std::sin(i * 0.7f), 0});
        Sprite(b, std::string(DemoScene::kFolder) + "banana.svg", "Items", 0);
        b->AddComponent<DemoBob>()->phase = i * 0.15f;
    }
}

REGISTER_SCENE(DemoScene::kName, Build);
}  // namespace
