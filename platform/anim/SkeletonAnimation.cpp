/*
 * Plays a skeleton as a scene component and draws its visible attachments as textures. The
 * instance is built on demand: updating, sorting and drawing go through skeleton(), which rebuilds
 * it once skeletonName differs from the name it was built from. Draw fills a texture cache with
 * one entry per attachment, and MakeInstance empties it.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/data/Fields.h"
#include "platform/render/RenderContext.h"
#include "platform/engine/Scene.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Texture.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::MakeInstance() {
    instance_.value = std::make_unique<SkeletonInstance>(skeletonName.empty() ? nullptr : SkeletonCache::Get(skeletonName));
    instanceOf_.value = skeletonName;
    textures_->clear();  // the pictures were of the old skeleton's attachments
}

SkeletonInstance& SkeletonAnimation::skeleton() {
    // Assigning skeletonName directly is enough to switch: the next call rebuilds, keeps the draw
    // order and starts animationName.
    if (!*instance_ || *instanceOf_ != skeletonName) {
        // One made before the name was given (it woke unfilled) starts from the fields as they are now.
        const int order = *instance_ && !instanceOf_->empty() ? instance_.value->DrawOrder() : sortingOrder;
        MakeInstance();
        instance_.value->SetDrawOrder(order);
        if (!animationName.empty()) instance_.value->Play(animationName, loop, speed);
    }
    return **instance_;
}

void SkeletonAnimation::SetSkeleton(const std::string& name) {
    const int order = *instance_ ? instance_.value->DrawOrder() : sortingOrder;
    skeletonName = name;
    // skeletonName is set first so that instanceOf_ matches it; otherwise the next skeleton()
    // would rebuild and start animationName.
    MakeInstance();  // in its setup pose
    instance_.value->SetDrawOrder(order);
}

void SkeletonAnimation::Awake() {
    if (!animationName.empty()) skeleton().Play(animationName, loop, speed);
}

void SkeletonAnimation::Update() { skeleton().Update(Time::deltaTime); }

RenderSortKey SkeletonAnimation::sortKey() const {
    // Uses the instance's order, not sortingOrder, so a SetDrawOrder at run time counts.
    return {SortingLayers::IndexOf(sortingLayerName), skeleton().DrawOrder(), transform().position().z};
}

int SkeletonAnimation::DensityFor(float pixelsPerUnit) {
    const float upscale = pixelsPerUnit / Texture::kPixelsPerUnit;
    return upscale <= kSharpUpscale ? 1 : upscale <= 2 * kSharpUpscale ? 2 : 4;
}

void SkeletonAnimation::Draw(RenderContext& context) {
    const SkeletonInstance& posed = skeleton();
    const auto& items = posed.DrawList();
    // Also covers an instance without data, whose Data() is null below.
    if (items.empty()) return;
    // The flip is applied before the world transform, so it mirrors about the skeleton's own
    // origin.
    const Affine2D place = transform().World() * Affine2D{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    // Parts are made at 100 px a unit; where the screen shows more, they are rasterized
    // denser so that they are not blown up and blurred.
    const int density = DensityFor((context.worldToPixel() * place).ApplyVector({1, 0}).Length());
    const auto& attachments = posed.Data()->Attachments();
    auto& textures = *textures_;
    // Textures rasterized for another density can't be reused, so all entries are reset and
    // fetched again as needed.
    if (*texturesDensity_ != density || textures.size() != attachments.size()) {
        textures.assign(attachments.size(), nullptr);
        texturesDensity_.value = density;
    }
    TextureDraw d;
    d.pivot = {0, 0};
    d.tint = color;
    for (const SkeletonDrawItem& item : items) {
        // The pointer difference is the attachment's index, so items must point into this same
        // vector.
        Texture*& texture = textures[static_cast<size_t>(item.attachment - attachments.data())];
        if (!texture) texture = TextureCache::Get(item.attachment->image, density);
        context.DrawTexture(texture, place * item.transform, d);
    }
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
    // A rebuild carries over the instance's order, so a newly read one must be stored there too.
    if (*instance_) instance_.value->SetDrawOrder(sortingOrder);
}
