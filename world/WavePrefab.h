#pragma once
// The chasing wave of the play scene, built in code: "Wave" (layer "Enemy") with its Enemy
// of type Wave, a kinematic body, a trigger collider taller than any jump and the wave's
// skeleton running. Its object sits `back` ahead of the water's front face, so that it can
// close to the camera's "5 behind" and still stay clear of the hero.
#include "platform/engine/Math.h"

class GameObject;

struct WavePrefabDefaults {
    Vector2 position{-3, -3.4f};   // behind the hero's start; the foot of the water below the floor
    float back = 5;                // the front face lies this far behind the object's x
    float inset = 0.8f;            // the collider's front is this far inside the face: spray does not kill
    Vector2 colliderSize{6, 16};   // from the bottom of the world to far above a spring's leap
    float colliderBottom = -5;     // world y
    float activeDistance = 5;      // wakes once the hero is this far ahead (its x, not its face)
    // Creeps no closer: the face 2.8 behind the hero's x, the collider 3.3 clear of its back,
    // so one bush's slowing (3 units) is survived even then.
    float deactiveDistance = -2.2f;
};

// Makes the wave under `parent` (null: a root of the scene being built) and returns it.
GameObject* BuildWave(GameObject* parent);
