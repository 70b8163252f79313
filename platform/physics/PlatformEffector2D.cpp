/*
 * Keeps a platform's settings and makes them known to the colliders on its object. Awake stores a
 * pointer to this effector in each collider's runtime state. The setters change config_ and then
 * wake whatever touches the platform, while ReadFields only fills config_ from data.
 */
#include "platform/physics/PlatformEffector2D.h"

#include <nlohmann/json.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/data/Fields.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

void PlatformEffector2D::Awake() {
    // Colliders already in the world learn of their platform now; later ones look it up.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->rt_->effector = this;
}

void PlatformEffector2D::SetColliderMask(int mask) {
    if (mask == config_.colliderMask) return;
    config_.colliderMask = mask;
    WakeTouching();  // resting bodies must notice that they may now fall through, or not
}

void PlatformEffector2D::SetConfig(const Config& s) {
    config_ = s;
    WakeTouching();
}

void PlatformEffector2D::WakeTouching() {
    // Settings can change while the component has no object; there is nothing to wake then.
    if (!gameObject()) return;
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->WakeTouching();
}

void PlatformEffector2D::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "useColliderMask", config_.useColliderMask);
    Fields::Read(j, "useOneWay", config_.useOneWay);
    Fields::Read(j, "surfaceArc", config_.surfaceArc);
    Fields::Read(j, "rotationalOffset", config_.rotationalOffset);
    if (!j.is_object()) return;
    auto it = j.find("colliderMask");
    if (it == j.end()) return;
    if (it->is_number_integer()) {
        config_.colliderMask = static_cast<int>(it->get<long long>());
    } else if (it->is_array()) {
        int mask = 0;
        for (const auto& n : *it) {
            // An entry that isn't a string takes the same path as an unknown name. Layers 0 and 3
            // give 1 | 8 = 9.
            const int layer = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
            if (layer < 0) Log::Error("PlatformEffector2D: colliderMask names an unknown layer; it is left out");
            else mask |= 1 << layer;
        }
        // The list replaces the whole mask, so an empty one gives 0 and, with useColliderMask on,
        // PassesLayer lets all layers through.
        config_.colliderMask = mask;
    } else {
        Log::Error("PlatformEffector2D: colliderMask must be a number or a list of layer names; keeping all layers");
    }
}

REGISTER_COMPONENT(PlatformEffector2D);
