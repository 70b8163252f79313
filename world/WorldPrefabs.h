#pragma once
// Objects that world objects spawn by name: the effect a pickup or a break leaves behind
// (`fxShattered`) and the single banana a bunch releases (`banana`). A name is a resource
// (a skeleton such as "Skeletons/sparkle.json" or a picture) or a built-in template; an
// unknown or unreadable name gives one error line and no object.
#include <string>

#include "platform/Math.h"

class GameObject;

namespace WorldPrefabs {
// A new root object at `position`, or null.
GameObject* Spawn(const std::string& name, Vector3 position);
}  // namespace WorldPrefabs
