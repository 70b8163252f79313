/*
 * Runs the enemies of the track, with one class for all kinds and enemyType choosing the
 * behaviour. An enemy starts dormant (isChecking), wakes by its distance to the hero (isEnabled),
 * and is spent after its hit (wasEnable), except the wave, which can strike again. Update measures
 * d, the hero's x minus the enemy's, so d is positive once the hero is past it. Contacts pass
 * through Listens to a handler for the kind and end in PlayerThowHandle, which either kills the
 * hero or breaks the enemy.
 */
#include "world/Enemy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/CameraSound.h"
#include "core/GroundController.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenTransform.h"
#include "player/AnimationControl.h"
#include "player/PlayerController.h"

namespace {
PlayerController* Hero() { return PlayerController::Instance; }

bool HeroDead(const PlayerController& hero) { return hero.playerStates == PlayerStates::Dead; }

bool IsHero(const Collider2D* c) { return c && c->gameObject()->CompareTag("Player"); }

GameObject* Child(const GameObject* g, size_t i) { return g->childCount() > i ? g->GetChild(i) : nullptr; }

void SetStatic(Rigidbody2D* body) {
    if (body) body->SetBodyType(RigidbodyType2D::Static);
}

void SetHorizontal(Rigidbody2D* body, float vx) {
    // A static body is skipped, so an enemy frozen by its hit stays put although Update goes on
    // asking for its running speed.
    if (body && body->bodyType() != RigidbodyType2D::Static) body->SetVelocity({vx, body->velocity().y});
}

void Stop(Rigidbody2D* body) {
    if (body && body->bodyType() != RigidbodyType2D::Static) body->SetVelocity({0, 0});
}
}  // namespace

// ---------------------------------------------------------------- creation

void Enemy::Awake() {
    if (enemyType == EnemyType::Wave) Wave = this;
    if (!animator) animator = GetComponent<AnimationControl>();
    GameObject* first = Child(gameObject(), 0);
    // rigid and fbx are set only for the kinds that use them. The other methods test them for
    // null, so a spider or a mole goes through the shared code without a body.
    switch (enemyType) {
        case EnemyType::Native:
        case EnemyType::RollingStone:
        case EnemyType::GorillaBack: rigid = GetComponent<Rigidbody2D>(); break;
        case EnemyType::Wave:
            rigid = GetComponent<Rigidbody2D>();
            fbx = first;
            break;
        case EnemyType::Spider: fbx = first; break;
        case EnemyType::Gorilla:
            rigid = GetComponent<Rigidbody2D>();
            fbx = first;
            if (first) first->SetActive(false);  // shown once it wakes behind the hero
            break;
        case EnemyType::Mole: break;
    }
    // Comes after the switch, because it acts on the body found there.
    ResetState();
    if (!idleClip.empty()) {
        if (AudioClipRef clip = AudioClip::Load(idleClip)) {
            AudioSource* source = gameObject()->AddComponent<AudioSource>();
            source->clip = clip;
            source->loop = true;
            source->playOnAwake = false;
            source->spatialBlend = 1;
            source->minDistance = 1;
            // The sound setting, 0 or 1, is used directly as the volume and is read only here.
            source->SetVolume(static_cast<float>(Modules::soundSetting));
            source->Play();
            audioSource = source;
        }
    }
}

void Enemy::OnDestroy() {
    if (Wave == this) Wave = nullptr;
}

// Looks on the object that holds the body; null when this kind has no body.
Collider2D* Enemy::BodyCollider() const {
    Rigidbody2D* body = rigid.Get();
    return body ? body->GetComponent<Collider2D>() : nullptr;
}

void Enemy::ResetState() {
    isEnabled = false;
    if (Rigidbody2D* body = rigid.Get()) {
        // While dormant the body is a kinematic trigger, so it neither falls nor blocks. Waking
        // makes natives, stones and gorillas dynamic and solid; the wave stays as it is here.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        if (Collider2D* c = BodyCollider()) c->SetIsTrigger(true);
    }
    // The back gorilla never starts checking, and Update leaves it alone as well.
    isChecking = enemyType != EnemyType::GorillaBack;
}

// ---------------------------------------------------------------- every frame

