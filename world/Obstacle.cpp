/*
 * Turns contacts between the hero and a placed obstacle into launches, slowdowns, deaths and
 * breakage. Trigger contacts are counted per body in inside_ and then sorted by obstacle type;
 * solid contacts go through OnCollision, on entering and for some types while touching. The
 * handlers act on the single PlayerController instance and set wasEnable when an obstacle is used
 * up, which makes LiveHero return null and silences later contacts. Doors are also watched in
 * Update, where a held key opens them without contact.
 */
#include "world/Obstacle.h"

#include "audio/CameraSound.h"
#include "core/GroundController.h"
#include "core/PagePlay.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenTransform.h"
#include "player/AnimationControl.h"
#include "player/HeroPrefab.h"
#include "player/PlayerController.h"
#include "world/WorldPrefabs.h"

namespace {
const ObstacleDefaults kDefaults;

bool IsPlayer(const GameObject* g) { return g && g->CompareTag("Player"); }

// A collider counts as the hero's body it moves with; one without a body as its own object.
ObjectId BodyOf(const Collider2D* c) {
    if (const Rigidbody2D* rb = c->attachedRigidbody()) return rb->gameObject()->Id();
    return c->gameObject()->Id();
}

PagePlay* Page(const PlayerController* hero) { return hero ? hero->pagePlay.Get() : nullptr; }
}  // namespace

void Obstacle::RemapReferences(const ReferenceMap& map) { map.Remap(animator); }

void Obstacle::FindAnimator() {
    // Searches only while the handle is empty, so an animator found or assigned earlier is kept
    // and calling this twice does no harm.
    if (!animator) animator = GetComponentInChildren<AnimationControl>(true);
}

// The art is added after the component wakes when a piece is built: look again on starting.
void Obstacle::Awake() { FindAnimator(); }
void Obstacle::Start() { FindAnimator(); }

PlayerController* Obstacle::LiveHero() const {
    PlayerController* hero = PlayerController::Instance;
    // The wasEnable test is what makes an obstacle one-shot: contact handlers ask for the hero
    // here and stop on null, even while the hero is alive.
    if (!hero || hero->playerStates == PlayerStates::Dead || wasEnable) return nullptr;
    return hero;
}

// ---------------------------------------------------------------- contacts

void Obstacle::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* g = other->gameObject();
    // A shield contact matters only to bushes here. It returns before the counting below, so the
    // shield never takes a place in inside_.
    if (g->CompareTag("Protect")) {
        if (obstacleType == ObstacleType::Bush && LiveHero()) HandleBush();
        return;
    }
    if (!IsPlayer(g)) return;
    // The count rises before the LiveHero test, so that exits still balance when the hero is dead
    // or the obstacle is used. With two colliders on one body, the first sees 0 and goes on, the
    // second sees 1 and stops.
    if ((*inside_)[BodyOf(other)]++ > 0) return;  // another of the hero's colliders is already in
    if (!LiveHero()) return;
    switch (obstacleType) {
        case ObstacleType::WoodBox: HandleWoodBox(); break;
        case ObstacleType::Bush: HandleBush(); break;
        case ObstacleType::Rock:
        case ObstacleType::StoneColumn: PlayerThowHandle(); break;
        case ObstacleType::Fire: HandleFire(); break;
        case ObstacleType::Spiderweb: HandleSpiderweb(); break;
        case ObstacleType::Switch: Collision(); break;
        case ObstacleType::Door: HandleDoor(); break;
        case ObstacleType::Vines: HandleVines(); break;  // the pieces hang vines as triggers
        // Springs, cliffs, rivers and collapsing bridges have no trigger reaction; they answer to
        // solid contacts in OnCollision.
        default: break;
    }
}

void Obstacle::OnTriggerStay2D(Collider2D* other) {
    // HandleBush sets wasEnable, so LiveHero ends this after the first slowdown instead of
    // repeating it for as long as the hero stays inside.
    if (obstacleType == ObstacleType::Bush && other && IsPlayer(other->gameObject()) && LiveHero()) HandleBush();
}

void Obstacle::OnTriggerExit2D(Collider2D* other) {
    if (!other || !IsPlayer(other->gameObject())) return;
    auto it = inside_->find(BodyOf(other));
    // The entry may be gone already, because Explode and SetTrigger clear the map. It is erased at
    // zero, so the next entry counts as a first one again: two colliders go 2, 1, 0.
    if (it != inside_->end() && --it->second <= 0) inside_->erase(it);
}

void Obstacle::OnCollisionEnter2D(const Collision2D& collision) {
    if (!IsPlayer(collision.gameObject) || !LiveHero()) return;
    OnCollision(collision);
}

