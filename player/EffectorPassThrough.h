#pragma once
// Sits on a one-way platform beside its PlatformEffector2D. Vines never collide with the
// platform. While `resetMask` is set it opens the platform for the hero's layers ("Player",
// "Skateboard", "Transform") as long as the hero flies (carpet, bird), surfs or swings, and
// closes it again on the first frame after that ends. The hero's drop-through opens it by
// hand, clearing `resetMask` for a moment so the platform is not closed under it.
#include "platform/engine/Object.h"

class PlatformEffector2D;

class EffectorPassThrough : public ComponentT<EffectorPassThrough> {
public:
    Handle<PlatformEffector2D> effector;
    bool wasEnable = false;  // the hero's layers are out of the effector's mask now
    bool resetMask = true;   // this component may restore the mask by itself

    // The layers a passing hero is made of.
    static int HeroLayers();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const ReferenceMap& map) override;

private:
    void TakeEffector(bool lastTry);
    Transient<bool> taken_;
};