void Enemy::Update() {
    PlayerController* hero = Hero();
    if (!hero) return;
    const float d = hero->transform().position().x - transform().position().x;
    switch (enemyType) {
        case EnemyType::GorillaBack: return;
        case EnemyType::Wave: UpdateWave(*hero, d); return;
        case EnemyType::Gorilla: UpdateGorilla(*hero, d); return;
        default: break;
    }
    if (isChecking && !isEnabled) {
        // Distance counts on both sides: with activeDistance 10 it wakes anywhere from 10 ahead of
        // the hero to 10 behind.
        if (std::fabs(d) <= activeDistance) Wake();
        return;
    }
    if (!isEnabled) return;
    SetHorizontal(rigid.Get(), speedRun);
    // Signed, so only an enemy the hero has left behind is removed, never one still ahead.
    if (d > deactiveDistance) GameObject::Destroy(gameObject());
}

void Enemy::Wake() {
    switch (enemyType) {
        case EnemyType::Spider: SpiderMove(); break;
        case EnemyType::Native:
            if (Collider2D* c = BodyCollider()) c->SetIsTrigger(false);
            if (Rigidbody2D* body = rigid.Get()) body->SetBodyType(RigidbodyType2D::Dynamic);
            PlayAnimation("di chuyen", true);
            break;
        case EnemyType::Mole: MoleRise(); break;
        case EnemyType::RollingStone: {
            Collider2D* c = BodyCollider();
            if (c) c->SetIsTrigger(false);
            if (Rigidbody2D* body = rigid.Get()) body->SetBodyType(RigidbodyType2D::Dynamic);
            // Its body keeps upright; the picture turns once per circumference rolled.
            const auto* round = dynamic_cast<const CircleCollider2D*>(c);
            const float radius = round ? round->radius() : EnemyDefaults{}.stoneRadius;
            // The playback speed is the number of turns per second: at speed 6.28 and radius 0.5
            // the circumference is 3.14, which gives 2. The lower limit of 0.1 keeps a stone with
            // no speed turning slowly.
            PlayAnimation("rotate", true, std::max(std::fabs(speedRun), 0.1f) / (2 * Mathf::PI * radius));
            break;
        }
        default: break;
    }
    isEnabled = true;
    isChecking = false;
    if (AudioSource* source = audioSource.Get()) source->Play();
}

// Out of its mound, up on its column of earth, then waving on top; the attack collider rises with it.
void Enemy::MoleRise() {
    GameObject* attack = Child(gameObject(), 1);
    if (attack) attack->transform().SetLocalPosition({0, 0, attack->transform().localPosition().z});
    PlayAnimation("appear", false, 1.5f, [this] {
        // The lift below waits 0.25 seconds and lasts 0.25 less than the jump, so both end
        // together: a jump of 1 second lifts from 0.25 to 1. If the jump cannot play its length is
        // 0, and the limit keeps the lift's time from going negative.
        const float jump = PlayAnimation("jump", false, 2, [this] { PlayAnimation("upper", true); });
        if (GameObject* a = Child(gameObject(), 1))
            DOLocalMoveY(a->transform(), EnemyDefaults{}.moleAttackHeight, std::max(jump - 0.25f, 0.0f))
                .SetDelay(0.25f);
    });
}

void Enemy::UpdateWave(const PlayerController& hero, float d) {
    Rigidbody2D* body = rigid.Get();
    if (hero.isCompleted || HeroDead(hero)) {
        Stop(body);
        return;
    }
    if (isChecking && !isEnabled) {
        Stop(body);
        // The wave waits until the hero has started moving and is at least activeDistance ahead of
        // it.
        if (hero.playerStates != PlayerStates::Idle && d >= activeDistance) {
            isEnabled = true;
            isChecking = false;
            PlayAnimation("run", true);
        }
        return;
    }
    if (!isEnabled) return;
    // Tied to the hero's own speed, so speedAdd alone decides whether the gap shrinks or grows.
    if (body) body->SetVelocity({hero.runSpeed + speedAdd, 0});
    // Held at deactiveDistance. Come closer than that (the hero bumped into something, or
    // surfed slower than it runs), it eases back, so small losses do not add up to a catch.
    if (d <= deactiveDistance) speedAdd = std::max(d - deactiveDistance, -EnemyDefaults{}.waveFallBack);
}

