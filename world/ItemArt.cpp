#include "world/Item.h"
#include "world/WorldArt.h"

namespace WorldArt {
bool DressItem(GameObject*, const Item&, Vector2) { return false; }
}  // namespace WorldArt
