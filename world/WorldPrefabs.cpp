#include "world/WorldPrefabs.h"

namespace WorldPrefabs {
GameObject* Spawn(const std::string&, Vector3) { return nullptr; }
}  // namespace WorldPrefabs
