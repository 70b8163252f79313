/*
 * Turns a resource name and a position into a new object. Spawn picks the builder by the name's
 * form: the built-in banana first, then a skeleton or a picture, which must also exist as a
 * resource. Failures come back as null, so callers test the result. SpawnEffect adds optional
 * removal on top, through a timer component attached to the spawned object itself.
 */
#include "world/WorldPrefabs.h"

#include <filesystem>

#include "platform/physics/Collider2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "world/Item.h"
#include "world/WorldArt.h"

namespace {
struct PrefabDefaults {
    float bananaRadius = 0.3f;        // as the pieces' banana ellipses
    float bananaTimeDestroy = 1;      // longer than its "eat"
    const char* sortingLayer = "Effects";
};

// Removes its object when its wait ends; dies with the object otherwise.
class RemoveLater : public ComponentT<RemoveLater> {};

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The length test must come first: with a name shorter than the tail, the unsigned subtraction
    // would wrap to a huge offset and `compare` would throw. For "a.png" and ".png" it compares
    // from index 1.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Returns null so that a caller can log and leave in one statement.
GameObject* Fail(const std::string& name, const std::string& why) {
    Log::Error("WorldPrefabs: cannot spawn '" + name + "': " + why);
    return nullptr;
}

GameObject* Banana(Vector3 position) {
    const PrefabDefaults d;
    GameObject* g = GameObject::Create("banana");
    g->tag = "Item";
    g->layer = Layers::NameToLayer("Item");
    g->transform().SetPosition(position);
    auto* collider = g->AddComponent<CircleCollider2D>();
    collider->SetRadius(d.bananaRadius);
    collider->SetIsTrigger(true);
    auto* item = g->AddComponent<Item>();
    item->itemType = ItemType::Banana;
    item->m_timeDestroy = d.bananaTimeDestroy;
    // Comes after the type is set, because dressing receives the item itself. The size is the
    // circle's diameter, 0.6 x 0.6 for a radius of 0.3.
    WorldArt::DressItem(g, *item, {2 * d.bananaRadius, 2 * d.bananaRadius});
    return g;
}

GameObject* Effect(const std::string& name, Vector3 position) {
    // "Skeletons/sparkle.json" becomes "sparkle", which serves as cache key, object name and
    // skeleton name.
    const std::string stem = std::filesystem::path(name).stem().string();
    auto data = SkeletonCache::Get(stem);
    if (!data) return nullptr;  // the reader has said why
    // Also protects the `front()` call below, which needs at least one animation.
    if (data->Animations().empty()) return Fail(name, "the skeleton has no animation to play");
    GameObject* g = GameObject::Create(stem);
    g->transform().SetPosition(position);
    auto* s = g->AddComponent<SkeletonAnimation>();
    s->skeletonName = stem;
    s->animationName = data->FindAnimation("animation") ? "animation" : data->Animations().front().name;
    s->loop = false;
    s->sortingLayerName = PrefabDefaults{}.sortingLayer;
    return g;
}

GameObject* Picture(const std::string& name, Vector3 position) {
    GameObject* g = GameObject::Create(std::filesystem::path(name).stem().string());
    g->transform().SetPosition(position);
    auto* r = g->AddComponent<SpriteRenderer>();
    // The sprite keeps the full resource name, folder and extension included; only the object's
    // name is cut to the stem.
    r->sprite = name;
    r->sortingLayerName = PrefabDefaults{}.sortingLayer;
    return g;
}
}  // namespace

namespace WorldPrefabs {
GameObject* Spawn(const std::string& name, Vector3 position) {
    if (name == "banana") return Banana(position);
    // `rfind` with position 0 can match only at the start, so this is a prefix test.
    const bool skeleton = name.rfind("Skeletons/", 0) == 0 && EndsWith(name, ".json");
    const bool picture = EndsWith(name, ".svg") || EndsWith(name, ".png");
    if (!skeleton && !picture)
        return Fail(name, "not a template (\"banana\"), a skeleton (\"Skeletons/....json\") or a picture");
    if (!Resources::Exists(name)) return Fail(name, "there is no such file");
    return skeleton ? Effect(name, position) : Picture(name, position);
}

void RemoveAfter(GameObject* object, float seconds) {
    if (!object) return;
    // The callback holds a handle, not a raw pointer, so an object already gone by then resolves
    // to null and is skipped.
    object->AddComponent<RemoveLater>()->DelayAction(seconds, [g = Handle<GameObject>(object)] {
        if (GameObject* obj = g.Get()) GameObject::Destroy(obj);
    });
}

GameObject* SpawnEffect(const std::string& name, Vector3 position, float lifetime) {
    // Leaves quietly, since an effect is optional; Spawn would log an error for an empty name.
    if (name.empty()) return nullptr;
    GameObject* fx = Spawn(name, position);
    if (fx && lifetime > 0) RemoveAfter(fx, lifetime);
    return fx;
}
}  // namespace WorldPrefabs
