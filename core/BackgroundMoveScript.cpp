/*
 * Works out the picture's place afresh each frame from the game time since Start, rather than
 * adding small moves, so rounding errors don't build up.
 */
#include "core/BackgroundMoveScript.h"

#include <cmath>

#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/engine/Time.h"

REGISTER_COMPONENT(BackgroundMoveScript);

void BackgroundMoveScript::Start() {
    startPos = transform().position().xy();
    startTime_.value = Time::time;
    const auto* r = GetComponent<SpriteRenderer>();
    // Only the size of the width matters, so a negative one counts as positive.
    scrollOffset = r ? std::fabs(r->worldSize().x) : 0;
    if (scrollOffset <= 0)
        Log::Error("BackgroundMoveScript on '" + gameObject()->name + "': no sprite with a width; it stays put");
}

void BackgroundMoveScript::Update() {
    if (scrollOffset <= 0) return;
    // At speed 2 and width 10, 7 seconds give 14 travelled and a round of 4, so the picture stands
    // 4 left of its start.
    const float travelled = (Time::time - *startTime_) * scrollSpeed;
    float round = std::fmod(travelled, scrollOffset);
    // fmod keeps the sign: -6 with width 10 stays -6 and becomes 4 here.
    if (round < 0) round += scrollOffset;  // scrolling back (negative speed) wraps the same way
    newPos = -round;
    transform().SetPosition(Vector3{startPos.x + newPos, startPos.y, 0});
}

void BackgroundMoveScript::ReadFields(const nlohmann::json& j) { Fields::Read(j, "scrollSpeed", scrollSpeed); }
