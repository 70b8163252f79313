#pragma once
// An enemy placed in a level piece: its kind, speed and the distances at which it wakes
// and goes. Sounds are resource names.
#include "core/Enums.h"
#include "platform/Object.h"

class AudioSource;
class Rigidbody2D;

class Enemy : public ComponentT<Enemy> {
public:
    static inline Enemy* Wave = nullptr;  // the chasing wave of the scene

    EnemyType enemyType = EnemyType::Spider;
    float speedRun = 0;          // own horizontal speed; a spider's drop depth
    float activeDistance = 0;    // wake-up distance along x
    float deactiveDistance = 0;  // removal distance along x
    std::string idleClip;        // looping positional sound
    std::string soundCash;       // hit sound
    Handle<Rigidbody2D> rigid;
    Handle<GameObject> fbx;      // first child: the graphics
    Handle<AudioSource> audioSource;
    float speedAdd = 0;          // the wave's speed over the hero's
    TimerHandle waitTeleport;    // the wave's pending speed change
    bool isEnabled = false;      // awake and acting
    bool isChecking = false;     // waiting to wake up
    bool wasEnable = false;      // has hit or been hit

    void ReadFields(const nlohmann::json& fields) override;
    // The hero touches it (also the mount contacts): beaten under protection, else it kills.
    void PlayerThowHandle();
    void Explode();
    // On the wave: how close to come, from the surf meter (1, 2, 3; anything else: no extra speed).
    void WaveTeleport(int stage);

    void RemapReferences(const ReferenceMap& map) override {
        map.Remap(rigid);
        map.Remap(fbx);
        map.Remap(audioSource);
    }
};
