#pragma once
// The hero object of the play scene, built in code: "Hero" (tag "Player", layer "Player")
// with its dynamic body, body collider, ground-check point, vine hinge, skeleton, parachute,
// surf effect, the empty mount and power-up objects, and the touch input that drives it.
#include "platform/engine/Math.h"

class GameObject;

struct HeroPrefabDefaults {
    Vector3 position{0, -3, 0};   // feet on the start ground's floor
    Vector2 bodySize{0.6f, 1.1f}; // feet at the object's origin
    float footRadius = 0.3f;      // a round bottom so ground seams and edges do not catch
    Vector2 groundCheck{0, 0.05f};
    Vector2 hands{0, 1.15f};      // where a vine holds the hero
    Vector2 surfEffectSize{1.4f, 0.7f};
    Vector2 surfEffectAt{-0.55f, 0.2f};  // the spray trails behind the board
    float mass = 1;
};

// Makes the hero under `parent` (null: a root of the scene being built) and returns it.
GameObject* BuildHero(GameObject* parent);
