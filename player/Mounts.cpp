#include "player/PlayerController.h"

void PlayerController::ChangeToSkateboard() {}
void PlayerController::ChangeToFlyingCarpet() {}
void PlayerController::ChangeToRhino() {}
void PlayerController::ChangeToBird() {}
void PlayerController::ChangeToApple() {}
void PlayerController::UsingMagnet() {}
void PlayerController::UsingX2Banana() {}
void PlayerController::SetCounterCollision(ItemType) {}
void PlayerController::UpdateCounterCollision(const std::string&) {}
