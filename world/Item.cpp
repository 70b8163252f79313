/*
 * Moves an item towards the hero or away after being eaten, and turns the first touch into an
 * effect. A touch goes from OnTriggerEnter2D to Pickup, which picks the effect by `itemType` and
 * ends in AfterPickup, where removal is scheduled. `wasEnable` ties the parts together: once set,
 * it blocks a second pickup and stops both the magnet chase and the banana's idle animation in
 * FixedUpdate. The banana's flight is the one movement left to Update, started by TakeBanana
 * through `flying_`.
 */
#include "world/Item.h"

#include <algorithm>

#include "audio/CameraSound.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenTransform.h"
#include "player/AnimationControl.h"
#include "player/HeroPrefab.h"
#include "player/PlayerController.h"
#include "world/WorldPrefabs.h"

// Looks only while the handle is empty, so an animator that was given or found earlier is kept.
void Item::FindAnimator() {
    if (!animator) animator = GetComponentInChildren<AnimationControl>(true);
}

// Pieces dress their items after adding the component: look again when starting.
void Item::Awake() { FindAnimator(); }
void Item::Start() { FindAnimator(); }

void Item::RemapReferences(const ReferenceMap& map) { map.Remap(animator); }

void Item::Update() {
    if (!*flying_) return;
    // The flight lasts one second, then the clamp holds the item at its end point. From (10, 2),
    // with `flyOut` (-5, 3), it is at (7.5, 3.5) after half a second.
    const float t = Mathf::Clamp01(Time::time - *flyStart_);
    const Vector3 from = *flyFrom_;
    const Vector3 to{from.x + ItemDefaults{}.flyOut.x, from.y + ItemDefaults{}.flyOut.y, from.z};
    transform().SetPosition(from + (to - from) * t);
}

void Item::FixedUpdate() {
    PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    if (itemType == ItemType::Banana && !wasEnable) {
        if (AnimationControl* a = animator.Get()) a->Play(hero->usingX2Banana ? "idlex2" : "idle", true, 1);
    }
    // A taken item has its own way out; the chase would fight it.
    if (flowPlayer && !wasEnable) {
        // Aim at the middle of the hero's body, not its feet, so the chase ends inside its collider.
        const Vector3 target = hero->transform().position() + Vector3{0, HeroPrefabDefaults{}.bodySize.y / 2, 0};
        transform().SetPosition(follow_->Step(transform().position(), target, Time::fixedDeltaTime));
    }
}

void Item::OnTriggerEnter2D(Collider2D* other) {
    if (wasEnable || !other || !other->gameObject()->CompareTag("Player")) return;
    // The hero's own sensors (the magnet's reach) are not the hero.
    if (other->isTrigger()) return;
    if (PlayerController* hero = PlayerController::Instance) Pickup(*hero);
}

// Each chance widens a running sum, and the first sum above r wins. With all chances at 20 the
// limits are 20, 40, 60 and 80, so r = 45 gives the carpet and r = 80 the apple.
ItemType Item::BoxChoice(float r) const {
    const std::pair<float, ItemType> chances[] = {{abilityBird, ItemType::Bird},
                                                  {abilityRhino, ItemType::Rhino},
                                                  {abilityCarpet, ItemType::FlyingCarpet},
                                                  {abilitySkateboard, ItemType::Skateboard}};
    float sum = 0;
    for (const auto& [chance, type] : chances) {
        sum += chance;
        if (r < sum) return type;
    }
    // Inclusive, unlike the loop, so that a draw of exactly 100 still gives the apple when the
    // chances add up to 100.
    return r <= sum + abilityApple ? ItemType::Apple : ItemType::None;
}

