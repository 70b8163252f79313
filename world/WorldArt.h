#pragma once
// How a level piece's items, obstacles and enemies look: each kind gets its pictures or
// skeleton (with the AnimationControl its component plays through) and the child objects
// its behaviour expects. A dress function returns false when it has nothing for the kind;
// the piece loader then draws a tinted stand-in of the object's shape.
#include "platform/Math.h"

class Enemy;
class GameObject;
class Item;
class Obstacle;

namespace WorldArt {
// `size` is the object's collider size in world units (0 x 0 for a point).
bool DressItem(GameObject* object, const Item& item, Vector2 size);
bool DressObstacle(GameObject* object, const Obstacle& obstacle, Vector2 size);
bool DressEnemy(GameObject* object, const Enemy& enemy, Vector2 size);
}  // namespace WorldArt
