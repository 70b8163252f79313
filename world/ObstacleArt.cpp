#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "player/AnimationControl.h"
#include "world/Obstacle.h"
#include "world/WorldArt.h"

namespace {
enum class Stand { Feet, Hangs, Plank };

// How a kind looks and sounds when the piece says nothing more than the kind.
struct ObstacleLook {
    ObstacleType type;
    const char* skeleton;  // Skeletons/<name>.json, or null
    const char* picture;   // used when there is no skeleton
    Vector2 art;           // the art's own size in world units
    Stand stand;
    bool fit;              // stretched to the collider (the spring's collider is wider and lower than it)
    const char* idle;      // started when created
    const char* sound;
    const char* effect;
};

constexpr const char* kPuff = "Skeletons/explosion_puff.json";

const ObstacleLook kLooks[] = {
    {ObstacleType::Springs, "spring", nullptr, {1.0f, 0.55f}, Stand::Feet, false, nullptr, "Sounds/spring", nullptr},
    {ObstacleType::WoodBox, "wood_box", nullptr, {1.0f, 1.0f}, Stand::Feet, true, nullptr, "Sounds/wood_box", nullptr},
    {ObstacleType::Bush, "bush", nullptr, {1.6f, 0.8f}, Stand::Feet, true, nullptr, "Sounds/bush", nullptr},
    {ObstacleType::Rock, "rock", nullptr, {1.0f, 0.8f}, Stand::Feet, true, nullptr, "Sounds/explosion", nullptr},
    {ObstacleType::StoneColumn, "stone_column", nullptr, {0.9f, 2.0f}, Stand::Feet, true, nullptr,
     "Sounds/explosion", nullptr},
    {ObstacleType::Cliff, "cliff", nullptr, {1.2f, 2.0f}, Stand::Feet, true, nullptr, "Sounds/explosion", nullptr},
    {ObstacleType::Fire, "fire", nullptr, {0.8f, 1.0f}, Stand::Feet, true, "idle", "Sounds/fire", nullptr},
    {ObstacleType::Spiderweb, "spiderweb", nullptr, {1.3f, 1.5f}, Stand::Feet, true, nullptr, "Sounds/web", nullptr},
    {ObstacleType::Vines, "vines", nullptr, {0.7f, 3.7f}, Stand::Hangs, true, nullptr, "Sounds/vine", nullptr},
    {ObstacleType::Switch, nullptr, "Sprites/Obstacles/switch_off.svg", {0.6f, 0.5f}, Stand::Feet, false, nullptr,
     "Sounds/switch", kPuff},
    {ObstacleType::Door, nullptr, "Sprites/Obstacles/door_closed.svg", {1.0f, 2.5f}, Stand::Feet, true, nullptr,
     "Sounds/door_open", kPuff},
    {ObstacleType::BridgeCollapsed, nullptr, "Sprites/Obstacles/bridge_plank.svg", {1.0f, 0.35f}, Stand::Plank, true,
     nullptr, "Sounds/bridge_collapse", nullptr},
    // The river's water is drawn by the piece loader with the ground's tiles.
    {ObstacleType::River, nullptr, nullptr, {}, Stand::Feet, false, nullptr, "Sounds/splash", "Skeletons/splash.json"},
};

struct ObstacleArtDefaults {
    float springSpeed = 14;    // launch of a spring that names none
};

void FillDefaults(Obstacle& o, const ObstacleLook& look) {
    const ObstacleArtDefaults d;
    WorldArt::FillSoundAndEffect(o, look);
    // A spring's cutRate is its launch: the slowing default means none was given.
    if (o.obstacleType == ObstacleType::Springs && o.cutRate == ObstacleDefaults{}.cutRate) o.cutRate = d.springSpeed;
}

// Where the art's origin sits in the object (centred on its collider) and how it is stretched.
void Place(GameObject* art, const ObstacleLook& look, Vector2 size) {
    const bool sized = size.x > 0 && size.y > 0;
    float y = 0;
    if (sized) {
        if (look.stand == Stand::Feet) y = -size.y / 2;
        else if (look.stand == Stand::Hangs) y = size.y / 2;
        else y = size.y / 2 - look.art.y / 2;  // planks flush with the collider's top
    }
    art->transform().SetLocalPosition(Vector3{0, y, 0});
    if (!sized || !look.fit || look.stand == Stand::Plank) return;
    const Vector2 scale = look.stand == Stand::Hangs ? Vector2{1, size.y / look.art.y}
                                                     : Vector2{size.x / look.art.x, size.y / look.art.y};
    art->transform().SetLocalScale(scale);
}

void Skeleton(GameObject* object, const ObstacleLook& look, Vector2 size) {
    GameObject* child = GameObject::Create("Skeleton", object);
    WorldArt::AddSkeleton(object, child, look.skeleton, look.idle, SkeletonAnimationDefaults{}.sortingLayerName.c_str());
    Place(child, look, size);
}

void Picture(GameObject* object, const ObstacleLook& look, Vector2 size) {
    GameObject* child = GameObject::Create("Graphics", object);
    auto* r = child->AddComponent<SpriteRenderer>();
    r->sprite = look.picture;
    if (look.stand == Stand::Plank) {
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {size.x > 0 ? size.x : look.art.x, look.art.y};
        r->pivot = {0.5f, 0.5f};
    } else {
        r->size = look.art;
        r->pivot = {0.5f, 0};
    }
    Place(child, look, size);
}
}  // namespace

namespace WorldArt {
bool DressObstacle(GameObject* object, const Obstacle& obstacle, Vector2 size) {
    const ObstacleLook* look = WorldArt::FindLook(kLooks, obstacle.obstacleType);
    if (!look) return false;
    if (auto* own = object->GetComponent<Obstacle>()) FillDefaults(*own, *look);
    if (look->skeleton) Skeleton(object, *look, size);
    else if (look->picture) Picture(object, *look, size);
    else return false;
    return true;
}
}  // namespace WorldArt
