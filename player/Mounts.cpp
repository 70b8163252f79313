// Starting the mounts and power-ups, and the hits a mount can take for the hero. Their ends
// live with the rest of the hero's states in PlayerController.cpp.
#include <algorithm>

#include "audio/SoundsInGame.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/physics/Collider2D.h"
#include "platform/engine/Layers.h"
#include "player/PlayerController.h"
#include "progression/Achievements.h"

namespace {
void SpecialMusic() {
    if (SoundsInGame* music = SoundsInGame::Instance) music->ChangeSound(true);
}
}  // namespace

void PlayerController::RestartEnd(TimerHandle& end, float time, std::function<void()> action) {
    end.Cancel();
    end = DelayAction(time, std::move(action));
}

// A mount's timed end is always followed by the short shield.
void PlayerController::RestartMountEnd(TimerHandle& end, float time, std::function<void()> cancel) {
    RestartEnd(end, time, [this, cancel = std::move(cancel)] {
        cancel();
        UsingProtect(false, false, -1);
    });
}

void PlayerController::ShowTimer(float seconds, ItemType type) {
    if (PagePlay* page = pagePlay.Get()) page->UpdateTimer(seconds, type);
}

// One mount at a time: whatever the hero rides ends quietly before the next one starts
// (pickups do this too; doing it here keeps a direct start from stacking two).

void PlayerController::ChangeToSkateboard() {
    CancelAllTranform(true, false);
    usingSkateboard = true;
    whatIsGround |= Layers::Mask({"Water"});  // the board rides on water
    SetActive(skateboard, true);
    SeatOn(skateboard.Get());
    Achievements::CheckTaskCollectSkateboard(1);
    if (bodyCollider) bodyCollider->gameObject()->SetActive(false);  // the board's colliders carry the hero
    RestartMountEnd(*skateboardAction_, skaterboardTime, [this] { CancelSkateboard(false, false); });
    Play("windsurfing", true);
    ShowTimer(skaterboardTime, ItemType::Skateboard);
    addRate = sAddSpeed;
    SpecialMusic();
    SetCounterCollision(ItemType::Skateboard);
}

void PlayerController::ChangeToFlyingCarpet() {
    CancelAllTranform(true, false);
    usingFlyingCarpet = true;
    SetActive(flyingCarpet, true);
    Achievements::CheckTaskCollectFlying(1);
    Play("flying_carpet", true);
    ShowTimer(flyingTime, ItemType::FlyingCarpet);
    RestartMountEnd(*flyingCarpetAction_, flyingTime, [this] { CancelFlyingCarpet(false, false); });
    addRate = fAddSpeed;
    SpecialMusic();
    SetCounterCollision(ItemType::FlyingCarpet);
}

void PlayerController::ChangeToRhino() {
    CancelAllTranform(true, false);
    usingRhino = true;
    SetActive(Rhino, true);
    SeatOn(Rhino.Get());
    Achievements::CheckTaskCollectRhino(1);
    SpecialMusic();
    Play("monkey_riding", true);
    ShowTimer(rhinoTime, ItemType::Rhino);
    if (bodyCollider) bodyCollider->gameObject()->SetActive(false);
    RestartMountEnd(*rhinoAction_, rhinoTime, [this] { CancelRhino(true, false); });  // throws its rider off
    addRate = rAddSpeed;
    SetCounterCollision(ItemType::Rhino);
}

void PlayerController::ChangeToBird() {
    CancelAllTranform(true, false);
    isWaitingBird = true;
    usingBird = true;
    Play("monkey_riding_bird", true);
    SetActive(Bird, true);
    SpecialMusic();
    // The boarding second shares the ride's handle, so a ride ended while boarding never
    // starts its timer later.
    RestartEnd(*birdAction_, 1, [this] {
        isWaitingBird = false;
        if (!usingBird) return;
        whatIsGround &= ~Layers::Mask({"Ground-Force"});  // flies low over solid ground
        ShowTimer(birdTime, ItemType::Bird);
        Achievements::CheckTaskCollectStupidBird(1);
        counterWEnemy = 0;
        RestartMountEnd(*birdAction_, birdTime, [this] { CancelBird(false, false); });
    });
}

void PlayerController::ChangeToApple() {
    CancelAllTranform(true, false);
    usingApple = true;
    SpecialMusic();
    ShowTimer(appleTime, ItemType::Apple);
    if (appleTime > 0) RestartEnd(*appleAction_, appleTime, [this] { CancelApple(false, false); });
}

void PlayerController::UsingMagnet() {
    usingMagnet = true;
    SetActive(magnet, true);
    Achievements::CheckTaskCollectMagnet(1);
    if (PagePlay* page = pagePlay.Get()) page->CheckGetMagnet(1);
    RestartEnd(*magnetAction_, magnetTime, [this] { CancelMagnet(); });
}

void PlayerController::UsingX2Banana() {
    Achievements::CheckTaskCollect2XBanana(1);
    usingX2Banana = true;
    RestartEnd(*x2BananaAction_, x2BananaTime, [this] { usingX2Banana = false; });
}

void PlayerController::SetCounterCollision(ItemType type) {
    counterWEnemy = 0;
    int level = 0;
    switch (type) {
        case ItemType::Skateboard: level = Modules::levelSkateboard; break;
        case ItemType::FlyingCarpet: level = Modules::levelCarpet; break;
        case ItemType::Rhino: level = Modules::levelRhino; break;
        default: return;
    }
    const bool rhino = type == ItemType::Rhino;
    if (level >= 5) {
        counterWObstacle = rhino ? -1 : 0.5f;
        counterWEnemy = rhino ? 2 : 0.5f;
    } else if (level >= 2) {
        counterWObstacle = rhino ? -1 : 1;
        counterWEnemy = rhino ? 1 : 0;
    }
    // Levels 0 and 1 leave the obstacle counter as the last mount left it.
}

// A whole hit of its own kind comes off its own counter; short of that the hit takes
// what is left of both, so half and half absorbs one hit of either kind.
void PlayerController::UpdateCounterCollision(const std::string& type) {
    const bool obstacle = type == "obstacle";
    if (!obstacle && type != "enemy") return;
    float& own = obstacle ? counterWObstacle : counterWEnemy;
    float& other = obstacle ? counterWEnemy : counterWObstacle;
    if (own >= 1) {
        own -= 1;
    } else {
        own = 0;
        other = std::max(other - 1, 0.0f);
    }
}