void Item::Pickup(PlayerController& hero) {
    if (wasEnable) return;
    switch (itemType) {
        case ItemType::Skateboard:
        case ItemType::FlyingCarpet:
        case ItemType::Rhino:
        case ItemType::Bird:
        case ItemType::Apple: TakeMount(hero, itemType); break;
        case ItemType::Magnet: hero.UsingMagnet(); break;
        case ItemType::Revival: hero.UsingRevival(); break;
        case ItemType::Protect: hero.UsingProtect(false, true, -1); break;
        case ItemType::Banana: TakeBanana(hero); break;
        case ItemType::BananaBunch: ReleaseBunch(); break;
        case ItemType::Key: hero.haveKey = true; break;
        case ItemType::BOX:
            // Chances adding up to less than 100 leave a gap that gives nothing: at 10 each, a
            // draw of 70 is None. The hero then keeps the current mount, but the box is still used
            // up.
            if (const ItemType t = BoxChoice(Random::Value() * 100); t != ItemType::None) TakeMount(hero, t);
            break;
        case ItemType::X2Banana: TakeX2Banana(hero); break;
        case ItemType::None: break;
    }
    // Every kind is taken once: the hero's two body colliders touch it in the same step, and
    // it stays in place until it is removed.
    wasEnable = true;
    AfterPickup();
}

void Item::TakeMount(PlayerController& hero, ItemType type) {
    // Must come before the switch, since it would otherwise cancel the mount just given.
    hero.CancelAllTranform(true, false);
    switch (type) {
        case ItemType::Skateboard: hero.ChangeToSkateboard(); break;
        case ItemType::FlyingCarpet: hero.ChangeToFlyingCarpet(); break;
        case ItemType::Rhino: hero.ChangeToRhino(); break;
        case ItemType::Bird: hero.ChangeToBird(); break;
        case ItemType::Apple: hero.ChangeToApple(); break;
        default: break;
    }
}

void Item::TakeBanana(PlayerController& hero) {
    wasEnable = true;
    // The hero is held by handle because it may be gone when the action runs; the flight then
    // still starts, just without EatBanana.
    DelayAction(0, [this, h = Handle<PlayerController>(&hero)] {
        if (AnimationControl* a = animator.Get()) {
            // The end of "eat" and the timer in AfterPickup can both remove the item; whichever
            // comes second finds an empty handle and does nothing.
            a->Play("eat", true, ItemDefaults{}.eatSpeed, [g = Handle<GameObject>(gameObject())] {
                if (GameObject* obj = g.Get()) GameObject::Destroy(obj);
            });
        }
        flyFrom_.value = transform().position();
        flyStart_.value = Time::time;
        flying_.value = true;
        if (PlayerController* p = h.Get()) p->EatBanana();
    });
}

void Item::ReleaseBunch() {
    const ItemDefaults d;
    const Vector3 at = transform().position();
    for (int i = 1; i <= d.bunchCount; ++i) {
        GameObject* copy = WorldPrefabs::Spawn(banana, {at.x + Offset.x, at.y - Offset.y, at.z});
        if (!copy) return;  // the name was reported once; the rest would repeat it
        // The copies start at the same point and slide apart. With `Offset.x` = 2 they all appear
        // at +2 and end at +2, +4 and +6, so the first stays where it is.
        DOMoveX(copy->transform(), at.x + Offset.x * static_cast<float>(i), d.bunchSpreadTime);
        WorldPrefabs::RemoveAfter(copy, d.bunchLifetime);
    }
}

void Item::TakeX2Banana(PlayerController& hero) {
    const ItemDefaults d;
    wasEnable = true;
    hero.UsingX2Banana();
    // Taken: its collider would only shrink to nothing with the picture.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetEnabled(false);
    Transform& t = transform();
    DOShakeRotation(t, d.x2ShakeTime, d.x2ShakeDegrees);
    DOScale(t, d.x2Grow, d.x2GrowTime).SetEase(Ease::InOutSine);
    // Growing and shaking start together, and shrinking begins at 1 s, when the shake ends. The
    // whole show takes 1.5 s, so a shorter `m_timeDestroy` cuts it off.
    DelayAction(d.x2ShrinkAfter, [this, d] { DOScale(transform(), 0.0f, d.x2ShrinkTime).SetEase(Ease::InOutSine); });
}

void Item::AfterPickup() {
    CameraSound::Play(soundCash);
    WorldPrefabs::SpawnEffect(fxShattered, transform().position(), timeDestroy);
    // A negative delay counts as zero. The effect spawned above has its own lifetime,
    // `timeDestroy`, separate from the item's.
    DelayAction(std::max(0.0f, m_timeDestroy), [g = Handle<GameObject>(gameObject())] {
        if (GameObject* obj = g.Get()) GameObject::Destroy(obj);
    });
}
