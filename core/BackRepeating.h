#pragma once
// One of two background tiles side by side: once the tile's world x is below minus its
// box collider's width, it jumps right by two widths, past its twin.
#include "platform/engine/Object.h"

class BoxCollider2D;

class BackRepeating : public ComponentT<BackRepeating> {
public:
    Handle<BoxCollider2D> groundCollider;  // taken on creation
    float groundHorizontalLength = 0;

    void Awake() override;
    void Update() override;
};
