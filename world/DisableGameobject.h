#pragma once
// Hides another object when an animation or interface event fires (bound in scene data).
#include "platform/engine/Object.h"

class DisableGameobject : public ComponentT<DisableGameobject> {
public:
    Handle<GameObject> disableGameObject;

    void DisableGameObjectAction();
    void RemapReferences(const ReferenceMap& map) override { map.Remap(disableGameObject); }
};
