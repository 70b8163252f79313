#pragma once
// Identifiers of the games-service configuration (its leaderboard and achievements).
// Their values are the games service's settings; no step of the game reports to them.
namespace GoogleID {
inline constexpr const char* Leaderbroad_distance = "leaderboard_distance";
inline constexpr const char* Achivement_Upgrade = "achievement_upgrade";
inline constexpr const char* Achivement_Newbie_CompleteLv1 = "achievement_newbie";
inline constexpr const char* Achivement_Adventure_PassLv20 = "achievement_adventure";
inline constexpr const char* Achivement_Marathon_Run2000m = "achievement_marathon";
inline constexpr const char* Achivement_MonkeyRich_Buy1PackInIAP = "achievement_monkey_rich";
inline constexpr const char* Achivement_Gamer_PlayGame30m = "achievement_gamer";
inline constexpr const char* Achivement_iCostBanana_Use5000coins = "achievement_cost_banana";
inline constexpr const char* Achivement_iCollectBanana_1000Ingame = "achievement_collect_banana";
inline constexpr const char* Achivement_iCollecStarInGame_30 = "achievement_collect_star";
inline constexpr const char* Achivement_iShoping_Buy5item = "achievement_shopping";
}  // namespace GoogleID
