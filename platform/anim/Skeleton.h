#pragma once
// Skeletal animation without rendering. SkeletonData is one skeleton file (bones, slots,
// attachments, animations), immutable and shared; SkeletonInstance plays one animation of it
// on track 0 and gives the world transform of every bone and the attachments to draw, in order.
//
// Conventions: world units, y up, angles in degrees counter-clockwise. Animation values are
// relative to the setup pose: rotate and translate add to it, scale multiplies it.
// A key's curve shapes the segment from that key to the next one.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Affine2.h"

enum class SkeletonCurve { Linear, Stepped, Smooth };

struct SkeletonBone {
    std::string name;
    int parent = -1;  // index into the bones; parents come before their children
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float length = 0;  // for tools only
};

struct SkeletonAttachment {
    std::string name;
    std::string image;  // resource name, e.g. "Sprites/Hero/head.svg"
    float x = 0, y = 0, rotation = 0;  // placement of the pivot in the slot bone's space
    float width = 0, height = 0;       // size in world units, always > 0
    float pivotX = 0.5f, pivotY = 0.5f;  // the point of the image put at (x, y): 0,0 bottom-left, 1,1 top-right
};

struct SkeletonSlot {
    std::string name;
    int bone = 0;
    int attachment = -1;  // the setup attachment; -1 = nothing shown
};

// Rotate keys use x only; translate and scale keys use x and y.
struct SkeletonKey {
    float time = 0;
    float x = 0, y = 0;
    SkeletonCurve curve = SkeletonCurve::Linear;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonKey> rotate, translate, scale;
};

// Attachment switches are always stepped: the last key at or before the time holds.
struct SkeletonAttachmentKey {
    float time = 0;
    int attachment = -1;  // -1 = hide the slot
};
struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> keys;
};

struct SkeletonDrawOrderKey {
    float time = 0;
    std::vector<int> order;  // every slot index once, back to front; empty = the setup order
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
    std::vector<SkeletonDrawOrderKey> drawOrder;
};

class SkeletonData {
public:
    // Reading never throws: a malformed file gives nullptr and one error line naming the
    // source and the fault.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, const std::string& source);
    // "Skeletons/<name>.json" from the assets, uncached (see SkeletonCache).
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);

    const std::string& Name() const { return name_; }
    const std::vector<SkeletonBone>& Bones() const { return bones_; }
    const std::vector<SkeletonSlot>& Slots() const { return slots_; }
    const std::vector<SkeletonAttachment>& Attachments() const { return attachments_; }
    const std::vector<SkeletonAnimationData>& Animations() const { return animations_; }

    int FindBone(std::string_view name) const;  // -1 when missing, likewise below
    int FindSlot(std::string_view name) const;
    int FindAttachment(std::string_view name) const;
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // True the first time a missing animation is asked for by this name: a run asks for it
    // at every change of state, and one error line says it.
    bool FirstAskFor(std::string_view missing) const { return askedMissing_.emplace(missing).second; }

private:
    friend class SkeletonParser;
    mutable std::set<std::string, std::less<>> askedMissing_;
    std::string name_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
    std::vector<SkeletonAttachment> attachments_;
    std::vector<SkeletonAnimationData> animations_;
};

// Skeleton data by name, loaded once. A name that failed to load stays failed (one error
// line, not one per spawned object) until Clear().
namespace SkeletonCache {
std::shared_ptr<const SkeletonData> Get(const std::string& name);
void Clear();
}  // namespace SkeletonCache

// One attachment to draw. `transform` maps the image's unit square (u to the right, v up;
// (0, 1) is the top-left pixel) into skeleton space.
struct SkeletonDrawItem {
    int slot = 0;
    const SkeletonAttachment* attachment = nullptr;
    Affine2 transform;
};

// A posed skeleton playing one animation at a time. Without data every call is a harmless no-op.
class SkeletonInstance {
public:
    // Called with the animation's name when a non-looping animation reaches its end (once),
    // and when a looping one wraps (at most once per Update). It may call Play.
    using CompleteListener = std::function<void(const std::string& animation)>;

    explicit SkeletonInstance(std::shared_ptr<const SkeletonData> data);

    // Starts `name` from its first frame, also when it is already playing. A negative speed
    // counts as 0. An unknown name logs an error and leaves everything as it was.
    bool Play(const std::string& name, bool loop, float speed = 1);
    bool HasAnimation(std::string_view name) const;
    float Duration(std::string_view name) const;  // seconds at speed 1; 0 when unknown
    void Update(float dt);                         // advances by dt × speed

    void SetSpeed(float speed);
    float Speed() const { return speed_; }
    const std::string& CurrentAnimation() const;  // empty before the first Play
    float Time() const { return time_; }          // within the current loop
    bool Loop() const { return loop_; }
    bool IsComplete() const { return completed_; }  // a non-looping animation reached its end
    void SetCompleteListener(CompleteListener listener) { listener_ = std::move(listener); }

    // Sorting order of the whole skeleton among the scene's sprites, kept for the renderer.
    void SetDrawOrder(int order) { drawOrder_ = order; }
    int DrawOrder() const { return drawOrder_; }

    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
    // World transforms of the bones in the data's order (skeleton space: origin at the root).
    const std::vector<Affine2>& BoneTransforms() const;
    const Affine2* BoneTransform(std::string_view bone) const;
    int SlotAttachment(int slot) const;  // -1 = hidden
    // The visible attachments, back to front.
    const std::vector<SkeletonDrawItem>& DrawList() const;

private:
    struct BoneLocal {
        float x, y, rotation, scaleX, scaleY;
    };
    void Pose() const;

    std::shared_ptr<const SkeletonData> data_;
    const SkeletonAnimationData* animation_ = nullptr;
    float time_ = 0, speed_ = 1;
    bool loop_ = false, completed_ = false;
    int drawOrder_ = 0;
    CompleteListener listener_;

    mutable bool dirty_ = true;
    mutable std::vector<BoneLocal> local_;
    mutable std::vector<Affine2> world_;
    mutable std::vector<int> slotAttachments_;
    mutable std::vector<SkeletonDrawItem> drawList_;
};
