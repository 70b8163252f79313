#pragma once
// Base of the physics components: each keeps its Box2D object (body, fixtures, joint) in step
// with whether the component is awake, enabled and in an active hierarchy.
#include "platform/engine/Object.h"

class PhysicsComponent : public Component {
public:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(); }
    void OnHierarchyActiveChanged() override { Refresh(); }

protected:
    // Creates or removes the Box2D side to match the component's state; safe to repeat.
    virtual void Refresh() = 0;
};
