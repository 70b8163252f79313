#include "player/HeroPrefab.h"

#include <memory>
#include <string>

#include "core/InputManager.h"
#include "core/PlayInput.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "player/AnimationControl.h"
#include "player/PlayerController.h"
#include "player/Sparepart.h"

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

// Where the mounts and what the hero wears sit, in the hero's space (its origin at the
// feet). The board and the rhino stand on the ground themselves, so the hero's feet and
// ground check stay there too, and the rider's skeleton is lifted onto the "Seat".
struct MountLayout {
    int under = 1, over = 3;  // draw orders around the hero's own 2
    // Skateboard: wheels on the ground, the rider 0.22 up on the deck.
    Vector2 boardSeat{0, 0.22f};
    float wheelRadius = 0.09f, wheelX = 0.32f;
    Vector2 deckSize{1.0f, 0.12f}, deckAt{0, 0.16f};
    Vector2 boardTriggerSize{1.1f, 1.1f}, boardTriggerAt{0.1f, 0.85f};  // clear of the floor, a little ahead
    // Flying carpet: under the feet; the hero's own body flies it.
    Vector2 carpetAt{0, -0.1f};
    Vector2 carpetTriggerSize{1.9f, 1.3f}, carpetTriggerAt{0, 0.75f};
    // Rhino: feet on the ground, the rider on the saddle. Its picture sits a little low: in
    // the run cycle the lowest foot is 0.05 to 0.1 above the skeleton's origin.
    Vector2 rhinoAt{-0.05f, 0}, rhinoArtAt{0, -0.07f}, rhinoSeat{0.05f, 0.55f};
    float rhinoFootRadius = 0.3f;
    Vector2 rhinoBodySize{1.3f, 0.5f}, rhinoBodyAt{0.05f, 0.7f};
    Vector2 rhinoTriggerSize{1.9f, 1.5f}, rhinoTriggerAt{0.1f, 0.95f};
    Vector2 birdAt{0, 1.2f};  // the hero hangs from its feet
    Vector2 wornAt{0, 0.62f};  // the shield and the magnet aura, round the hero's middle
    float shieldRadius = 0.8f;
};

// A skeleton of the hero's own, so it is never switched off by distance.
GameObject* Art(GameObject* parent, const char* name, const char* skeleton, const char* animation, int order,
                Vector2 at = {}) {
    GameObject* g = Child(parent, name, at);
    auto* renderer = g->AddComponent<SkeletonAnimation>();
    renderer->skeletonName = skeleton;
    renderer->animationName = animation;
    renderer->sortingLayerName = "Player";
    renderer->sortingOrder = order;
    g->AddComponent<AnimationControl>()->isPlayer = true;
    return g;
}

GameObject* Mount(GameObject* hero, const char* name, const char* layer, ItemType type, Vector2 at = {}) {
    GameObject* g = Child(hero, name, at, false);
    g->layer = Layers::NameToLayer(layer);
    if (type != ItemType::None) g->AddComponent<Sparepart>()->itemType = type;
    return g;
}

BoxCollider2D* Box(GameObject* g, Vector2 size, Vector2 at, bool trigger = false) {
    auto* box = Frictionless(g->AddComponent<BoxCollider2D>());
    box->SetSize(size);
    box->SetOffset(at);
    box->SetIsTrigger(trigger);
    return box;
}

CircleCollider2D* Circle(GameObject* g, float radius, Vector2 at, bool trigger = false) {
    auto* circle = Frictionless(g->AddComponent<CircleCollider2D>());
    circle->SetRadius(radius);
    circle->SetOffset(at);
    circle->SetIsTrigger(trigger);
    return circle;
}

// What lies ahead meets the mount's trigger first, on an object of its own that obstacles
// and enemies do not take for the hero: the mount's rules decide the hit before the
// obstacle's or enemy's own answer to the hero can.
void Front(GameObject* mount, ItemType type, Vector2 size, Vector2 at) {
    GameObject* front = Child(mount, "Front");
    front->tag = "Untagged";
    front->AddComponent<Sparepart>()->itemType = type;
    Box(front, size, at, true);
}

