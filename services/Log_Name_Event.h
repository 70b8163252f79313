/*
 * Gives event strings shared constants, declared inline so that the sources including them use one
 * definition.
 */
#pragma once
// Event names kept for the analytics configuration; no step of the game logs them.
namespace Log_Name_Event {
inline constexpr const char* Event_Ads_LeaveTheApplication = "Ads_LeaveTheApplication";
inline constexpr const char* Event_Ads_ClickBaner = "Ads_Clicked_Baner";
inline constexpr const char* Level_User = "Level_User";
inline constexpr const char* LevelEnd_Victory = "Victory";
inline constexpr const char* LevelEnd_Failed = "Failed";
inline constexpr const char* LevelEnd_RunEndless = "RunEndless";
// The string is what an event would carry, and it can differ from the constant's name, as here.
inline constexpr const char* Km_Die = "User_EventDie_Meter";
inline constexpr const char* Continue = "User_Use_Reborn_OnGame";
inline constexpr const char* EarnBanana = "Banana_Earn";
inline constexpr const char* SpentBanana = "Banana_Spent";
// AdsManager::LogEvent as defined in AdsManager.cpp replaces blanks only, so this slash would
// stay.
inline constexpr const char* SessionTimeOnDay = "SessionTime/Day";
inline constexpr const char* SessionTimeOneGame = "SessionTime/Game";
inline constexpr const char* SessionTimeOpenGame = "SessionTimeOpenGame/Day";
}  // namespace Log_Name_Event
