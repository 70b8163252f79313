#pragma once
// On a child collider of an obstacle or enemy: the contacts that begin on this object are
// handed, unchanged, to the enabled components of the parent object (nothing happens when
// the parent has no handler). When this collider already belongs to a body on the parent,
// the physics tells the parent itself, so nothing is forwarded: no event arrives twice.
#include "platform/engine/Object.h"

class ColliderDetect : public ComponentT<ColliderDetect> {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    template <class Fn>
    void Forward(Fn&& deliver);
};
