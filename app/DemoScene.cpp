#include "app/DemoScene.h"

#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"

namespace {
// Runs right at a steady speed and hops when asked.
class DemoRunner : public ComponentT<DemoRunner>, public InputSink {
public:
    float speed = 3;
    float groundY = -3;
    void OnEnable() override { Input::SetSink(this); }
    void OnDisable() override {
        if (Input::Sink() == this) Input::SetSink(nullptr);
    }
    void OnPointer(const PointerEvent& e) override {
        if (e.type == PointerEvent::Type::Down) Hop();
    }
    void OnKey(const KeyEvent& e) override {
        if (e.down && !e.repeat && e.name == "Space") Hop();
    }
    void Update() override {
        Vector3 p = transform().position();
        velocityY_ -= 20 * Time::deltaTime;
        p.x += speed * Time::deltaTime;
        p.y = std::max(groundY, p.y + velocityY_ * Time::deltaTime);
        if (p.y == groundY) velocityY_ = 0;
        transform().SetPosition(p);
    }

private:
    void Hop() {
        if (transform().position().y <= groundY + 1e-3f) velocityY_ = 9;
    }
    float velocityY_ = 0;
};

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

// Scrolls a shared material sideways, wrapping after a whole picture.
class DemoScroll : public ComponentT<DemoScroll> {
public:
    std::shared_ptr<Material> material;
    float speed = 0.05f;  // pictures per second
    void Update() override {
        if (!material) return;
        float u = material->mainTextureOffset.x + speed * Time::deltaTime;
        material->mainTextureOffset.x = u - std::floor(u);
    }
};

class DemoSpin : public ComponentT<DemoSpin> {
public:
    float degreesPerSecond = 90;
    void Update() override {
        transform().SetLocalRotation(transform().localRotation() + degreesPerSecond * Time::deltaTime);
    }
};

class DemoDrift : public ComponentT<DemoDrift> {
public:
    float speed = 0.6f;
    void Update() override { transform().Translate({speed * Time::deltaTime, 0, 0}); }
};

SpriteRenderer* Sprite(GameObject* g, const std::string& file, const char* layer, int order) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = std::string(DemoScene::kFolder) + file;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

GameObject* Spawn(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(position);
    return g;
}

void Build(Scene&) {
    GameObject* runner = Spawn("Runner", {0, -3, 0});
    auto* body = Sprite(runner, "hero.svg", "Player", 0);
    body->pivot = {0.5f, 0};
    runner->AddComponent<DemoRunner>();

    GameObject* cam = Spawn("Main Camera", {5, 0, -10});
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5;
    cam->AddComponent<DemoFollow>()->target = runner;

    // The backdrop rides with the camera; its layers scroll their materials at different speeds.
    auto* sky = Sprite(Spawn("Sky", {0, 0, 30}, cam), "sky.svg", "Background", 0);
    sky->size = {18, 10};
    struct Layer { const char* name; const char* file; int order; Vector2 size; float y; float speed; };
    for (const Layer& l : {Layer{"Mountains", "mountains.svg", 1, {20, 4}, -3.4f, 0.02f},
                           Layer{"Hills", "hills.svg", 2, {24, 3}, -3.6f, 0.06f}}) {
        GameObject* g = Spawn(l.name, {0, l.y, 20.0f - l.order}, cam);
        auto* r = Sprite(g, l.file, "Background", l.order);
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = l.size;
        r->pivot = {0.5f, 0};
        r->sharedMaterial = Material::Shared(std::string("Demo") + l.name);
        auto* scroll = g->AddComponent<DemoScroll>();
        scroll->material = r->sharedMaterial;
        scroll->speed = l.speed;
    }

    GameObject* cloud = Spawn("Cloud", {2, 3, 5});
    auto* c = Sprite(cloud, "cloud.svg", "Background", 3);
    c->color.a = 0.85f;
    cloud->AddComponent<DemoDrift>();

    auto* ground = Sprite(Spawn("Ground", {-10, -3, 0}), "ground.svg", "Ground", 0);
    ground->drawMode = SpriteDrawMode::Tiled;
    ground->size = {200, 2};
    ground->pivot = {0, 1};

    for (int i = 0; i < 8; ++i) {
        auto* tree = Sprite(Spawn("Tree", {4.0f + i * 7.5f, -3, 1}), "tree.svg", "Default", 0);
        tree->pivot = {0.5f, 0};
        if (i % 2) tree->flipX = true;
    }
    for (int i = 0; i < 24; ++i) {
        const float x = 3.0f + i * 1.2f;
        GameObject* b = Spawn("Banana", {x, -1.2f + 0.8f * std::sin(i * 0.7f), 0});
        Sprite(b, "banana.svg", "Items", 0);
        b->AddComponent<DemoSpin>()->degreesPerSecond = 120;
    }
}

REGISTER_SCENE(DemoScene::kName, Build);
}  // namespace
