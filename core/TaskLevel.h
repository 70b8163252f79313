#pragma once
// The goals of a campaign level as level design data: a list per level, in the order
// the information panel shows them (assets/Data/level_goals.json, see TaskForLevel).
#include <vector>

#include "core/Enums.h"

// One goal: reach `nunberNeed` of its kind during the level.
struct TaskLevelDetail {
    TypeTaskLevel typeTask = TypeTaskLevel::CollectBanana;
    int nunberNeed = 0;
};

// The goal list of one level (1 to 72).
struct TaskLevel {
    int level = 0;
    std::vector<TaskLevelDetail> taskDetail;
};
