/*
 * Puts the skeleton renderer on `at` and its control on `owner`, then links the two, so a child
 * can carry the picture while the parent's component drives it.
 */
#include "world/WorldArt.h"

#include "platform/engine/Object.h"
#include "platform/anim/SkeletonAnimation.h"
#include "player/AnimationControl.h"

namespace WorldArt {
AnimationControl* AddSkeleton(GameObject* owner, GameObject* at, const char* skeleton, const char* animation,
                              const char* sortingLayer) {
    auto* renderer = at->AddComponent<SkeletonAnimation>();
    renderer->skeletonName = skeleton;
    // A null name leaves the renderer's own default in place.
    if (animation) renderer->animationName = animation;
    renderer->sortingLayerName = sortingLayer;
    auto* control = owner->AddComponent<AnimationControl>();
    control->isPlayer = false;
    control->skeletonAnimation = renderer;
    return control;
}
}  // namespace WorldArt
