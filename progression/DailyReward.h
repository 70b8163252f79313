#pragma once
// The daily reward calendar of the main menu: a week of seven days taken in order, one
// a day whatever the date ("Rewarded" is set again by each new day), the week starting
// over after day 7. The popup is opened by showing its root and reads the store each
// time it opens.
//
// A claim grants the day's reward and marks the day taken in one save, before the
// calendar shows it taken: a process killed during a claim keeps both or neither.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Enums.h"
#include "platform/engine/Object.h"

struct DailyReward {
    TypeRewardLevel kind;
    int count;
};
// Day 1 to day 7.
inline constexpr std::array<DailyReward, 7> kDailyRewards{{
    {TypeRewardLevel::Banana, 200},
    {TypeRewardLevel::Magnet, 2},
    {TypeRewardLevel::Protect, 2},
    {TypeRewardLevel::X2Banana, 2},
    {TypeRewardLevel::Banana, 600},
    {TypeRewardLevel::Reborn, 2},
    {TypeRewardLevel::Banana, 2000},
}};

class DailyButton : public ComponentT<DailyButton> {
public:
    DAILY_REWARD type = DAILY_REWARD::None;
    std::string bgRewarded = "Rewarded";  // child path: the overlay of a taken day
    std::string imgNotif = "Notif";       // child path: the badge of the day to take
    bool Canreward = false;

    void CallStart() { CheckReward(); }
    void CheckReward();
    // Takes the day's reward if this is the day to take now; any other press does nothing.
    void ActionReward();
    static void ClearDaily();

    // Day 1 to 7 for Day_1 to Day_7; 0 for any other type.
    int Day() const;

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class DailyrewardController : public ComponentT<DailyrewardController> {
public:
    std::array<std::string, 7> buttonDaily{"Panel/Days/Day1", "Panel/Days/Day2", "Panel/Days/Day3",
                                           "Panel/Days/Day4", "Panel/Days/Day5", "Panel/Days/Day6",
                                           "Panel/Days/Day7"};
    std::string btnExit = "Panel/btnExit";

    void CheckDaily();
    // The stored index of the next day to take, 0 to 6 (0 when absent or not one of them).
    static int NumberReward();
    void ExitAction();

    DailyButton* Button(int index) const;

    void Awake() override;
    void OnEnable() override { CheckDaily(); }
    void ReadFields(const nlohmann::json& fields) override;
};
