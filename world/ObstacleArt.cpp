#include "world/Obstacle.h"
#include "world/WorldArt.h"

namespace WorldArt {
bool DressObstacle(GameObject*, const Obstacle&, Vector2) { return false; }
}  // namespace WorldArt
