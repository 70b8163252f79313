#include "player/Sparepart.h"

#include <vector>

#include "core/EnumFields.h"
#include "core/GroundController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/engine/Scene.h"
#include "player/AnimationControl.h"
#include "player/PlayerController.h"
#include "world/Enemy.h"
#include "world/Item.h"
#include "world/Obstacle.h"

REGISTER_COMPONENT(Sparepart);

namespace {
// A world object's component sits on the collider's object or, for a child collider, on
// its parent.
template <class T>
T* OwnerOf(const Collider2D* c) {
    GameObject* g = c ? c->gameObject() : nullptr;
    if (!g) return nullptr;
    if (T* t = g->GetComponent<T>()) return t;
    return g->parent() ? g->parent()->GetComponent<T>() : nullptr;
}

bool Breakable(ObstacleType t) {  // what a board or carpet is built to run into
    return t == ObstacleType::Rock || t == ObstacleType::StoneColumn || t == ObstacleType::Cliff ||
           t == ObstacleType::Fire;
}

bool Trampled(ObstacleType t) {  // the rhino and the shield pass springs, vines and bridges by
    return t != ObstacleType::Springs && t != ObstacleType::Vines && t != ObstacleType::BridgeCollapsed;
}

bool IsStone(const Enemy* e) { return e && e->enemyType == EnemyType::RollingStone; }
bool Unhit(const Enemy* e) { return e && !e->wasEnable; }

// To beat: the object's own reaction to the hero, which breaks it while the hero is mounted
// or shielded and hits the hero once it is not.
void Beat(Obstacle* o) {
    if (o) o->PlayerThowHandle();
}
void Beat(Enemy* e) {
    if (e) e->PlayerThowHandle();
}
}  // namespace

void Sparepart::ReadFields(const nlohmann::json& j) { Fields::ReadKind(j, "itemType", itemType); }

// A hop off is the mount's end with a jump; a drop off, the end alone.
void Sparepart::EndRide(PlayerController& hero, bool hop) {
    switch (itemType) {
        case ItemType::Skateboard: hero.CancelSkateboard(hop, false); break;
        case ItemType::FlyingCarpet: hero.CancelFlyingCarpet(hop, false); break;
        case ItemType::Rhino: hero.CancelRhino(hop, false); break;
        default: break;
    }
}

void Sparepart::MeetEnemy(PlayerController& hero, Enemy* enemy) {
    if (hero.counterWEnemy > 0) {
        Beat(enemy);
        hero.UpdateCounterCollision("enemy");
        if (hero.counterWEnemy <= 0) HopOff(hero);
    } else {
        DropOff(hero);
        Beat(enemy);
    }
}

void Sparepart::MeetObstacle(PlayerController& hero, Obstacle* obstacle, Enemy* enemy, bool fall) {
    if (hero.counterWObstacle > 0) {
        Beat(obstacle);
        Beat(enemy);
        hero.UpdateCounterCollision("obstacle");
        if (hero.counterWObstacle <= 0) HopOff(hero);
    } else {
        if (fall) DropOff(hero);
        Beat(obstacle);
        Beat(enemy);
    }
}

void Sparepart::PlayBoard(const std::string& name) {
    if (auto* board = GetComponentInChildren<AnimationControl>()) board->Play(name, true, 1, {});
}

// ---------------------------------------------------------------- contacts

void Sparepart::OnCollisionEnter2D(const Collision2D& collision) {
    if (itemType == ItemType::Skateboard) {
        BoardCollision(collision);
    } else if (itemType == ItemType::Rhino && collision.collider &&
               collision.collider->gameObject()->CompareTag("Water")) {
        PlayerController* hero = PlayerController::Instance;
        if (Obstacle* river = OwnerOf<Obstacle>(collision.collider)) river->HandleRiver(collision);
        // Standing in the water throws the rider off.
        if (hero && hero->usingRhino && GroundController::DetectSide(collision) == Direction::DOWN)
            hero->CancelRhino(true, false);
    }
}

void Sparepart::OnCollisionStay2D(const Collision2D& collision) {
    if (itemType == ItemType::Skateboard) BoardCollision(collision);
}

void Sparepart::BoardCollision(const Collision2D& collision) {
    PlayerController* hero = PlayerController::Instance;
    if (!hero || !hero->usingSkateboard || !collision.collider) return;
    Obstacle* obstacle = OwnerOf<Obstacle>(collision.collider);
    Enemy* enemy = OwnerOf<Enemy>(collision.collider);
    if (!obstacle && !enemy) return;
    const GameObject* other = collision.collider->gameObject();
    if (!other->CompareTag("Ground") && !(obstacle && Breakable(obstacle->obstacleType)) && !enemy) return;
    // Obstacles count only when the board runs into them head on.
    if (!enemy && GroundController::DetectSide(collision) != Direction::RIGHT) return;
    if (Unhit(enemy) && IsStone(enemy)) {
        MeetObstacle(*hero, obstacle, enemy, obstacle && obstacle->obstacleType != ObstacleType::WoodBox);
    } else if (Unhit(enemy)) {
        MeetEnemy(*hero, enemy);
    } else {
        HopOff(*hero);
    }
    if (other->CompareTag("Water")) PlayBoard("water");
    else if (other->CompareTag("Ground")) PlayBoard("ground");
}

