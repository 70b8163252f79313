#pragma once
// A skeleton drawn on its object: plays one animation of a skeleton file on track 0,
// advancing on game time in Update (so it stands still at time scale 0 and while its
// object is hidden), and draws the posed attachments through the object's world transform,
// mirrored about the object's origin when flipped. It sorts among sprites by its sorting
// layer and the instance's draw order (SkeletonInstance::SetDrawOrder).
//
// Data: {"type": "SkeletonAnimation", "skeleton": "hero", "animation": "run", "loop": true,
//        "speed": 1, "flipX": false, "flipY": false, "color": [1, 1, 1, 1],
//        "sortingLayerName": "Player", "sortingOrder": 0}
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/Renderable.h"
#include "platform/anim/Skeleton.h"

class Texture;

struct SkeletonAnimationDefaults {
    bool loop = true;
    float speed = 1;
    std::string sortingLayerName = "Default";
};

class SkeletonAnimation : public ComponentT<SkeletonAnimation>, public Renderable {
public:
    std::string skeletonName;    // Skeletons/<name>.json
    std::string animationName;   // started on waking; empty keeps the setup pose
    bool loop = SkeletonAnimationDefaults{}.loop;
    float speed = SkeletonAnimationDefaults{}.speed;
    bool flipX = false;
    bool flipY = false;
    Color color = Color::White();
    std::string sortingLayerName = SkeletonAnimationDefaults{}.sortingLayerName;
    int sortingOrder = 0;        // the instance's draw order until the game changes it

    // The posed skeleton (made on first use from `skeletonName`, and made again if the name
    // has changed since, starting `animationName`; without data every call on it is a
    // harmless no-op). So a component filled in after it woke still plays what it names.
    SkeletonInstance& skeleton();
    const SkeletonInstance& skeleton() const { return const_cast<SkeletonAnimation*>(this)->skeleton(); }
    // Switches to another skeleton file, in its setup pose.
    void SetSkeleton(const std::string& name);

    // Parts are drawn from pictures rasterized at 1, 2 or 4 times their own density, the
    // least that is not enlarged by more than kSharpUpscale at this many screen pixels a unit.
    static constexpr float kSharpUpscale = 1.25f;
    static int DensityFor(float pixelsPerUnit);

    RenderSortKey sortKey() const override;
    void Draw(RenderContext& context) override;

    void Awake() override;
    void OnEnable() override { StartDrawing(); }
    void OnDisable() override { StopDrawing(); }
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    void MakeInstance();
    // Not copied: a copy poses afresh from its own fields.
    Transient<std::unique_ptr<SkeletonInstance>> instance_;
    Transient<std::string> instanceOf_;  // the skeletonName instance_ was made from
    Transient<std::vector<Texture*>> textures_;  // by attachment, at texturesDensity_
    Transient<int> texturesDensity_;
};
