/*
 * Copies the live hero's fields, its body's velocity and the play page's countdown and metre count
 * into one flat HeroSample. Hero, body and page are reached through pointers that may be empty, so
 * they are tested before use and the sample's defaults stand in for what is missing.
 */
#include "app/HeroProbe.h"

#include <cmath>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "platform/ui/UIImage.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerController.h"

namespace {
const char* StateName(PlayerStates s) {
    switch (s) {
    case PlayerStates::Idle: return "Idle";
    case PlayerStates::Run: return "Run";
    case PlayerStates::Jump: return "Jump";
    case PlayerStates::Parachute: return "Parachute";
    case PlayerStates::Fall: return "Fall";
    case PlayerStates::Down: return "Down";
    case PlayerStates::Surf: return "Surf";
    case PlayerStates::Dead: return "Dead";
    }
    return "?";
}
}  // namespace

HeroSample SampleHero() {
    HeroSample s;
    const PlayerController* hero = PlayerController::Instance;
    // Without a hero the other fields hold defaults, not readings, so callers must check present
    // first.
    if (!hero || !hero->gameObject()) return s;
    s.present = true;
    s.position = hero->transform().position().xy();
    if (const Rigidbody2D* body = hero->rigid.Get()) s.velocity = body->velocity();
    s.state = StateName(hero->playerStates);
    s.grounded = hero->isGrounded();
    s.canSurf = hero->canbeSuft;
    s.onVine = hero->usingVines;
    s.completed = hero->isCompleted;
    // Running out after the finish also uses the Dead state; the second test keeps dead and
    // completed from both being true.
    s.dead = hero->playerStates == PlayerStates::Dead && !hero->isCompleted;
    s.runSpeed = hero->runSpeed + hero->cutRate + hero->addRate;
    s.waveSpeed = hero->runSpeed;
    s.skateboard = hero->usingSkateboard;
    s.carpet = hero->usingFlyingCarpet;
    s.rhino = hero->usingRhino;
    s.bird = hero->usingBird;
    s.apple = hero->usingApple;
    s.protect = hero->usingProtect;
    s.key = hero->haveKey;
    s.magnet = hero->usingMagnet;
    s.protectTime = hero->protectTime;
    s.x2Banana = hero->usingX2Banana;
    s.mountEnemyHits = hero->counterWEnemy;
    const PagePlay* page = PagePlay::Instance;
    const UIImage* fill = page ? page->timerFill.Get() : nullptr;
    // The fill is a fraction of the total: 0.25 of a 10-second ride gives 2.5.
    if (fill && page->TimerRunning()) s.rideLeft = fill->fillAmount * page->timerTotal;
    // Either mount adds 3, and both together still add 3: 11 becomes 14.
    s.jumpSpeed = hero->jumpSpeed + (hero->usingSkateboard || hero->usingRhino ? 3 : 0);
    // floor rounds down, so x = -0.5 gives -1 where a bare cast would give 0.
    s.metres = Modules::runEndless && PagePlay::Instance ? PagePlay::Instance->numMetter
                                                         : static_cast<int>(std::floor(s.position.x));
    return s;
}
