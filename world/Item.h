#pragma once
// A pickup placed in a level piece. Touched by a collider tagged "Player" it applies its
// effect to the hero once, plays its pickup sound at the camera, leaves its effect behind
// and is removed `m_timeDestroy` s later; a banana first plays "eat" and flies off. With
// `flowPlayer` set (by the hero's magnet) it chases the hero until it touches it.
// Sounds and templates are resource names (templates as WorldPrefabs::Spawn knows them).
#include "core/Enums.h"
#include "platform/engine/Object.h"
#include "platform/tween/SmoothFollow.h"

class AnimationControl;
class PlayerController;

struct ItemDefaults {
    float ability = 20;            // a mystery box's chance of each mount, percent
    float eatSpeed = 1.5f;         // a banana's "eat"
    Vector2 flyOut{-5, 3};         // where a taken banana heads, from where it was, over a second
    float followTime = 1;          // the magnet's chase
    float bunchSpreadTime = 1;     // a bunch's bananas fan out
    float bunchLifetime = 5;       // and are gone unless collected
    int bunchCount = 3;
    float x2ShakeDegrees = 25, x2ShakeTime = 1;
    float x2Grow = 2, x2GrowTime = 0.5f;
    float x2ShrinkAfter = 1, x2ShrinkTime = 0.5f;
};

class Item : public ComponentT<Item> {
public:
    ItemType itemType = ItemType::Skateboard;
    float m_timeDestroy = 0;     // seconds from pickup to removal
    std::string soundCash;       // pickup sound
    std::string fxShattered;     // effect left behind on pickup
    float timeDestroy = 0;       // the effect's lifetime; 0 or less keeps it
    std::string banana;          // the single banana a bunch releases
    Vector2 Offset;              // bunch: spawn offset and spacing
    float abilityBird = ItemDefaults{}.ability;      // box: chances in percent
    float abilityRhino = ItemDefaults{}.ability;
    float abilityCarpet = ItemDefaults{}.ability;
    float abilitySkateboard = ItemDefaults{}.ability;
    float abilityApple = ItemDefaults{}.ability;
    Handle<AnimationControl> animator;  // the item's own, found on creation when not given
    bool flowPlayer = false;     // drawn to the hero by the magnet
    bool wasEnable = false;      // already taken

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override;

    // What touching the hero does; ignored once taken.
    void Pickup(PlayerController& hero);
    // The mount a box gives for a draw r in [0, 100] (cumulative chances: bird, rhino,
    // carpet, skateboard, apple); None past their sum.
    ItemType BoxChoice(float r) const;
    // A mount or the apple replaces whatever mount the hero had, silently.
    static void TakeMount(PlayerController& hero, ItemType type);

private:
    void FindAnimator();
    void TakeBanana(PlayerController& hero);
    void ReleaseBunch();
    void TakeX2Banana(PlayerController& hero);
    void AfterPickup();

    Transient<SmoothFollow<Vector3>> follow_;
    Transient<bool> flying_;
    Transient<Vector3> flyFrom_;
    Transient<float> flyStart_;
};
