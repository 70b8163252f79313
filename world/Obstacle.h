#pragma once
// An obstacle placed in a level piece: its kind, the speed change it gives and how it
// breaks. Contacts with the hero decide by kind: springs launch it, vines swing it, boxes,
// bushes and webs slow it, fire, rock, rivers and closed doors kill it, a collapsing bridge
// drops away under it; a mounted, shielded or surfing hero smashes the breakable ones.
// Sounds and templates are resource names; sounds play at the camera.
#include <unordered_map>

#include "core/Enums.h"
#include "platform/engine/Object.h"

class AnimationControl;
class PlayerController;
struct Collision2D;

struct ObstacleDefaults {
    float cutRate = -1;  // one unit a second slower
    float inTime = 3;
    float splashY = -3.3f;         // the water line of the level art, where splashes appear
    float riverSinkTime = 1;       // a river lets a dead hero through this long
    float keyClearDelay = 0.5f;    // doors checking within this time of a key all open
    float bridgeFallDelay = 0.35f;
    float bridgeDrop = 10;
    float bridgeFallTime = 0.75f;
    float bridgeMaxAngle = 175;
    float bridgeSpinMin = 0.15f, bridgeSpinMax = 0.35f;
    float bridgeGoneAfter = 1.5f;
    float springDropFactor = 1.3f; // dropping onto a spring throws the hero higher
    float springAbove = -0.5f;     // how far the hero must be over a spring to come from above
};

class Obstacle : public ComponentT<Obstacle> {
public:
    ObstacleType obstacleType = ObstacleType::Forceground;
    float m_timeDestroy = 0;     // delay before a removed obstacle disappears
    std::string soundCash;       // contact sound
    std::string fxShattered;     // effect on break or splash
    float timeDestroy = 0;       // the effect's lifetime; 0 or less keeps it
    float cutRate = ObstacleDefaults{}.cutRate;  // speed change given to the hero; a spring's launch speed
    float inTime = ObstacleDefaults{}.inTime;    // seconds the speed change lasts
    Handle<AnimationControl> animator;           // taken from the object's children
    bool wasEnable = false;      // a one-shot obstacle already used

    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override;

    void Awake() override;
    void Start() override;
    void Update() override;  // a door opens once the hero holds a key
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    // The hero hits it (also the mount and shield contacts): broken under protection, else
    // fire and rock kill.
    void PlayerThowHandle();
    void Explode();
    void HandleRiver(const Collision2D& collision);  // also from the rhino's contact
    void CutRate();    // the speed change and the sound
    void Collision();  // removed with sound and effect

private:
    void FindAnimator();
    void OnCollision(const Collision2D& collision);
    void HandleWoodBox();
    void HandleBush();
    void HandleFire();
    void HandleSpiderweb();
    void HandleDoor();
    void HandleSprings();
    void HandleVines();
    void HandleBridgeCollapsed(const Collision2D& collision);
    void Animate(const std::string& name, float speed = 1);
    void PlaySound() const;
    void SpawnEffect(Vector3 at) const;
    void Drown(PlayerController* hero);
    void SetTrigger(bool trigger);
    // The hero when it can still meet this obstacle: alive and the obstacle unused.
    PlayerController* LiveHero() const;

    // Hero bodies inside this trigger, by id: a body with several colliders enters once.
    Transient<std::unordered_map<ObjectId, int>> inside_;
};
