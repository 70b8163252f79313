/*
 * Moves a material's texture offset in small timed steps. Start finds or makes the material and
 * sets up a repeating action that calls Scroll. The offset is kept only in the material: Scroll
 * reads it, changes the enabled axes and writes it back, so two of these components on one
 * material add up their movements.
 */
#include "core/BGPrallax.h"

#include <limits>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "player/HeroFlags.h"

REGISTER_COMPONENT(BGPrallax);

void BGPrallax::Start() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) {
        Log::Error("BGPrallax on '" + gameObject()->name + "': no SpriteRenderer to scroll");
        return;
    }
    if (!renderer->sharedMaterial) renderer->sharedMaterial = std::make_shared<Material>(gameObject()->name);
    material = renderer->sharedMaterial;
    renderer->sortingOrder = OrderInLayer;
    const float step = BGPrallaxDefaults{}.stepSeconds;
    RepeatAction(step, step, std::numeric_limits<int>::max(), [this] { Scroll(); });  // endless
}

// What goes past the limit is dropped: with a positive speed 1.2 becomes 0, not 0.2, while exactly
// 1 stays.
float BGPrallax::Wrap(float offset) const {
    if ((speed > 0 && offset > 1) || (speed < 0 && offset < -1)) return 0;
    return offset;
}

void BGPrallax::Scroll() {
    if (!material) return;
    Vector2 offset = material->mainTextureOffset;
    if (X) {
        if (SceneManager::GetActiveScene()->name() != "Play") {
            // With no hero, or a completed one, x keeps its value.
            offset.x += speed;
        } else if (const auto hero = HeroFlags::Current(); hero && !hero->isCompleted) {
            offset.x += speed * hero->velocityX;
        }
        offset.x = Wrap(offset.x);
    }
    // Y takes the plain speed in every scene, whatever the hero does.
    if (Y) offset.y = Wrap(offset.y + speed);
    material->mainTextureOffset = offset;
}

void BGPrallax::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "X", X);
    Fields::Read(j, "Y", Y);
    Fields::Read(j, "speed", speed);
    Fields::Read(j, "OrderInLayer", OrderInLayer);
}
