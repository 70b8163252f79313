#pragma once
// The contact rules of a mount or power-up object on the hero: what the skateboard, flying
// carpet and rhino do to the obstacles and enemies they meet (smash them, take the hit off
// the hero's counters, throw the hero off), what the shield smashes, and which items the
// magnet draws in. Any other `itemType` makes it inert.
#include "core/Enums.h"
#include "platform/engine/Object.h"

class Enemy;
class Obstacle;
class PlayerController;

struct SparepartDefaults {
    ItemType itemType = ItemType::None;
    float magnetRadius = 4;  // items this close to the magnet's centre come to the hero
};

class Sparepart : public ComponentT<Sparepart> {
public:
    ItemType itemType = SparepartDefaults{}.itemType;

    void ReadFields(const nlohmann::json& fields) override;  // "itemType": "Skateboard"
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

private:
    void BoardCollision(const Collision2D& collision);
    void BoardTrigger(Collider2D* other, Obstacle* obstacle, Enemy* enemy);
    void CarpetTrigger(Obstacle* obstacle, Enemy* enemy);
    void RhinoTrigger(Obstacle* obstacle, Enemy* enemy);
    void ShieldTrigger(Obstacle* obstacle, Enemy* enemy);
    void PullItems();
    // Takes an enemy hit off the counters, throwing the rider off on the last one it can
    // take; with none left the rider falls off and the enemy gets the hero.
    void MeetEnemy(PlayerController& hero, Enemy* enemy);
    // The same for an obstacle hit, smashing what it met; with no hit to spare the rider
    // first falls off when `fall`.
    void MeetObstacle(PlayerController& hero, Obstacle* obstacle, Enemy* enemy, bool fall);
    void EndRide(PlayerController& hero, bool hop);
    void HopOff(PlayerController& hero) { EndRide(hero, true); }
    void DropOff(PlayerController& hero) { EndRide(hero, false); }
    void PlayBoard(const std::string& name);
};
