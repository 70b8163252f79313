#pragma once
// What the progression screens hand out: a count of one of the five reward kinds,
// added to the player's stock or bananas and saved at once.
#include <string>

#include "core/Enums.h"

namespace Prizes {
void Grant(TypeRewardLevel kind, int count);
// The picture that shows the kind (Sprites/UI/...).
std::string Sprite(TypeRewardLevel kind);
}  // namespace Prizes