void Obstacle::OnCollisionStay2D(const Collision2D& collision) {
    if (!IsPlayer(collision.gameObject) || !LiveHero()) return;
    // These types test a height, a side or the hero's state, which can change while contact lasts,
    // so entering alone is not enough. Springs and bridges set wasEnable and so act once.
    switch (obstacleType) {
        case ObstacleType::River: HandleRiver(collision); break;
        case ObstacleType::Springs:
        case ObstacleType::Rock:
        case ObstacleType::StoneColumn:
        case ObstacleType::Cliff:
        case ObstacleType::BridgeCollapsed:
            if (!collision.gameObject->CompareTag("Water")) OnCollision(collision);
            break;
        default: break;
    }
}

void Obstacle::OnCollision(const Collision2D& collision) {
    switch (obstacleType) {
        case ObstacleType::Springs: HandleSprings(); break;
        case ObstacleType::Vines: HandleVines(); break;
        case ObstacleType::Rock:
        case ObstacleType::StoneColumn:
        case ObstacleType::Cliff:
            // Only running into its side; landing on top is standing on it.
            if (GroundController::DetectSide(collision) == Direction::LEFT) PlayerThowHandle();
            break;
        case ObstacleType::River: HandleRiver(collision); break;
        case ObstacleType::BridgeCollapsed: HandleBridgeCollapsed(collision); break;
        default: break;
    }
}

// A door gives way as soon as the hero holds a key, wherever the hero is.
void Obstacle::Update() {
    if (obstacleType != ObstacleType::Door || wasEnable) return;
    PlayerController* hero = PlayerController::Instance;
    if (!hero || !hero->haveKey) return;
    Collision();
    // Collision may only schedule the removal when m_timeDestroy is positive. The flag keeps later
    // frames from opening the door again and stops the opened door from killing the hero on touch.
    wasEnable = true;
    // On the hero: the door itself may be gone before the key is.
    Handle<PlayerController> keeper(hero);
    // The handle is resolved when the delay ends, so a hero destroyed in the meantime is skipped.
    hero->DelayAction(kDefaults.keyClearDelay, [keeper] {
        if (PlayerController* h = keeper.Get()) h->haveKey = false;
    });
}

// ---------------------------------------------------------------- actions

void Obstacle::PlayerThowHandle() {
    PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    // Tested before the deadly types, so a hero that breaks things smashes fire and rock instead
    // of dying.
    if (hero->BreaksWhatItHits()) {
        Explode();
        return;
    }
    // Stone columns and cliffs come here too, but leave an unprotected hero unharmed.
    if (obstacleType == ObstacleType::Fire || obstacleType == ObstacleType::Rock) hero->Dead(std::string(Name(obstacleType)));
}

void Obstacle::Explode() {
    switch (obstacleType) {
        case ObstacleType::WoodBox:
        case ObstacleType::Rock:
        case ObstacleType::StoneColumn:
        case ObstacleType::Cliff: Animate("explode"); break;
        case ObstacleType::Spiderweb: Animate("animation"); break;
        default: break;
    }
    if (obstacleType != ObstacleType::River) {
        // The object itself stays so that its breaking animation can play. With its colliders off
        // it cannot be hit again, and the counts are dropped rather than waiting for exits.
        for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) c->SetEnabled(false);
        inside_->clear();
        PlaySound();
        return;
    }
    PlaySound();
    PlayerController* hero = PlayerController::Instance;
    // The splash appears where the hero is, or at the river's own position without a hero; the
    // height is the fixed water line.
    SpawnEffect({hero ? hero->transform().position().x : transform().position().x, kDefaults.splashY, 0});
    Drown(hero);
}

void Obstacle::CutRate() {
    // Zero means no speed change, but the sound still plays.
    if (cutRate != 0)
        if (PlayerController* hero = PlayerController::Instance) hero->CutRate(cutRate, inTime);
    PlaySound();
}

void Obstacle::Collision() {
    PlaySound();
    SpawnEffect(transform().position());
    if (m_timeDestroy > 0) DelayAction(m_timeDestroy, [this] { GameObject::Destroy(gameObject()); });
    else GameObject::Destroy(gameObject());
}

void Obstacle::HandleWoodBox() {
    Explode();
    CutRate();
    if (PagePlay* page = Page(PlayerController::Instance)) page->CheckBreakBarrel(1);
    wasEnable = true;
}

void Obstacle::HandleBush() {
    Animate("vacham");
    CutRate();
    wasEnable = true;
    if (PagePlay* page = Page(PlayerController::Instance)) page->CheckPassQuagmire(1);
}

void Obstacle::HandleFire() {
    PlayerController* hero = PlayerController::Instance;
    if (!hero || hero->usingProtect || hero->playerStates == PlayerStates::Surf) return;
    PlaySound();
    hero->Dead(std::string(Name(ObstacleType::Fire)));
    SetTrigger(true);
}

// Leaves wasEnable alone, so a web slows the hero again after leaving and coming back. During one
// stay the count in inside_ prevents repeats.
void Obstacle::HandleSpiderweb() {
    PlaySound();
    CutRate();
    Animate("animation", 2);
    if (PagePlay* page = Page(PlayerController::Instance)) page->CheckBreakCobweb(1);
}

