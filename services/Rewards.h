#pragma once
// What a rewarded video watched to the end grants, by the reward number (`adNum`) its
// caller asked with.
namespace Rewards {
inline constexpr int kBananas = 0;    // the menu's watch-video button: coinRewardVideo bananas
inline constexpr int kReborn = 1;     // the revive box: the hero revives
inline constexpr int kPlayWheel = 2;  // the play scene's wheel: its free spin comes back
inline constexpr int kMenuWheel = 3;  // the menu's wheel: its free spin comes back

// Grants reward `adNum` now, on whatever screen is up; an unknown number grants nothing.
void Grant(int adNum);
}  // namespace Rewards
