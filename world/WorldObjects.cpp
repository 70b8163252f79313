/*
 * Copies JSON settings into the fields of items, obstacles and enemies, and registers the three
 * component types. Each ReadFields pairs a key string with a member, so the strings are the data
 * format: renaming a member is harmless, renaming its key cuts off existing data. Kinds go through
 * ReadKind, other values through Read.
 */
#include "core/EnumFields.h"
#include "platform/data/Fields.h"
#include "platform/engine/Scene.h"
#include "world/Enemy.h"
#include "world/Item.h"
#include "world/Obstacle.h"

void Item::ReadFields(const nlohmann::json& j) {
    Fields::ReadKind(j, "itemType", itemType);
    Fields::Read(j, "m_timeDestroy", m_timeDestroy);
    Fields::Read(j, "soundCash", soundCash);
    Fields::Read(j, "fxShattered", fxShattered);
    // A separate key from "m_timeDestroy". This one goes with `fxShattered`: when
    // WorldArt::FillSoundAndEffect supplies a missing effect, it keeps a positive value here and
    // replaces 0 or less with 1.
    Fields::Read(j, "timeDestroy", timeDestroy);
    Fields::Read(j, "banana", banana);
    Fields::Read(j, "Offset", Offset);
    Fields::Read(j, "abilityBird", abilityBird);
    Fields::Read(j, "abilityRhino", abilityRhino);
    Fields::Read(j, "abilityCarpet", abilityCarpet);
    Fields::Read(j, "abilitySkateboard", abilitySkateboard);
    Fields::Read(j, "abilityApple", abilityApple);
    Fields::Read(j, "flowPlayer", flowPlayer);
    Fields::Read(j, "wasEnable", wasEnable);
}

void Obstacle::ReadFields(const nlohmann::json& j) {
    Fields::ReadKind(j, "obstacleType", obstacleType);
    Fields::Read(j, "m_timeDestroy", m_timeDestroy);
    Fields::Read(j, "soundCash", soundCash);
    Fields::Read(j, "fxShattered", fxShattered);
    Fields::Read(j, "timeDestroy", timeDestroy);
    Fields::Read(j, "cutRate", cutRate);
    Fields::Read(j, "inTime", inTime);
    Fields::Read(j, "wasEnable", wasEnable);
}

void Enemy::ReadFields(const nlohmann::json& j) {
    Fields::ReadKind(j, "enemyType", enemyType);
    Fields::Read(j, "speedRun", speedRun);
    Fields::Read(j, "activeDistance", activeDistance);
    // May be negative: the wave's default is -2.2.
    Fields::Read(j, "deactiveDistance", deactiveDistance);
    Fields::Read(j, "idleClip", idleClip);
    Fields::Read(j, "soundCash", soundCash);
    Fields::Read(j, "speedAdd", speedAdd);
    Fields::Read(j, "isEnabled", isEnabled);
    Fields::Read(j, "isChecking", isChecking);
    Fields::Read(j, "wasEnable", wasEnable);
}

REGISTER_COMPONENT(Item);
REGISTER_COMPONENT(Obstacle);
REGISTER_COMPONENT(Enemy);
