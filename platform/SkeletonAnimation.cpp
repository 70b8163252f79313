/*
 * Connects a SkeletonInstance to the component life cycle: Awake starts the configured animation,
 * Update advances it, and Draw sends its draw list to the render context. The instance is created
 * by the first call to skeleton(), whichever method makes it, so the fields should be read before
 * then for the right skeleton to load.
 */
#include "platform/SkeletonAnimation.h"

#include "platform/Fields.h"
#include "platform/RenderContext.h"
#include "platform/Scene.h"
#include "platform/SortingLayers.h"
#include "platform/Texture.h"
#include "platform/Time.h"

REGISTER_COMPONENT(SkeletonAnimation);

SkeletonInstance& SkeletonAnimation::skeleton() {
    if (!*instance_) {
        instance_.value = std::make_unique<SkeletonInstance>(
            skeletonName.empty() ? nullptr : SkeletonCache::Get(skeletonName));
        instance_.value->SetDrawOrder(sortingOrder);
    }
    return **instance_;
}

void SkeletonAnimation::SetSkeleton(const std::string& name) {
    skeletonName = name;
    // The draw order may have been changed on the instance since it was made, so it is carried
    // over to the new one. The animation is not: the new instance poses without one until Play is
    // called.
    const int order = *instance_ ? instance_.value->DrawOrder() : sortingOrder;
    instance_.value.reset();
    skeleton().SetDrawOrder(order);
}

void SkeletonAnimation::Awake() {
    if (!animationName.empty()) skeleton().Play(animationName, loop, speed);
}

void SkeletonAnimation::Update() { skeleton().Update(Time::deltaTime); }

RenderSortKey SkeletonAnimation::sortKey() const {
    return {SortingLayers::IndexOf(sortingLayerName), skeleton().DrawOrder(), transform().position().z};
}

void SkeletonAnimation::Draw(RenderContext& context) {
    const auto& items = skeleton().DrawList();
    if (items.empty()) return;
    // The flip is applied before the object's own transform, so it mirrors the skeleton about its
    // own origin.
    const Affine2D place = transform().World() * Affine2D{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    // Each item maps its picture's unit square into skeleton space. Pictures are drawn at the
    // size they were made for (1 unit = 100 px of art), so at the usual zoom they are
    // scaled down, never blown up.
    TextureDraw d;
    // The pivot is already part of each item's transform; another one here would shift the
    // picture.
    d.pivot = {0, 0};
    d.tint = color;
    for (const SkeletonDrawItem& item : items)
        context.DrawTexture(TextureCache::Get(item.attachment->image), place * item.transform, d);
}

void SkeletonAnimation::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "skeleton", skeletonName);
    Fields::Read(j, "animation", animationName);
    Fields::Read(j, "loop", loop);
    Fields::Read(j, "speed", speed);
    Fields::Read(j, "flipX", flipX);
    Fields::Read(j, "flipY", flipY);
    Fields::Read(j, "color", color);
    Fields::Read(j, "sortingLayerName", sortingLayerName);
    Fields::Read(j, "sortingOrder", sortingOrder);
    if (*instance_) instance_.value->SetDrawOrder(sortingOrder);
}
