#pragma once
// An obstacle placed in a level piece: its kind, the speed change it gives and how it
// breaks. Sounds and templates are resource names.
#include "core/Enums.h"
#include "platform/Object.h"

struct Collision2D;

struct ObstacleDefaults {
    float cutRate = -1;  // one unit a second slower
    float inTime = 3;
};

class Obstacle : public ComponentT<Obstacle> {
public:
    ObstacleType obstacleType = ObstacleType::Forceground;
    float m_timeDestroy = 0;     // delay before a removed obstacle disappears
    std::string soundCash;       // contact sound
    std::string fxShattered;     // effect on break or splash
    float timeDestroy = 0;       // the effect's lifetime; 0 or less keeps it
    float cutRate = ObstacleDefaults{}.cutRate;  // speed change given to the hero; a spring's launch speed
    float inTime = ObstacleDefaults{}.inTime;    // seconds the speed change lasts
    bool wasEnable = false;      // a one-shot obstacle already used

    void ReadFields(const nlohmann::json& fields) override;

    // The hero hits it (also the mount and shield contacts): broken under protection, else
    // fire and rock kill.
    void PlayerThowHandle();
    void Explode();
    void HandleRiver(const Collision2D& collision);  // also from the rhino's contact
    void CutRate();    // the speed change and the sound
    void Collision();  // removed with sound and effect
};
