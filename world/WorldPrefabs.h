#pragma once
// Objects that world objects spawn by name: the effect a pickup or a break leaves behind
// (`fxShattered`) and the single banana a bunch releases (`banana`). A name is a resource
// (a skeleton such as "Skeletons/sparkle.json", whose first animation, "animation" when it
// has one, plays once and leaves the object standing; or a picture, "Sprites/....svg") or
// the built-in template "banana" (a banana item as pieces have it). An unknown or
// unreadable name gives one error line (the reader's, for a malformed file) and no object.
#include <string>

#include "platform/engine/Math.h"

class GameObject;

namespace WorldPrefabs {
// A new root object at `position`, or null.
GameObject* Spawn(const std::string& name, Vector3 position);
// Removes `object` after `seconds` of game time, by a timer of its own, so the removal
// does not depend on whoever spawned it still being there.
void RemoveAfter(GameObject* object, float seconds);
// A world object's optional effect (`fxShattered`, `timeDestroy`): nothing for an empty name;
// spawned at `position` and removed after `lifetime` seconds when that is above 0.
GameObject* SpawnEffect(const std::string& name, Vector3 position, float lifetime);
}  // namespace WorldPrefabs
