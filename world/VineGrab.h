#pragma once
// On a vine: when the hero's trigger touches it, the hero takes hold of the vine's body
// and swings (the hero decides whether it may).
#include "platform/Object.h"

class VineGrab : public ComponentT<VineGrab> {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
};