void Enemy::UpdateGorilla(const PlayerController& hero, float d) {
    Rigidbody2D* body = rigid.Get();
    if (hero.isCompleted || HeroDead(hero)) {
        Stop(body);
        // Marks it as spent, so it neither chases nor strikes again.
        wasEnable = true;
        return;
    }
    if (isChecking && !isEnabled) {
        // It wakes only after the hero has run past it by activeDistance, and so it appears from
        // behind.
        if (d < activeDistance) return;
        if (Collider2D* c = BodyCollider()) c->SetIsTrigger(false);
        if (body) body->SetBodyType(RigidbodyType2D::Dynamic);
        if (GameObject* graphics = fbx.Get()) graphics->SetActive(true);
        gameObject()->SetParent(nullptr, true);  // the piece it stood on must not carry it along
        isEnabled = true;
        isChecking = false;
        return;
    }
    if (!isEnabled) return;
    // Once it has hit, been hit or seen the hero fall, it chases no more.
    const EnemyDefaults e;
    SetHorizontal(body, wasEnable ? 0 : hero.runSpeed + e.gorillaChase + (d < 0 ? e.gorillaAhead : 0));
    // d shrinks as it gains on the hero and grows once it has stopped. With activeDistance 8 it is
    // removed when it trails by more than 9, or when d has come down to deactiveDistance.
    if (d <= deactiveDistance || d > activeDistance + 1) GameObject::Destroy(gameObject());
}

// One half of the endless bob, down or up, which then schedules the next. For a spider speedRun is
// not a speed but the depth it hangs to below its starting point.
void Enemy::SpiderMove() {
    GameObject* body = fbx.Get();
    if (!body) return;
    const EnemyDefaults s;
    const float t = s.bobMin + (s.bobMax - s.bobMin) * Random::Value();
    const float y = body->transform().localPosition().y;
    // The direction is read from where the body is now. The small margin allows for rounding at
    // the end of the last move: with a depth of 3, a body at -2.99995 counts as down and goes up
    // to 0.
    const float target = y <= -speedRun + 1e-4f ? 0 : -speedRun;
    DOLocalMoveY(body->transform(), target, t).SetDelay(s.bobDelay).SetEase(Ease::InOutSine);
    // The thread follows the body down and up.
    RepeatAction(s.bobDelay, s.silkInterval, static_cast<int>(t / s.silkInterval), [this] {
        GameObject* silk = Child(gameObject(), 1);
        GameObject* b = fbx.Get();
        if (!silk || !b) return;
        // The body hangs at a negative y, so the sign is turned: at -2 the thread is 2 long. Its
        // width is kept.
        if (auto* sprite = silk->GetComponent<SpriteRenderer>())
            sprite->size = {sprite->size.x, -b->transform().localPosition().y};
    });
    // The move ends bobDelay + t from now, so bobDelay has to stay below 1; otherwise the next
    // half would read a position still in motion.
    DelayAction(t + 1, [this] { SpiderMove(); });
}

// ---------------------------------------------------------------- contacts

bool Enemy::Listens(const Collider2D* other) const {
    if (wasEnable || !IsHero(other)) return false;
    const PlayerController* hero = Hero();
    return hero && !HeroDead(*hero);
}

void Enemy::Trigger(Collider2D* other) {
    if (!Listens(other)) return;
    switch (enemyType) {
        case EnemyType::Spider:
            Log::Debug("dead with SPIDER");
            PlayerThowHandle();
            break;
        case EnemyType::Wave:
        case EnemyType::Mole:
        case EnemyType::RollingStone: PlayerThowHandle(); break;
        default: break;  // natives and gorillas strike only by touch
    }
}

void Enemy::Collide(const Collision2D& collision) {
    if (!Listens(collision.collider)) return;
    switch (enemyType) {
        case EnemyType::Native: HandleNative(); break;
        case EnemyType::RollingStone: HandleRollingStone(collision); break;
        case EnemyType::GorillaBack: break;
        // Any other kind strikes on any solid touch, whichever side it comes from.
        default: PlayerThowHandle(); break;
    }
}

void Enemy::OnTriggerEnter2D(Collider2D* other) { Trigger(other); }

// A hero inside the wave when its shield runs out is caught then; while it is protected the
// wave has nothing to do every step.
void Enemy::OnTriggerStay2D(Collider2D* other) {
    const PlayerController* hero = Hero();
    if (enemyType == EnemyType::Wave && hero && hero->BreaksWhatItHits()) return;
    Trigger(other);
}

void Enemy::OnCollisionEnter2D(const Collision2D& collision) { Collide(collision); }
void Enemy::OnCollisionStay2D(const Collision2D& collision) { Collide(collision); }

void Enemy::HandleNative() {
    if (wasEnable || !(isEnabled || isChecking)) return;
    // Started before PlayerThowHandle, so that a hero who breaks things can have Explode follow it
    // with "chet".
    PlayAnimation("tan cong", true, 1, [this] {
        isEnabled = false;
        isChecking = false;
        SetStatic(rigid.Get());
        if (Collider2D* c = BodyCollider()) c->SetIsTrigger(true);
    });
    PlayerThowHandle();
}

