#pragma once
// How a level piece's items, obstacles and enemies look: each kind gets its pictures or
// skeleton (with the AnimationControl its component plays through) and the child objects
// its behaviour expects. A dress function returns false when it has nothing for the kind;
// the piece loader then draws a tinted stand-in of the object's shape.
#include <iterator>
#include <string>

#include "platform/engine/Math.h"

class AnimationControl;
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

// What the dress files share: a kind's entry in their table of looks, and the sound and
// effect a piece left out (a default effect is gone once it has played).
namespace WorldArt {
template <class Look, class Kind, size_t N>
const Look* FindLook(const Look (&looks)[N], Kind kind) {
    for (const Look& l : looks)
        if (l.type == kind) return &l;
    return nullptr;
}

// The skeleton `skeleton` drawn on `at` (`owner` or one of its children), playing
// `animation` (null: its setup pose) on `sortingLayer`, and the AnimationControl on `owner`
// through which the object's component plays it.
AnimationControl* AddSkeleton(GameObject* owner, GameObject* at, const char* skeleton, const char* animation,
                              const char* sortingLayer);

struct DefaultFx {
    static constexpr float kLifetime = 1;
};

template <class Thing, class Look>
void FillSoundAndEffect(Thing& thing, const Look& look) {
    if (thing.soundCash.empty() && look.sound) thing.soundCash = look.sound;
    if (thing.fxShattered.empty() && look.effect) {
        thing.fxShattered = look.effect;
        if (!(thing.timeDestroy > 0)) thing.timeDestroy = DefaultFx::kLifetime;
    }
}
}  // namespace WorldArt
