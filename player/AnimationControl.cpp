/*
 * Drives one skeleton through a handle that Awake looks up, and Start looks up again if it is
 * still empty. While the handle is empty, Play returns 0 and drawing order and distance switching
 * do nothing. On world objects Start hides the skeleton and FixedUpdate switches it by the hero's
 * distance, which in turn decides whether Play accepts a request.
 */
#include "player/AnimationControl.h"

#include <cmath>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "player/HeroFlags.h"

REGISTER_COMPONENT(AnimationControl);

GameObject* AnimationControl::SkeletonObject() const {
    SkeletonAnimation* s = skeletonAnimation.Get();
    return s ? s->gameObject() : nullptr;
}

float AnimationControl::Play(const std::string& Name, bool loop, float speed, std::function<void()> action) {
    GameObject* obj = SkeletonObject();
    // A request refused here drops its action as well, and an action already pending stays. A
    // one-shot animation that has ended still counts as playing while currentAnimation holds its
    // name.
    if (!obj || !obj->activeInHierarchy() || Name == currentAnimation) return 0;
    // Written as !(speed > 0) so that NaN is caught along with zero and negative values; speed is
    // a divisor below.
    if (!(speed > 0) || !std::isfinite(speed)) {
        Log::Error("AnimationControl on '" + gameObject()->name + "': speed " + std::to_string(speed) + " for \"" +
                   Name + "\" must be above 0; playing at 1");
        speed = 1;
    }
    SkeletonInstance& skeleton = skeletonAnimation->skeleton();
    if (!skeleton.Play(Name, loop, speed)) {
        // Unknown name or no skeleton data (said once): nothing starts, but the action comes at
        // once, as after an animation of no length, so what waits on it (the revive box after
        // dying) still happens.
        if (action) {
            pending_->Cancel();
            pending_.value = DelayAction(0, std::move(action));
        }
        return 0;
    }
    // Set only once playback has started, so a name that failed is tried again on the next call.
    currentAnimation = Name;
    const float t = skeleton.Duration(Name) / speed;
    // Without a new action, one still pending from the previous animation is left to run during
    // this one.
    if (action) {
        pending_->Cancel();
        pending_.value = DelayAction(t / speed, std::move(action));
    }
    return t;
}

void AnimationControl::SetDrawOrder(int order) {
    if (SkeletonAnimation* s = skeletonAnimation.Get()) s->skeleton().SetDrawOrder(order);
}

void AnimationControl::FindSkeleton() {
    if (skeletonAnimation) return;
    // A path that leads nowhere leaves the handle empty: there is no fallback to the search among
    // the children.
    if (!skeletonPath_.empty()) {
        if (GameObject* child = gameObject()->FindChild(skeletonPath_))
            skeletonAnimation = child->GetComponent<SkeletonAnimation>();
        return;
    }
    skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

// Objects built in code get their children after waking: look again when starting.
void AnimationControl::Awake() { FindSkeleton(); }

void AnimationControl::Start() {
    FindSkeleton();
    GameObject* obj = SkeletonObject();
    if (!obj) {
        Log::Error("AnimationControl on '" + gameObject()->name + "': no SkeletonAnimation " +
                   (skeletonPath_.empty() ? std::string("among its children") : "at '" + skeletonPath_ + "'") +
                   "; nothing will play");
        return;
    }
    if (isPlayer) return;
    if (obj == gameObject()) {
        Log::Error("AnimationControl on '" + gameObject()->name +
                   "': the skeleton must sit on a child object to be switched by distance; it stays shown");
        return;
    }
    obj->SetActive(false);
}

void AnimationControl::FixedUpdate() {
    if (isPlayer) return;
    GameObject* obj = SkeletonObject();
    if (!obj || obj == gameObject()) return;
    const auto hero = HeroFlags::Current();
    if (!hero) return;
    const AnimationControlDefaults window;
    // With the defaults, a skeleton at x 40 appears when the hero reaches 25 (dx 15) and goes when
    // the hero reaches 45 (dx -5). Beyond 15 ahead neither branch applies, so one already shown
    // stays shown if the hero turns back.
    const float dx = transform().position().x - hero->x;
    // Shown inside the window only: a skeleton already passed is not shown again just to be hidden.
    if (dx <= window.showAhead && dx > -window.hideBehind && !obj->activeSelf()) obj->SetActive(true);
    else if (dx <= -window.hideBehind && obj->activeSelf()) obj->SetActive(false);
}

void AnimationControl::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "isPlayer", isPlayer);
    Fields::Read(j, "skeleton", skeletonPath_);
}

void AnimationControl::RemapReferences(const ReferenceMap& map) { map.Remap(skeletonAnimation); }
