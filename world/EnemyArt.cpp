// How enemies look and what children their behaviour expects: the first child holds the
// graphics (the skeleton on its own child, so that distance culling and the gorilla's
// hiding do not fight over one object); a spider's second child is its thread, a mole's
// its attack collider. A piece's field left out (or 0, or empty) takes the kind's own value
// from the table below, so a piece needs to say only the kind.
#include <cmath>
#include <string>

#include "core/Enums.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "player/AnimationControl.h"
#include "world/Enemy.h"
#include "world/WavePrefab.h"
#include "world/WorldArt.h"

namespace {
struct EnemyLook {
    EnemyType type;
    const char* skeleton;
    const char* animation;     // played from the start; empty keeps the setup pose
    const char* sortingLayer;
    int order;                 // within the layer
    bool feet;                 // stands on the bottom of its collider (else hangs from or fronts its origin)
    Vector2 collider;          // for a piece that gives only a point
    // What a piece leaves at 0 or empty.
    float speedRun, activeDistance, deactiveDistance;
    const char* idleClip;
    const char* soundCash;
};

// Natives and stones come at the hero (speed < 0); the gorilla's chase speed is the hero's.
const EnemyLook kLooks[] = {
    {EnemyType::Spider, "spider", "idle", "Default", 0, false, {0.8f, 0.6f}, 1.5f, 8, 10, "Sounds/spider_idle",
     "Sounds/spider"},
    {EnemyType::Native, "native", "idle", "Default", 0, true, {0.7f, 1.4f}, -1.5f, 10, 10, "Sounds/native_idle",
     "Sounds/native"},
    {EnemyType::Wave, "wave", "run", "Effects", 0, false, WavePrefabDefaults{}.colliderSize, 0, WavePrefabDefaults{}.activeDistance,
     WavePrefabDefaults{}.deactiveDistance, "Sounds/wave", "Sounds/wave_hit"},
    {EnemyType::Mole, "mole", "", "Default", 0, true, {1.1f, 0.35f}, 0, 6, 8, "", "Sounds/mole"},
    {EnemyType::Gorilla, "gorilla", "run", "Default", 0, true, {1.2f, 1.9f}, 0, 6, -12, "Sounds/gorilla_idle",
     "Sounds/gorilla"},
    {EnemyType::RollingStone, "rolling_stone", "", "Default", 0, true, {1.6f, 1.6f}, -3, 12, 10,
     "Sounds/rolling_stone", "Sounds/explosion"},
    {EnemyType::GorillaBack, "gorilla", "prepare", "Default", -5, true, {1.2f, 1.9f}, 0, 0, 0, "", ""},
};

const EnemyLook& LookOf(EnemyType t) {
    for (const EnemyLook& l : kLooks)
        if (l.type == t) return l;
    return kLooks[0];
}

// A risen mole's attack collider reaches from its column's foot to the top of its hat.
constexpr Vector2 kMoleAttackSize{0.7f, 1.6f};
constexpr float kMoleAttackOffset = -0.6f;
constexpr float kSpiderBodyCentre = -0.42f;  // the body hangs below the thread's end
constexpr float kSilkWidth = 0.04f;
constexpr float kSpiderThreadUp = 8;        // the thread above it, to the canopy off the screen's top

void Defaults(Enemy& e, const EnemyLook& look) {
    if (e.speedRun == 0) e.speedRun = look.speedRun;
    if (e.activeDistance == 0) e.activeDistance = look.activeDistance;
    if (e.deactiveDistance == 0) e.deactiveDistance = look.deactiveDistance;
    if (e.idleClip.empty()) e.idleClip = look.idleClip;
    if (e.soundCash.empty()) e.soundCash = look.soundCash;
}

GameObject* Node(const char* name, GameObject* parent, Vector2 at) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = parent->layer;
    g->transform().SetLocalPosition(Vector3{at});
    return g;
}

SpriteRenderer* Silk(GameObject* parent, const char* name, Vector2 pivot, float length) {
    auto* r = Node(name, parent, {})->AddComponent<SpriteRenderer>();
    r->sprite = "Sprites/Enemies/spider/silk.svg";
    r->size = {kSilkWidth, length};
    r->pivot = pivot;
    r->sortingLayerName = "Default";
    r->sortingOrder = -1;
    return r;
}

