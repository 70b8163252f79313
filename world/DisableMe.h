#pragma once
// Hides its own object when an animation or interface event fires (bound in scene data).
#include "platform/engine/Object.h"

class DisableMe : public ComponentT<DisableMe> {
public:
    void DiasableMeNow();
};