void Sparepart::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    Obstacle* obstacle = OwnerOf<Obstacle>(other);
    Enemy* enemy = OwnerOf<Enemy>(other);
    // A gorilla still waiting to be passed is hidden and harmless on foot; a mount passing
    // it must not be thrown off onto it.
    if (enemy && enemy->enemyType == EnemyType::Gorilla && enemy->isChecking && !enemy->isEnabled) enemy = nullptr;
    if (!obstacle && !enemy) return;
    switch (itemType) {
        case ItemType::Skateboard: BoardTrigger(other, obstacle, enemy); break;
        case ItemType::FlyingCarpet: CarpetTrigger(obstacle, enemy); break;
        case ItemType::Rhino: RhinoTrigger(obstacle, enemy); break;
        case ItemType::Protect: ShieldTrigger(obstacle, enemy); break;
        default: break;
    }
}

void Sparepart::BoardTrigger(Collider2D* other, Obstacle* obstacle, Enemy* enemy) {
    PlayerController* hero = PlayerController::Instance;
    if (!hero || !hero->usingSkateboard) return;
    if (!other->gameObject()->CompareTag("Ground") && !(obstacle && Breakable(obstacle->obstacleType)) &&
        !Unhit(enemy))
        return;
    if ((obstacle && obstacle->obstacleType != ObstacleType::River) || IsStone(enemy)) {
        MeetObstacle(*hero, obstacle, enemy,
                     (obstacle && obstacle->obstacleType != ObstacleType::WoodBox) || IsStone(enemy));
    } else if (!enemy) {
        HopOff(*hero);
    } else {
        MeetEnemy(*hero, enemy);
    }
}

void Sparepart::CarpetTrigger(Obstacle* obstacle, Enemy* enemy) {
    PlayerController* hero = PlayerController::Instance;
    if (!hero || !hero->usingFlyingCarpet) return;
    if (obstacle && Breakable(obstacle->obstacleType)) {
        // The carpet smashes it either way; without a hit to spare the ride is over.
        const float spare = hero->counterWObstacle;
        Beat(obstacle);
        if (!(spare > 0)) {
            DropOff(*hero);
        } else {
            hero->UpdateCounterCollision("obstacle");
            if (hero->counterWObstacle <= 0) HopOff(*hero);
        }
    } else if (Unhit(enemy)) {
        MeetEnemy(*hero, enemy);
    }
}

void Sparepart::RhinoTrigger(Obstacle* obstacle, Enemy* enemy) {
    PlayerController* hero = PlayerController::Instance;
    if (!hero || !hero->usingRhino) return;
    if (obstacle && Trampled(obstacle->obstacleType)) Beat(obstacle);
    if (!Unhit(enemy)) return;
    if (IsStone(enemy)) Beat(enemy);
    else MeetEnemy(*hero, enemy);
}

void Sparepart::ShieldTrigger(Obstacle* obstacle, Enemy* enemy) {
    PlayerController* hero = PlayerController::Instance;
    if (!hero || !hero->usingProtect) return;
    // Water is not broken: the river's own rule lets the board ride it, the water bounce lift
    // the hero and a hero on foot drown, shield or not.
    if (obstacle && Trampled(obstacle->obstacleType) && obstacle->obstacleType != ObstacleType::River) Beat(obstacle);
    if (Unhit(enemy) && IsStone(enemy)) Beat(enemy);
}

// ---------------------------------------------------------------- magnet

// The magnet asks the physics for the items around it instead of carrying a trigger of
// its own: a trigger on the hero's body would report the level's end and every obstacle
// four units early, to the hero and to the obstacles.
void Sparepart::FixedUpdate() {
    if (itemType == ItemType::Magnet) PullItems();
}

void Sparepart::PullItems() {
    static std::vector<Collider2D*> found;
    const bool hitTriggers = Physics2D::queriesHitTriggers;
    Physics2D::queriesHitTriggers = true;  // pickups are triggers
    Physics2D::OverlapCircleAll(transform().position().xy(), SparepartDefaults{}.magnetRadius, Physics2D::AllLayers,
                                found);
    Physics2D::queriesHitTriggers = hitTriggers;
    for (Collider2D* c : found) {
        if (!c->gameObject()->CompareTag("Item")) continue;
        if (Item* item = OwnerOf<Item>(c)) item->flowPlayer = true;
    }
}