// A piece's point has no collider: the kind's own box, on the object.
Collider2D* EnsureCollider(GameObject* g, Vector2& size, Vector2 fallback) {
    if (Collider2D* c = g->GetComponent<Collider2D>()) return c;
    size = fallback;
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize(fallback);
    return box;
}

// The spider's collider moves with its bobbing body, so the body carries it.
void MoveColliderToBody(GameObject* root, GameObject* body, Vector2 size) {
    Collider2D* old = root->GetComponent<Collider2D>();
    auto* box = body->AddComponent<BoxCollider2D>();
    if (auto* circle = dynamic_cast<CircleCollider2D*>(old)) size = {circle->radius() * 2, circle->radius() * 2};
    box->SetSize(size);
    box->SetOffset({0, kSpiderBodyCentre});
    box->SetIsTrigger(true);
    if (old) GameObject::Destroy(old);
}
}  // namespace

namespace WorldArt {
bool DressEnemy(GameObject* object, const Enemy& enemy, Vector2 size) {
    auto* e = object->GetComponent<Enemy>();
    if (!e) return false;
    const EnemyLook& look = LookOf(enemy.enemyType);
    Defaults(*e, look);
    Collider2D* collider = EnsureCollider(object, size, look.collider);

    // Children that carry colliders of a kind without a body of its own report to the
    // enemy through a still body on it.
    Rigidbody2D* body = object->GetComponent<Rigidbody2D>();
    if (!body && (enemy.enemyType == EnemyType::Spider || enemy.enemyType == EnemyType::Mole)) {
        body = object->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }
    if (body) {
        body->SetFreezeRotation(true);
        body->SetGravityScale(enemy.enemyType == EnemyType::Wave ? 0 : 1);
    }

    const Vector2 at = look.feet ? Vector2{0, -size.y / 2} : Vector2{};
    GameObject* graphics = Node("Graphics", object, at);
    GameObject* skeleton = Node("Skeleton", graphics, {});
    SkeletonAnimation* renderer =
        WorldArt::AddSkeleton(object, skeleton, look.skeleton, look.animation, look.sortingLayer)->skeletonAnimation.Get();
    renderer->sortingOrder = look.order;
    // The art faces left, towards the hero; one that comes from the left is mirrored.
    const bool comes = enemy.enemyType == EnemyType::Native || enemy.enemyType == EnemyType::RollingStone;
    renderer->flipX = comes && e->speedRun > 0;

    switch (enemy.enemyType) {
        case EnemyType::Spider:
            MoveColliderToBody(object, graphics, size);
            Silk(object, "Silk", {0.5f, 1}, 0);               // grows with the drop
            Silk(object, "Thread", {0.5f, 0}, kSpiderThreadUp);  // holds it from above
            break;
        case EnemyType::Mole: {
            collider->SetIsTrigger(true);
            GameObject* attack = Node("Attack", object, {});
            auto* box = attack->AddComponent<BoxCollider2D>();
            box->SetSize(kMoleAttackSize);
            box->SetOffset({0, kMoleAttackOffset});
            box->SetIsTrigger(true);
            break;
        }
        case EnemyType::GorillaBack: collider->SetIsTrigger(true); break;
        case EnemyType::Wave: graphics->transform().SetLocalPosition({-WavePrefabDefaults{}.back, 0, 0}); break;
        default: break;
    }
    return true;
}
}  // namespace WorldArt

GameObject* BuildWave(GameObject* parent) {
    const WavePrefabDefaults d;
    GameObject* wave = GameObject::Create("Wave", parent);
    wave->layer = Layers::NameToLayer("Enemy");
    wave->transform().SetLocalPosition(Vector3{d.position});
    auto* enemy = wave->AddComponent<Enemy>();
    enemy->enemyType = EnemyType::Wave;
    wave->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = wave->AddComponent<BoxCollider2D>();
    box->SetSize(d.colliderSize);
    box->SetOffset({-d.back - d.inset - d.colliderSize.x / 2, d.colliderBottom - d.position.y + d.colliderSize.y / 2});
    box->SetIsTrigger(true);
    WorldArt::DressEnemy(wave, *enemy, d.colliderSize);
    return wave;
}
