#pragma once
// Scrolls a background layer's texture by moving its shared material's offset, so every
// layer drawn with that material moves together. Outside the "Play" scene the offset moves
// by `speed` each step; in "Play" by `speed` × the hero's horizontal velocity until the hero
// reached the level's end (then it stays), so layers with different factors give depth.
// An offset past one picture (1, or -1 scrolling back) starts again at 0.
//
// Data: {"type": "BGPrallax", "X": true, "Y": false, "speed": 0.001, "OrderInLayer": 0}
#include <memory>

#include "platform/render/Material.h"
#include "platform/engine/Object.h"

struct BGPrallaxDefaults {
    float stepSeconds = 0.01f;  // game time between steps; at most one step a frame
};

class BGPrallax : public ComponentT<BGPrallax> {
public:
    std::shared_ptr<Material> material;  // taken from the object's sprite renderer on start
    bool X = false;
    bool Y = false;
    float speed = 0;
    int OrderInLayer = 0;

    // Takes the renderer's material (a renderer without one gets its own), gives the renderer
    // its drawing order and starts stepping; without a renderer nothing scrolls.
    void Start() override;
    // One step of the scroll.
    void Scroll();
    void ReadFields(const nlohmann::json& fields) override;

private:
    float Wrap(float offset) const;
};