void Enemy::HandleRollingStone(const Collision2D& collision) {
    if (!(isEnabled || isChecking)) return;
    // A touch on another side changes nothing, so the stone stays able to hit; OnCollisionStay2D
    // asks again while the contact lasts.
    if (GroundController::DetectSide(collision) != Direction::LEFT) return;
    PlayAnimation("explode", false, 1, [this] {
        // With both flags down Update neither rolls the stone on nor wakes it again.
        isEnabled = false;
        isChecking = false;
        Rigidbody2D* body = rigid.Get();
        Stop(body);
        if (body) body->SetBodyType(RigidbodyType2D::Kinematic);
        if (Collider2D* c = BodyCollider()) c->SetIsTrigger(true);
    });
    PlayerThowHandle();
}

// ---------------------------------------------------------------- hits

void Enemy::PlayerThowHandle() {
    const bool wave = enemyType == EnemyType::Wave;
    if (!wave) wasEnable = true;
    if (PlayerController* hero = Hero()) {
        if (hero->BreaksWhatItHits()) Explode();
        else hero->Dead(std::string(Name(enemyType)));
    }
    if (!wave) {
        SetStatic(rigid.Get());
        // All colliders become triggers, hidden children included, so the body left behind no
        // longer blocks the hero.
        for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) c->SetIsTrigger(true);
    }
    CameraSound::Play(soundCash);
}

void Enemy::Explode() {
    switch (enemyType) {
        case EnemyType::RollingStone:
            SetStatic(rigid.Get());
            PlayAnimation("explode", false);
            break;
        case EnemyType::Native: {
            const PlayerController* hero = Hero();
            // The page the hero holds comes first, and the shared Instance stands in when it has
            // none. The kill is counted only if one of them exists.
            PagePlay* page = hero && hero->pagePlay ? hero->pagePlay.Get() : PagePlay::Instance;
            if (page) page->CheckKillNative(1);
            SetStatic(rigid.Get());
            PlayAnimation("chet", false);
            break;
        }
        case EnemyType::Mole:
            // The attack part is switched off first, so the mole is harmless on its way down.
            if (GameObject* attack = Child(gameObject(), 1)) attack->SetActive(false);
            PlayAnimation("down", false, 1, [this] { PlayAnimation("prepare", true); });
            break;
        default: break;  // already disarmed by the hit; the wave rolls on
    }
}

void Enemy::WaveTeleport(int stage) {
    // A change of speed still waiting from an earlier call would otherwise overwrite the one
    // chosen here.
    waitTeleport.Cancel();
    const EnemyDefaults w;
    const Camera* cam = Camera::main();
    const float x = transform().position().x;
    // How far the camera is ahead of the wave; 0 when there is no camera.
    const float g = (cam ? cam->transform().position().x : x) - x;
    const float T = w.waveCatchUpMin + (w.waveCatchUpMax - w.waveCatchUpMin) * Random::Value();
    // The extra speed that closes the distance down to waveGap in T seconds: 12 behind with a gap
    // of 4 and T of 2 gives 4.
    const float c = (std::fabs(g) - w.waveGap) / T;
    speedAdd = 0;
    // A stage outside 1 to 3 only cancels the waiting change and resets speedAdd to 0. The check
    // also guards the index into waveCreep below.
    if (stage < 1 || stage > 3) return;
    const float creep = w.waveCreep[stage - 1];
    // Stage 1 waits out the catch-up time even when already close; the others creep at once.
    const bool far = stage == 1 ? g > w.waveGap : g >= w.waveGap;
    if (far) speedAdd = c;
    // The extra speed lasts T seconds and then drops to the creep. In stage 1 with the wave
    // already close, speedAdd stays 0 for that time instead.
    if (far || stage == 1) waitTeleport = DelayAction(T, [this, creep] { speedAdd = creep; });
    else speedAdd = creep;
}

// Returns the playing time, or 0 without an animator. The action may run before this returns, so a
// caller must have its state ready beforehand.
float Enemy::PlayAnimation(const std::string& name, bool loop, float speed, std::function<void()> action) {
    AnimationControl* a = animator.Get();
    // The action is passed without std::move, because the next line may still have to run it.
    const float t = a ? a->Play(name, loop, speed, action) : 0;
    if (t <= 0 && action) action();  // hidden, unknown or already playing: nothing to wait for
    return t;
}