void Obstacle::HandleDoor() {
    if (PlayerController* hero = PlayerController::Instance) hero->Dead(std::string(Name(ObstacleType::Door)));
}

// The hero's origin is its feet and a spring's is its middle: the hero is measured from the
// middle of its body. Mounts keep the feet where they were (only the rider is drawn higher),
// so a mounted hero comes from above just as one on foot does.
void Obstacle::HandleSprings() {
    PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    const float heroY = hero->transform().position().y + HeroPrefabDefaults{}.bodySize.y / 2;
    // With springAbove at -0.5, a spring at height 0 needs the middle of the hero's body above
    // 0.5. Lower contacts, such as running into its side, do nothing and leave the spring unused.
    if (!(transform().position().y < heroY + kDefaults.springAbove)) return;
    PlaySound();
    Animate("animation");
    const bool dropping = hero->playerStates == PlayerStates::Down;
    // For springs cutRate holds the launch speed: 14 becomes 14 * 1.3 = 18.2 when the hero is
    // dropping.
    hero->Jump(dropping ? cutRate * kDefaults.springDropFactor : cutRate);
    wasEnable = true;
    if (PagePlay* page = Page(hero)) page->CheckJumpMushrooms(1);
}

void Obstacle::HandleVines() {
    PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    // A hero on a mount or surfing passes by, and the vine stays unused.
    if (hero->usingBird || hero->playerStates == PlayerStates::Surf || hero->usingSkateboard || hero->usingRhino ||
        hero->usingFlyingCarpet)
        return;
    PlaySound();
    // Hands over the vine's own body, which the piece loader adds next to this component.
    hero->ChangeToVines(GetComponent<Rigidbody2D>());
    Animate("rotate");
    wasEnable = true;
}

void Obstacle::HandleRiver(const Collision2D& collision) {
    PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    // The splash goes to the first contact point, or to the hero when the collision reports none.
    const float x = collision.contactCount() > 0 ? collision.GetContact(0).point.x : hero->transform().position().x;
    auto splash = [this, x] {
        PlaySound();
        SpawnEffect({x, kDefaults.splashY, 0});
    };
    if (hero->usingSkateboard) return;  // the board rides over water
    // A rhino without a water jump only splashes and lives. A hero with one is also thrown up, 5
    // faster than a normal jump, before the splash.
    if (hero->usingRhino || hero->CheckWaterJump()) {
        if (hero->CheckWaterJump()) {
            hero->Jump(hero->jumpSpeed + 5);
            hero->WaitWaterJump();
        }
        splash();
        return;
    }
    splash();
    Drown(hero);
}

// The water lets the hero sink through and kills it, and is solid again a moment later.
void Obstacle::Drown(PlayerController* hero) {
    SetTrigger(true);
    if (hero) hero->Dead(std::string(Name(ObstacleType::River)));
    DelayAction(kDefaults.riverSinkTime, [this] { SetTrigger(false); });
}

void Obstacle::HandleBridgeCollapsed(const Collision2D& collision) {
    if (GroundController::DetectSide(collision) != Direction::DOWN) return;
    PlaySound();
    Transform& t = transform();
    // The target is taken from the current height: a plank at 2 falls to -8. Fall and delay end
    // after 0.35 + 0.75 = 1.1 seconds and the spin sooner, so both finish before the removal at
    // 1.5 seconds.
    DOMoveY(t, t.position().y - kDefaults.bridgeDrop, kDefaults.bridgeFallTime)
        .SetDelay(kDefaults.bridgeFallDelay)
        .SetEase(Ease::InSine);
    const float angle = static_cast<float>(Random::Range(static_cast<int>(kDefaults.bridgeMaxAngle)));
    DORotate(t, angle, Random::Range(kDefaults.bridgeSpinMin, kDefaults.bridgeSpinMax))
        .SetDelay(kDefaults.bridgeFallDelay)
        .SetEase(Ease::InOutSine);
    DelayAction(kDefaults.bridgeGoneAfter, [this] { GameObject::Destroy(gameObject()); });
    // Contact goes on while the plank waits to fall; this keeps it from starting a second fall.
    wasEnable = true;
}

// ---------------------------------------------------------------- helpers

void Obstacle::Animate(const std::string& name, float speed) {
    // Obstacles drawn as plain pictures have no animator, so the request is simply dropped.
    if (AnimationControl* a = animator.Get()) a->Play(name, false, speed);
}

void Obstacle::PlaySound() const {
    CameraSound::Play(soundCash);
}

void Obstacle::SpawnEffect(Vector3 at) const { WorldPrefabs::SpawnEffect(fxShattered, at, timeDestroy); }

void Obstacle::SetTrigger(bool trigger) {
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetIsTrigger(trigger);
    inside_->clear();  // switching ends the contacts
}