// The rider's own body on a mount that hides the hero's: the same box and round bottom, `seat` up.
void Rider(GameObject* mount, const HeroPrefabDefaults& d, Vector2 seat) {
    Box(mount, {d.bodySize.x, d.bodySize.y - d.footRadius},
        seat + Vector2{0, d.footRadius + (d.bodySize.y - d.footRadius) / 2});
    Circle(mount, d.footRadius, seat + Vector2{0, d.footRadius});
}

// The board's first child is its deck skeleton (tricks move it), its colliders carry the
// rider on ground and water, and its trigger meets what lies ahead.
GameObject* BuildSkateboard(GameObject* hero, const HeroPrefabDefaults& d, const MountLayout& m) {
    GameObject* board = Mount(hero, "Skateboard", "Skateboard", ItemType::Skateboard);
    Art(board, "Deck", "skateboard", "ground", m.under);
    Child(board, "Seat", m.boardSeat);
    for (float x : {-m.wheelX, m.wheelX}) Circle(board, m.wheelRadius, {x, m.wheelRadius});
    Box(board, m.deckSize, m.deckAt);
    Rider(board, d, m.boardSeat);
    Front(board, ItemType::Skateboard, m.boardTriggerSize, m.boardTriggerAt);
    return board;
}

GameObject* BuildCarpet(GameObject* hero, const MountLayout& m) {
    // The hero's own body flies it; the carpet itself only meets what lies ahead.
    GameObject* carpet = Mount(hero, "FlyingCarpet", "Transform", ItemType::None, m.carpetAt);
    Art(carpet, "Art", "flying_carpet", "flying", m.under);
    Front(carpet, ItemType::FlyingCarpet, m.carpetTriggerSize, m.carpetTriggerAt);
    return carpet;
}

GameObject* BuildRhino(GameObject* hero, const HeroPrefabDefaults& d, const MountLayout& m) {
    GameObject* rhino = Mount(hero, "Rhino", "Transform", ItemType::Rhino, m.rhinoAt);
    Art(rhino, "Art", "rhino", "run", m.under, m.rhinoArtAt);
    Child(rhino, "Seat", m.rhinoSeat);
    Circle(rhino, m.rhinoFootRadius, {0, m.rhinoFootRadius});
    Box(rhino, m.rhinoBodySize, m.rhinoBodyAt);
    Rider(rhino, d, m.rhinoSeat);
    Front(rhino, ItemType::Rhino, m.rhinoTriggerSize, m.rhinoTriggerAt);
    return rhino;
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
    const MountLayout m;
    controller->skateboard = BuildSkateboard(hero, d, m);
    controller->flyingCarpet = BuildCarpet(hero, m);
    controller->Rhino = BuildRhino(hero, d, m);
    // The bird carries the hero but shields it from nothing: no colliders.
    controller->Bird = Mount(hero, "Bird", "Transform", ItemType::None, m.birdAt);
    Art(controller->Bird.Get(), "Art", "bird", "fly", m.over);
    // The shield's first child is its bubble, hidden for the lucky charm's unseen shield.
    GameObject* shield = Mount(hero, "Protect", "Player", ItemType::Protect, m.wornAt);
    shield->tag = "Protect";  // bushes know the shield by it
    Art(shield, "Bubble", "shield", "idle", m.over);
    Circle(shield, m.shieldRadius, {}, true);
    controller->protect = shield;
    GameObject* magnet = Mount(hero, "Magnet", "Player", ItemType::Magnet, m.wornAt);
    magnet->tag = "Untagged";  // it draws items in; nothing should take it for the hero
    Art(magnet, "Aura", "magnet_aura", "idle", m.over);
    controller->magnet = magnet;
    hero->AddComponent(std::move(controller));

    hero->AddComponent<InputManager>();
    hero->AddComponent<PlayInput>();
    return hero;
}
