#pragma once
// An enemy placed in a level piece: its kind, speed and the distances at which it wakes
// and goes. Sounds are resource names. It waits until the hero comes near, then moves or
// attacks; touching the hero kills it unless the hero is surfing, mounted or shielded, which
// beats the enemy instead. The wave chases the hero through the whole run. Children: the
// first is the graphics (`fbx`); a spider's second is its thread, a mole's its attack collider.
#include <functional>
#include <string>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class AnimationControl;
class AudioSource;
class PlayerController;
class Rigidbody2D;

struct EnemyDefaults {
    // A spider's bob: each way takes a random time in [bobMin, bobMax] after bobDelay; its
    // thread is resized every silkInterval.
    float bobMin = 0.75f, bobMax = 1.25f, bobDelay = 0.5f, silkInterval = 0.01f;
    float moleAttackHeight = 1.5f;  // where a risen mole's attack collider sits
    float stoneRadius = 0.8f;       // a rolling stone without a round collider
    float gorillaChase = 1;         // over the hero's run speed
    float gorillaAhead = 3;         // more once it has overtaken the hero
    // The wave first closes to waveGap behind the camera within [2, 3] s, then creeps on at
    // the stage's speed (stages 1, 2, 3).
    float waveGap = 5;
    float waveCatchUpMin = 2, waveCatchUpMax = 3;
    float waveCreep[3] = {0.1f, 0.25f, 0.4f};
    float waveFallBack = 1;  // at most, per second, back to its distance once closer than that
};

class Enemy : public ComponentT<Enemy> {
public:
    static inline Enemy* Wave = nullptr;  // the chasing wave of the scene

    EnemyType enemyType = EnemyType::Spider;
    float speedRun = 0;          // own horizontal speed; a spider's drop depth
    float activeDistance = 0;    // wake-up distance along x
    float deactiveDistance = 0;  // removal distance along x
    std::string idleClip;        // looping positional sound
    std::string soundCash;       // hit sound
    Handle<AnimationControl> animator;
    Handle<Rigidbody2D> rigid;
    Handle<GameObject> fbx;      // first child: the graphics
    Handle<AudioSource> audioSource;
    float speedAdd = 0;          // the wave's speed over the hero's
    TimerHandle waitTeleport;    // the wave's pending speed change
    bool isEnabled = false;      // awake and acting
    bool isChecking = false;     // waiting to wake up
    bool wasEnable = false;      // has hit or been hit

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    // Back to waiting: asleep, a body kinematic with a trigger collider.
    void ResetState();
    // One bob of a spider on its thread; it goes on for as long as the spider lives.
    void SpiderMove();
    void HandleNative();
    void HandleRollingStone(const Collision2D& collision);
    // The hero touches it (also the mount contacts): beaten under protection, else it kills.
    void PlayerThowHandle();
    void Explode();
    // On the wave: how close to come, from the surf meter (1, 2, 3; anything else: no extra speed).
    void WaveTeleport(int stage);

    void RemapReferences(const ReferenceMap& map) override {
        map.Remap(animator);
        map.Remap(rigid);
        map.Remap(fbx);
        map.Remap(audioSource);
    }

private:
    Collider2D* BodyCollider() const;  // the collider on the body's object
    void Wake();
    void MoleRise();
    void UpdateWave(const PlayerController& hero, float d);
    void UpdateGorilla(const PlayerController& hero, float d);
    bool Listens(const Collider2D* other) const;
    void Trigger(Collider2D* other);
    void Collide(const Collision2D& collision);
    // Through the animator; an animation that cannot start counts as ended at once.
    float PlayAnimation(const std::string& name, bool loop, float speed = 1, std::function<void()> action = {});
};
