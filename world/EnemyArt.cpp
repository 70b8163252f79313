#include "world/Enemy.h"
#include "world/WorldArt.h"

namespace WorldArt {
bool DressEnemy(GameObject*, const Enemy&, Vector2) { return false; }
}  // namespace WorldArt
