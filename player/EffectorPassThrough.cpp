/*
 * Takes the effector once, in Awake or else in Start, then compares the hero's state with
 * wasEnable after each frame's updates and edits the mask only when the two differ. That works
 * only while wasEnable matches the mask: a platform opened elsewhere with wasEnable left false is
 * not closed here.
 */
#include "player/EffectorPassThrough.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/engine/Scene.h"
#include "player/HeroFlags.h"

REGISTER_COMPONENT(EffectorPassThrough);

int EffectorPassThrough::HeroLayers() { return Layers::Mask({"Player", "Skateboard", "Transform"}); }

// Objects built in code may get the effector after this component: look again when starting.
void EffectorPassThrough::Awake() { TakeEffector(false); }
void EffectorPassThrough::Start() { TakeEffector(true); }

void EffectorPassThrough::TakeEffector(bool lastTry) {
    // Keeps Start from repeating what Awake already did.
    if (*taken_) return;
    if (!effector) effector = GetComponent<PlatformEffector2D>();
    if (!effector) {
        if (lastTry)
            Log::Error("EffectorPassThrough on '" + gameObject()->name +
                       "': no PlatformEffector2D on the object; the platform will not open for the hero");
        return;
    }
    taken_.value = true;
    effector->RemoveLayers(Layers::Mask({"Vines"}));
    wasEnable = false;
}

void EffectorPassThrough::LateUpdate() {
    if (!resetMask || !effector) return;
    const auto hero = HeroFlags::Current();
    // With no hero published this is false, so a platform still open is closed.
    const bool passing = hero && hero->PassesPlatforms();
    // Open while passing, closed otherwise: each change happens once, not on every frame.
    if (passing) {
        if (!wasEnable) {
            effector->RemoveLayers(HeroLayers());
            wasEnable = true;
        }
    } else if (wasEnable) {
        effector->AddLayers(HeroLayers());
        wasEnable = false;
    }
}

void EffectorPassThrough::RemapReferences(const ReferenceMap& map) { map.Remap(effector); }
