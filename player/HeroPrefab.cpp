#include "player/HeroPrefab.h"

#include <memory>
#include <string>

#include "core/InputManager.h"
#include "core/PlayInput.h"
#include "platform/Collider2D.h"
#include "platform/HingeJoint2D.h"
#include "platform/Layers.h"
#include "platform/Object.h"
#include "platform/Rigidbody2D.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SpriteRenderer.h"
#include "player/AnimationControl.h"
#include "player/PlayerController.h"

namespace {
GameObject* Child(GameObject* parent, const std::string& name, Vector2 at = {}, bool active = true) {
    GameObject* g = GameObject::Create(name, parent);
    g->tag = parent->tag;
    g->layer = parent->layer;
    g->transform().SetLocalPosition(Vector3{at});
    g->SetActive(active);
    return g;
}

template <class C>
C* Frictionless(C* c) {
    c->SetFriction(0);  // the hero's speed is set every frame; friction would only hold it on walls
    return c;
}
}  // namespace

GameObject* BuildHero(GameObject* parent) {
    const HeroPrefabDefaults d;
    GameObject* hero = GameObject::Create("Hero", parent);
    hero->tag = "Player";
    hero->layer = Layers::NameToLayer("Player");
    hero->transform().SetLocalPosition(d.position);

    auto* body = hero->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetMass(d.mass);
    body->SetFreezeRotation(true);

    GameObject* bodyObject = Child(hero, "Body");
    auto* box = Frictionless(bodyObject->AddComponent<BoxCollider2D>());
    box->SetSize({d.bodySize.x, d.bodySize.y - d.footRadius});
    box->SetOffset({0, d.footRadius + (d.bodySize.y - d.footRadius) / 2});
    auto* feet = Frictionless(bodyObject->AddComponent<CircleCollider2D>());
    feet->SetRadius(d.footRadius);
    feet->SetOffset({0, d.footRadius});

    GameObject* groundCheck = Child(hero, "GroundCheck", d.groundCheck);

    auto* hinge = hero->AddComponent<HingeJoint2D>();
    hinge->SetAnchor(d.hands);
    hinge->SetEnabled(false);  // only while swinging

    GameObject* skeleton = Child(hero, "Skeleton");
    auto* renderer = skeleton->AddComponent<SkeletonAnimation>();
    renderer->skeletonName = "hero";
    renderer->animationName = "idle";
    renderer->sortingLayerName = "Player";
    auto* animator = skeleton->AddComponent<AnimationControl>();
    animator->isPlayer = true;

    // The canopy is drawn by the skeleton's "fly"; this object only marks the glide.
    GameObject* parachute = Child(hero, "Parachute", {}, false);

    GameObject* surf = Child(hero, "SurfEffect", d.surfEffectAt, false);
    auto* spray = surf->AddComponent<SpriteRenderer>();
    spray->sprite = "Sprites/Hero/surf_splash.svg";
    spray->size = d.surfEffectSize;
    spray->sortingLayerName = "Effects";

    auto controller = std::make_unique<PlayerController>();
    controller->groundCheck = groundCheck;
    controller->bodyCollider = box;
    controller->animator = animator;
    controller->parachute = parachute;
    controller->fxSurt = surf;
    controller->skateboard = Child(hero, "Skateboard", {}, false);
    controller->flyingCarpet = Child(hero, "FlyingCarpet", {}, false);
    controller->Rhino = Child(hero, "Rhino", {}, false);
    controller->Bird = Child(hero, "Bird", {}, false);
    controller->protect = Child(hero, "Protect", {}, false);
    controller->protect->tag = "Protect";  // bushes know the shield by it
    controller->magnet = Child(hero, "Magnet", {}, false);
    hero->AddComponent(std::move(controller));

    hero->AddComponent<InputManager>();
    hero->AddComponent<PlayInput>();
    return hero;
}
