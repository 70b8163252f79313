#pragma once
// A small play world over a fresh game: a long flat floor with its top at y = -3, a
// one-way platform, a vine hanging from a fixed point, the main camera, the play screen
// and the hero built as the play scene builds it, standing at x = 0. Frames are 1/60 s.
#include <functional>
#include <string>

#include "FreshGame.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Time.h"
#include "player/EffectorPassThrough.h"
#include "player/AnimationControl.h"
#include "player/HeroPrefab.h"
#include "player/PlayerController.h"

// Runs a callback in its own Update, after the hero's (it joins the update list later).
struct AfterHeroUpdate : ComponentT<AfterHeroUpdate> {
    std::function<void()> action;
    void Update() override {
        if (action) action();
    }
};

struct HeroWorld : FreshGame {
    static constexpr float kFrame = 1.0f / 60;
    static constexpr float kPlatformTop = -1;
    static constexpr float kPlatformX = 20;

    PlayerController* hero = nullptr;
    Rigidbody2D* body = nullptr;
    PagePlay* page = nullptr;
    Camera* camera = nullptr;
    PlatformEffector2D* effector = nullptr;
    EffectorPassThrough* passThrough = nullptr;
    Rigidbody2D* vine = nullptr;

    void SetUp() override {
        FreshGame::SetUp();
        Engine::Reset();
        Physics2D::ResetSettings();
        EventSystem::Reset();
        Screen::Set(1920, 1080);
        Modules::runEndless = false;
        Modules::levelRun = 2;  // past the first level's hints
    }
    void TearDown() override {
        Engine::Reset();
        Physics2D::ResetSettings();
        Modules::listTask.clear();
        FreshGame::TearDown();
    }

    // Builds the world and runs its first frame (Start: gravity, the reset, the saved distance).
    void Load(std::function<void()> extra = {}) {
        SceneManager::Register("HeroWorld", [this, extra](Scene&) {
            Build();
            if (extra) extra();
        });
        SceneManager::LoadSceneNow("HeroWorld");
        Frames(1);
    }

    static GameObject* Solid(const std::string& name, Vector2 centre, Vector2 size, const char* layer = "Ground") {
        GameObject* g = GameObject::Create(name);
        g->layer = Layers::NameToLayer(layer);
        g->tag = "Ground";
        g->transform().SetPosition(centre);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }

    void Build() {
        Solid("Floor", {40, -4}, {120, 2});

        GameObject* platform = Solid("Platform", {kPlatformX, kPlatformTop - 0.15f}, {6, 0.3f});
        effector = platform->AddComponent<PlatformEffector2D>();
        passThrough = platform->AddComponent<EffectorPassThrough>();

        // A rope from a fixed point: kinematic until grabbed, then it swings.
        GameObject* v = GameObject::Create("Vine");
        v->layer = Layers::NameToLayer("Vines");
        v->transform().SetPosition(Vector2{30, 0.5f});
        vine = v->AddComponent<Rigidbody2D>();
        vine->SetBodyType(RigidbodyType2D::Kinematic);
        auto* rope = v->AddComponent<BoxCollider2D>();
        rope->SetSize({0.2f, 3});
        rope->SetIsTrigger(true);
        v->AddComponent<HingeJoint2D>()->SetAnchor({0, 1.5f});

        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(Vector3{0, 0, -10});
        camera = cam->AddComponent<Camera>();

        page = GameObject::Create("PagePlay")->AddComponent<PagePlay>();

        GameObject* h = BuildHero(nullptr);
        hero = h->GetComponent<PlayerController>();
        body = h->GetComponent<Rigidbody2D>();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kFrame);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Frames until `done` holds, at most `limit` seconds; false when it never did.
    static bool Until(const std::function<bool()>& done, float limit = 5) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            Engine::Frame(kFrame);
        }
        return done();
    }

    void StartRunning() {
        hero->playerStates = PlayerStates::Run;
        Frames(2);
    }
    // Puts the hero at `x`, feet on the surface at `y`, at rest.
    void PlaceHero(float x, float y) {
        hero->transform().SetPosition(Vector2{x, y});
        body->SetVelocity({0, 0});
        Frames(2);
    }
    float HeroX() const { return hero->transform().position().x; }
    float HeroY() const { return hero->transform().position().y; }
    float Vy() const { return body->velocity().y; }
    float AnimationSpeed() const { return hero->animator->skeletonAnimation->skeleton().Speed(); }
};
