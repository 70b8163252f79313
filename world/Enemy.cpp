#include "world/Enemy.h"

void Enemy::PlayerThowHandle() {}
void Enemy::Explode() {}
void Enemy::WaveTeleport(int) {}
