#pragma once
// Makes the colliders of its object a one-way platform: solid for bodies that come down onto
// it from within `surfaceArc` around its up direction, passable for bodies that rise into it
// from below or come from the sides. A body that started passing keeps passing until it has
// left the collider. Layers missing from `colliderMask` pass in every direction; the mask can
// change at run time (the hero drops through by leaving its layer out for a moment).
//
// Data: {"type": "PlatformEffector2D", "useColliderMask": true, "colliderMask": -1 or
//        ["Player", "Default", ...], "useOneWay": true, "surfaceArc": 180, "rotationalOffset": 0}
#include "platform/engine/Object.h"

class PlatformEffector2D : public ComponentT<PlatformEffector2D> {
public:
    struct Config {
        bool useColliderMask = true;
        int colliderMask = -1;       // layers the platform acts on; all by default
        bool useOneWay = true;
        float surfaceArc = 180;      // degrees of the solid side, centred on up
        float rotationalOffset = 0;  // degrees added to the object's rotation for "up"
    };

    int colliderMask() const { return config_.colliderMask; }
    void SetColliderMask(int mask);
    void RemoveLayers(int layerMask) { SetColliderMask(config_.colliderMask & ~layerMask); }
    void AddLayers(int layerMask) { SetColliderMask(config_.colliderMask | layerMask); }
    const Config& config() const { return config_; }
    void SetConfig(const Config& c);

    // Does this platform let a collider of `layer` through, whatever its direction?
    bool PassesLayer(int layer) const {
        return config_.useColliderMask &&
               (layer < 0 || layer > 31 || !((static_cast<unsigned>(config_.colliderMask) >> layer) & 1u));
    }

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

private:
    void WakeTouching();
    Config config_;
};
