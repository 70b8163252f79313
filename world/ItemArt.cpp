/*
 * Gives an item its look and its missing settings, chosen by item type from one table. DressItem
 * finds the table row, lets FillDefaults complete the item, then builds a "Graphics" child that
 * holds either a skeleton or a sprite. A type without a row is left untouched and reported as
 * false, so the caller can show something else.
 */
#include <string>

#include "platform/engine/Object.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenTransform.h"
#include "player/AnimationControl.h"
#include "world/Item.h"
#include "world/WorldArt.h"

namespace {
struct ItemArtDefaults {
    const char* sortingLayer = "Items";
    Vector2 bunchOffset{1, 0};
    float bob = 0.08f, bobTime = 0.9f;  // bubbles float up and down a little
};

// How each kind looks and what its pickup sounds like and leaves behind, unless the
// piece says otherwise. A kind has a skeleton or a picture.
struct ItemLook {
    ItemType type;
    const char* skeleton;
    const char* picture;
    // Read for pictures only; skeleton rows leave it zero.
    Vector2 size;
    const char* sound;
    const char* effect;
    bool bubble;
};

constexpr const char* kSparkle = "Skeletons/sparkle.json";
constexpr const char* kPuff = "Skeletons/explosion_puff.json";

// A row sets either skeleton or picture. DressItem tests the skeleton first and hands the picture
// on unchecked, so a new row must name one of them.
const ItemLook kLooks[] = {
    // A banana's "eat" pops and sparkles by itself.
    {ItemType::Banana, "banana", nullptr, {}, "Sounds/banana", nullptr, false},
    {ItemType::BananaBunch, nullptr, "Sprites/Items/banana_bunch.svg", {0.8f, 0.8f}, "Sounds/banana_bunch", kSparkle,
     false},
    {ItemType::Key, nullptr, "Sprites/Items/key.svg", {0.6f, 0.6f}, "Sounds/key", kSparkle, false},
    {ItemType::BOX, "mystery_box", nullptr, {}, "Sounds/box_open", kPuff, false},
    {ItemType::Magnet, nullptr, "Sprites/Items/magnet.svg", {0.8f, 0.8f}, "Sounds/magnet", kSparkle, true},
    {ItemType::Protect, nullptr, "Sprites/Items/shield.svg", {0.8f, 0.8f}, "Sounds/shield", kSparkle, true},
    {ItemType::X2Banana, nullptr, "Sprites/Items/x2banana.svg", {0.8f, 0.8f}, "Sounds/x2banana", kSparkle, true},
    {ItemType::Revival, nullptr, "Sprites/Items/revival.svg", {0.8f, 0.8f}, "Sounds/revival", kSparkle, true},
    {ItemType::Apple, nullptr, "Sprites/Items/apple.svg", {0.8f, 0.8f}, "Sounds/apple", kSparkle, true},
    {ItemType::Skateboard, nullptr, "Sprites/Items/skateboard.svg", {0.8f, 0.8f}, "Sounds/mount_skateboard", kPuff,
     true},
    {ItemType::FlyingCarpet, nullptr, "Sprites/Items/flying_carpet.svg", {0.8f, 0.8f}, "Sounds/mount_carpet", kPuff,
     true},
    {ItemType::Rhino, nullptr, "Sprites/Items/rhino.svg", {0.8f, 0.8f}, "Sounds/mount_rhino", kPuff, true},
    {ItemType::Bird, nullptr, "Sprites/Items/bird.svg", {0.8f, 0.8f}, "Sounds/mount_bird", kPuff, true},
};

// What the piece left out.
void FillDefaults(Item& item, const ItemLook& look) {
    const ItemArtDefaults d;
    WorldArt::FillSoundAndEffect(item, look);
    if (item.itemType == ItemType::BananaBunch) {
        // Zero in both axes counts as "no offset given", so a bunch that asks for exactly (0, 0)
        // is also spread by (1, 0).
        if (item.banana.empty()) item.banana = "banana";
        // Three bananas on one spot would be one banana to the eye.
        if (item.Offset.x == 0 && item.Offset.y == 0) item.Offset = d.bunchOffset;
    }
}

void Skeleton(GameObject* object, Item& item, const char* name) {
    item.animator = WorldArt::AddSkeleton(object, GameObject::Create("Graphics", object), name, "idle",
                                          ItemArtDefaults{}.sortingLayer);
}

void Picture(GameObject* object, const ItemLook& look) {
    const ItemArtDefaults d;
    GameObject* g = GameObject::Create("Graphics", object);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = look.picture;
    r->size = look.size;
    r->sortingLayerName = d.sortingLayer;
    // The child moves, not the object, so the pickup's collider stays put. The yoyo climbs 0.08 in
    // 0.9 seconds and returns in the same time, a cycle of 1.8 seconds, without end.
    if (look.bubble) DOLocalMoveY(g->transform(), d.bob, d.bobTime).SetRelative().SetLoops(-1, LoopType::Yoyo)
                         .SetEase(Ease::InOutSine);
}
}  // namespace

namespace WorldArt {
// The item to change is fetched from the object, because the one passed in is const. Both must be
// the same component, which also turns away a null object; the refusal comes before anything is
// changed. The size argument is unused, since picture sizes come from the table.
bool DressItem(GameObject* object, const Item& shown, Vector2) {
    const ItemLook* look = WorldArt::FindLook(kLooks, shown.itemType);
    Item* item = object ? object->GetComponent<Item>() : nullptr;
    if (!look || item != &shown) return false;
    FillDefaults(*item, *look);
    if (look->skeleton) Skeleton(object, *item, look->skeleton);
    else Picture(object, *look);
    return true;
}
}  // namespace WorldArt
