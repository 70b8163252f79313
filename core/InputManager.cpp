/*
 * Maps press, release and drag events to calls on the PlayerController. A press sets
 * isPointerClick and puts a delayed jump into waitJump; Update turns the flag into a Parachute
 * call every frame. A recognised swipe cancels the timer and clears the flag, so neither the jump
 * nor the glide follows it.
 */
#include "core/InputManager.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/Screen.h"
#include "player/PlayerController.h"

REGISTER_COMPONENT(InputManager);

namespace {
// False for a null player, so a caller that must stop without one has to test for that itself.
bool Is(const PlayerController* p, PlayerStates s) { return p && p->playerStates == s; }
}  // namespace

void InputManager::Start() {
    if (!player) player = GetComponent<PlayerController>();
    // In double, so that 15% of 720 px is 108 px and not a hair more.
    dragSensitivity = static_cast<float>(InputManagerDefaults{}.screenShare * Screen::ViewHeight());
}

void InputManager::OnEnable() { EventSystem::SetPlayArea(this); }

void InputManager::OnDisable() {
    // Another handler may have become the play area in the meantime; its registration must survive
    // this one going away.
    if (EventSystem::PlayArea() == this) EventSystem::SetPlayArea(nullptr);
    isPointerClick = false;
}

void InputManager::Update() {
    PlayerController* p = player.Get();
    if (p && isPointerClick && !Is(p, PlayerStates::Dead)) p->Parachute();
}

void InputManager::OnPointerDown(const PointerEventData&) {
    PlayerController* p = player.Get();
    if (!p || Is(p, PlayerStates::Dead) || Is(p, PlayerStates::Surf)) return;
    isPointerClick = true;
    // A second press within the jump delay replaces the pending jump instead of adding another.
    waitJump->Cancel();
    // On the bird every press flaps at once.
    const float delay = p->usingBird ? 0 : InputManagerDefaults{}.jumpDelay;
    *waitJump = DelayAction(delay, [this] {
        // The handle is read again when the timer fires, since the player may have gone or started
        // to surf during the delay.
        PlayerController* hero = player.Get();
        if (hero && !Is(hero, PlayerStates::Surf)) hero->Jump();
    });
}

void InputManager::OnPointerUp(const PointerEventData&) {
    // Cleared ahead of the checks, so a release ends the glide in every state. waitJump is left
    // running: a tap shorter than the delay still jumps.
    isPointerClick = false;
    PlayerController* p = player.Get();
    if (!p || Is(p, PlayerStates::Dead) || Is(p, PlayerStates::Surf) || Is(p, PlayerStates::Down) || p->isRolling)
        return;
    if (Is(p, PlayerStates::Idle)) p->Run();
    else p->InputRelease();
}

void InputManager::OnBeginDrag(const PointerEventData& e) {
    if (!Is(player.Get(), PlayerStates::Dead)) firstDrag = e.position;
}

void InputManager::OnDrag(const PointerEventData& e) {
    PlayerController* p = player.Get();
    if (!p || Is(p, PlayerStates::Dead) || Is(p, PlayerStates::Surf)) return;
    if (p->usingFlyingCarpet) {
        if (const Camera* cam = Camera::main()) p->Draging(cam->ScreenToWorldPoint(e.position));
        isPointerClick = false;
        firstDrag = e.position;
        return;
    }
    const Vector2 d = e.position - firstDrag;
    // With a threshold of 108 px, a move of (60, -120) is a drop, while (120, -110) goes right
    // because its x part is larger. An exact diagonal counts as down; left and up match neither
    // branch.
    if (d.y < 0 && std::fabs(d.x) <= std::fabs(d.y) && std::fabs(d.y) >= dragSensitivity) {
        if (p->usingBird) return;  // no drops from the bird; the swipe keeps its start
        waitJump->Cancel();
        p->InputDrag(Direction::DOWN);
    } else if (d.x > 0 && std::fabs(d.x) >= dragSensitivity) {
        waitJump->Cancel();
        p->InputDrag(Direction::RIGHT);
    } else {
        return;  // not yet a swipe: keep measuring from the same start
    }
    // One long movement can make several swipes.
    isPointerClick = false;
    firstDrag = e.position;
}

void InputManager::OnEndDrag(const PointerEventData&) { isPointerClick = false; }

void InputManager::OnPointerExit(const PointerEventData&) { isPointerClick = false; }
