#include "core/CameraFollow.h"

#include "core/GroundController.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "player/PlayerController.h"

REGISTER_COMPONENT(CameraFollow);

void CameraFollow::FixedUpdate() {
    const PlayerController* hero = PlayerController::Instance;
    if (!hero) return;
    const CameraFollowDefaults d;
    float target = hero->transform().position().x + offset.x;
    float smoothTime = d.followTime;
    if (hero->isCompleted) {
        // Without a level stream there is no end piece to slide to: the camera stays.
        if (!GroundController::Instance) return;
        target = GroundController::Instance->endPos;
        smoothTime = d.endTime;
    }
    Vector3 p = transform().position();
    float velocity = 0;  // from rest at every step
    p.x = Mathf::SmoothDamp(p.x, target, velocity, smoothTime, Time::fixedDeltaTime);
    transform().SetPosition(p);
}

void CameraFollow::ReadFields(const nlohmann::json& j) { Fields::Read(j, "offset", offset); }
