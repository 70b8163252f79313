#include "world/Obstacle.h"

#include "platform/Collision2D.h"

void Obstacle::PlayerThowHandle() {}
void Obstacle::Explode() {}
void Obstacle::HandleRiver(const Collision2D&) {}
void Obstacle::CutRate() {}
void Obstacle::Collision() {}
