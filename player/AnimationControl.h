#pragma once
// The one way animations are played by name. Play ignores a request for the animation
// already playing (a string comparison, so callers may ask every frame) and anything asked
// of a hidden skeleton; it returns the play time (duration ÷ speed) or 0 when nothing
// started, and runs an optional completion action once, replacing the one still pending.
// On world objects (isPlayer false) the skeleton, on its own child object, is hidden when
// the object starts and shown only from `showAhead` units before the hero reaches it until
// `hideBehind` units after the hero passed it (the hero is read through HeroFlags).
//
// Data: {"type": "AnimationControl", "isPlayer": false, "skeleton": "path/of/child"};
// without "skeleton" it drives the first SkeletonAnimation among its children.
#include <functional>
#include <string>

#include "platform/engine/Object.h"

class SkeletonAnimation;

struct AnimationControlDefaults {
    float showAhead = 15;   // shown once its x is at most this far ahead of the hero
    float hideBehind = 5;   // hidden once the hero is this far past it
};

class AnimationControl : public ComponentT<AnimationControl> {
public:
    bool isPlayer = false;
    Handle<SkeletonAnimation> skeletonAnimation;
    std::string currentAnimation;

    AnimationControl() = default;
    // A copy's skeleton starts afresh: it has played nothing yet and has no pending action.
    AnimationControl(const AnimationControl& o)
        : ComponentT(o), isPlayer(o.isPlayer), skeletonAnimation(o.skeletonAnimation), skeletonPath_(o.skeletonPath_) {}

    // The completion action runs after t ÷ speed seconds of game time: speed counts twice,
    // so an animation of 1 s at speed 2 returns 0.5 and completes after 0.25 s.
    float Play(const std::string& Name, bool loop, float speed, std::function<void()> action = {});
    // Sorting order of the skeleton among the scene's sprites.
    void SetDrawOrder(int order);
    bool HasPendingAction() const { return pending_->IsPending(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void ReadFields(const nlohmann::json& fields) override;
    void RemapReferences(const ReferenceMap& map) override;

private:
    void FindSkeleton();
    GameObject* SkeletonObject() const;

    std::string skeletonPath_;
    Transient<TimerHandle> pending_;  // a copy has no pending action of its own
};
