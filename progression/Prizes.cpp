/*
 * Adds a won count to the Modules total for its kind and saves that total, and names the picture
 * for the same kind.
 */
#include "progression/Prizes.h"

#include "core/Modules.h"
#include "persistence/SaveLoad.h"

namespace Prizes {
void Grant(TypeRewardLevel kind, int count) {
    // Each case saves only the total it changed. With no default label, a compiler can warn when a
    // new kind has no case here.
    switch (kind) {
        case TypeRewardLevel::Magnet: Modules::totalMagnet += count; SaveLoad::SaveTotalMagnet(); break;
        case TypeRewardLevel::Protect: Modules::totalProtect += count; SaveLoad::SaveTotalProtect(); break;
        case TypeRewardLevel::X2Banana: Modules::total2XBanana += count; SaveLoad::SaveTotal2XBanana(); break;
        case TypeRewardLevel::Reborn: Modules::totalReborn += count; SaveLoad::SaveTotalReborn(); break;
        case TypeRewardLevel::Banana: Modules::totalCoin += count; SaveLoad::SaveTotalCoin(); break;
    }
}

std::string Sprite(TypeRewardLevel kind) {
    switch (kind) {
        case TypeRewardLevel::Magnet: return "Sprites/UI/icon_magnet.svg";
        case TypeRewardLevel::Protect: return "Sprites/UI/icon_shield.svg";
        case TypeRewardLevel::X2Banana: return "Sprites/UI/icon_x2banana.svg";
        case TypeRewardLevel::Reborn: return "Sprites/UI/icon_heart.svg";
        // Bananas leave the switch for the return below it, which also gives a value outside the
        // enum a picture.
        case TypeRewardLevel::Banana: break;
    }
    return "Sprites/UI/icon_banana.svg";
}
}  // namespace Prizes
