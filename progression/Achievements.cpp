/*
 * Builds the task and player-level tables, counts play events towards the tasks and moves a chain
 * on from one task to the next. An event enters through CheckTask, which reaches the kind's static
 * fields through Counter, adds to them and marks the active task done once the target is met.
 * GetRewardTask later marks a task rewarded, and UpdateShowNewTask activates the one that follows
 * it and sets the new target. CreateListTask has to run before any of this, since states live in
 * listTask and tasks are created hidden.
 */
#include "progression/Achievements.h"

#include <array>

#include "core/Modules.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/Log.h"

namespace {
// One chain of tasks of the same kind. `targets` and `rewards` run in parallel: CreateListTask
// indexes both by the same step, so they must have equal lengths.
struct Chain {
    TypeTask kind;
    std::vector<int> targets;
    std::vector<int> rewards;  // bananas, and as much experience
};

// In TypeTask order, so each chain's tasks follow the previous chain's.
const std::array<Chain, 14>& Chains() {
    // Built on the first call and then shared. The target counts add up to Achievements::totalTask
    // (88), so that constant has to follow when a step is added or removed.
    static const std::array<Chain, 14> chains{{
        {TypeTask::CollectStar, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {50, 60, 70, 80, 90, 100, 110, 120, 130}},
        {TypeTask::PassLevel, {3, 6, 9, 12, 15, 18, 21, 24}, {50, 60, 70, 80, 90, 100, 110, 120}},
        {TypeTask::CollectMagnet, {1, 5, 10, 15, 20, 30, 40}, {50, 100, 200, 400, 600, 800, 1000}},
        {TypeTask::CollectProtect, {1, 5, 10, 15, 20, 30, 40}, {50, 100, 200, 400, 600, 800, 1000}},
        {TypeTask::Collect2XBanana, {1, 5, 10, 15, 20, 30, 40}, {50, 100, 200, 400, 600, 800, 1000}},
        {TypeTask::RunMarathon, {500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000},
         {50, 70, 90, 110, 130, 150, 170, 190, 210, 230}},
        {TypeTask::CollectFlying, {1, 10, 20, 30, 50}, {50, 60, 70, 80, 90}},
        {TypeTask::RunFlying, {500, 1000, 1500, 2000, 2500}, {50, 60, 70, 80, 90}},
        {TypeTask::CollectSkateboard, {1, 10, 20, 30, 50}, {50, 60, 70, 80, 90}},
        {TypeTask::RunSkateboard, {500, 1000, 1500, 2000, 2500}, {50, 60, 70, 80, 90}},
        {TypeTask::CollectRhino, {1, 10, 20, 30, 50}, {50, 60, 70, 80, 90}},
        {TypeTask::RunRhino, {500, 1000, 1500, 2000, 2500}, {50, 60, 70, 80, 90}},
        {TypeTask::CollectStupidBird, {1, 10, 20, 30, 50}, {50, 60, 70, 80, 90}},
        {TypeTask::RunStupidBird, {500, 1000, 1500, 2000, 2500}, {50, 60, 70, 80, 90}},
    }};
    return chains;
}

// Total experience, not the increase per level, for levels 1 to 20. The values must stay
// ascending, because the level lookups scan from the top and stop at the first one reached.
const int kRequireExp[20] = {100,  300,  700,  1100, 1600, 2200,  2900,  3700,  4600,  5600,
                             6700, 7900, 9200, 10600, 12100, 13700, 15400, 17200, 19100, 21100};

using A = Achievements;
// Indexed by TypeTask.
const std::array<A::CounterFields, 14> kCounters{{
    {&A::numCollectStar, &A::maxCollectStar, &A::allowCollectStar, true},
    {&A::numPassLevel, nullptr, nullptr, true},
    {&A::numCollectMagnet, &A::maxCollectMagnet, &A::allowCollectMagnet, true},
    {&A::numCollectProtect, &A::maxCollectProtect, &A::allowCollectProtect, true},
    {&A::numCollect2XBanana, &A::maxCollect2XBanana, &A::allowCollect2XBanana, true},
    {&A::numRunMarathon, &A::maxRunMarathon, &A::allowRunMarathon, false},
    {&A::numCollectFlying, &A::maxCollectFlying, &A::allowCollectFlying, true},
    {&A::numRunFlying, &A::maxRunFlying, &A::allowRunFlying, false},
    {&A::numCollectSkateboard, &A::maxCollectSkateboard, &A::allowCollectSkateboard, true},
    {&A::numRunSkateboard, &A::maxRunSkateboard, &A::allowRunSkateboard, false},
    {&A::numCollectRhino, &A::maxCollectRhino, &A::allowCollectRhino, true},
    {&A::numRunRhino, &A::maxRunRhino, &A::allowRunRhino, false},
    {&A::numCollectStupidBird, &A::maxCollectStupidBird, &A::allowCollectStupidBird, true},
    {&A::numRunStupidBird, &A::maxRunStupidBird, &A::allowRunStupidBird, false},
}};
}  // namespace

// Returns pointers to the static fields, so writing through the copy changes the real counters. A
// kind outside the table gives all nulls, which callers have to test before dereferencing.
Achievements::CounterFields Achievements::Counter(TypeTask kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kCounters.size() ? kCounters[i] : CounterFields{nullptr, nullptr, nullptr, false};
}

// Task indexes run on across chains, and followTask is such an index. The nine CollectStar tasks
// take 0 to 8, so the first PassLevel task is 9 with followTask -1, and the second is 10 with
// followTask 9.
void Achievements::CreateListTask() {
    listTask.clear();
    listTask.reserve(totalTask);
    for (const Chain& chain : Chains()) {
        for (size_t step = 0; step < chain.targets.size(); ++step) {
            const int index = static_cast<int>(listTask.size());
            const int reward = chain.rewards[step];
            listTask.emplace_back(chain.kind, static_cast<int>(step) + 1, chain.targets[step], reward, reward,
                                  step == 0 ? -1 : index - 1, TaskDetail::kHidden);
        }
    }
}

void Achievements::CreateListLevel() {
    // Rewards cycle through the five kinds; each round of five levels gives more.
    const TypeRewardLevel cycle[] = {TypeRewardLevel::Magnet, TypeRewardLevel::Protect, TypeRewardLevel::X2Banana,
                                     TypeRewardLevel::Reborn, TypeRewardLevel::Banana};
    listLevel.clear();
    for (int i = 0; i < 20; ++i) {
        const TypeRewardLevel kind = cycle[i % 5];
        const int round = i / 5 + 1;
        // For i = 7 this gives level 8 in round 2: cycle[2] is X2Banana, with a count of 5 * 2 =
        // 10. Level 20 gives 500 * 4 = 2000 bananas.
        listLevel.emplace_back(i + 1, kRequireExp[i], kind, kind == TypeRewardLevel::Banana ? 500 * round : 5 * round);
    }
}

void Achievements::Reset() {
    for (const CounterFields& c : kCounters) {
        *c.num = 0;
        // The PassLevel row has no target or switch, so both pointers can be null here.
        if (c.max) *c.max = 0;
        if (c.allow) *c.allow = true;
    }
    listTask.clear();
    listIcon.clear();
    listLevel.clear();
}

// Scans from the highest level down, so the first threshold met is the player's level: 750
// experience passes 700 but not 1100 and gives level 3. Below 100, or with no table built, the
// result is 0.
int Achievements::GetLevelNow() {
    for (auto it = listLevel.rbegin(); it != listLevel.rend(); ++it)
        if (it->requireExp <= Modules::expPlayer) return it->numberLevel;
    return 0;
}

// Returns the experience thresholds around the current total: 750 gives {700, 1100}, and anything
// below the first level gives {0, 100}. At the last level there is no next threshold, so both ends
// are 21100 and the band has zero width.
std::pair<float, float> Achievements::GetRangeExpLevelNow() {
    std::pair<float, float> band{0.0f, listLevel.empty() ? 0.0f : static_cast<float>(listLevel.front().requireExp)};
    for (size_t i = listLevel.size(); i-- > 0;) {
        if (listLevel[i].requireExp > Modules::expPlayer) continue;
        const size_t to = i + 1 < listLevel.size() ? i + 1 : i;
        return {static_cast<float>(listLevel[i].requireExp), static_cast<float>(listLevel[to].requireExp)};
    }
    return band;
}

// The pointer goes straight into listTask, so a state written through it sticks, but it dangles
// once the list is cleared or rebuilt.
TaskDetail* Achievements::FirstTask(TypeTask kind, int state) {
    for (TaskDetail& t : listTask)
        if (t.typeTask == kind && t.stateTask == state) return &t;
    return nullptr;
}

void Achievements::CheckTask(TypeTask kind, int addNumber) {
    // PassLevel has null `max` and `allow` pointers and would be ignored by the test below, so it
    // takes its own path.
    if (kind == TypeTask::PassLevel) return CheckTaskPassLevel(addNumber);
    const CounterFields c = Counter(kind);
    // Events that arrive between completing a task and taking its reward are discarded, not
    // carried over to the next task.
    if (!c.allow || !*c.allow) return;
    *c.num += addNumber;
    // With a target of 5 and a count of 4, adding 3 gives 7, which completes the task and leaves
    // the counter at 0. The target must already be set: at its initial 0, any addition that is not
    // negative would reach it and switch counting off.
    if (*c.num >= *c.max) {
        // Whatever exceeds the target is dropped.
        *c.num = 0;
        *c.allow = false;
        if (TaskDetail* t = FirstTask(kind, TaskDetail::kActive)) t->stateTask = TaskDetail::kDone;
        SaveLoad::SaveTaskState();
    }
    SaveLoad::SaveTaskCounter(kind);
}

// The total is raised before the tasks are compared with it, so the level just passed counts
// towards the active task.
void Achievements::CheckTaskPassLevel(int addNumber) {
    numPassLevel += addNumber;
    SaveLoad::SavePassLevel();
    UpdateTaskPassLevel();
    SaveLoad::SaveTaskState();
}

// Completes at most one task per call. Hidden tasks are skipped even if the total already covers
// them; they get their turn when UpdateShowNewTask activates them.
void Achievements::UpdateTaskPassLevel() {
    for (TaskDetail& t : listTask) {
        if (t.typeTask == TypeTask::PassLevel && t.stateTask == TaskDetail::kActive && t.numberNeed <= numPassLevel) {
            t.stateTask = TaskDetail::kDone;
            return;
        }
    }
}

// Does not grant anything or check that the task was done; it records the reward as taken and
// opens the next step. The new state is saved by UpdateShowNewTask, which saves even when no task
// follows.
void Achievements::GetRewardTask(int index) {
    if (index < 0 || index >= static_cast<int>(listTask.size())) {
        Log::Error("Achievements.GetRewardTask: no task " + std::to_string(index));
        return;
    }
    listTask[index].stateTask = TaskDetail::kRewarded;
    UpdateShowNewTask(index);
}

// Activates the tasks whose followTask equals `oldTask`. Passing -1 therefore opens the first task
// of every chain, while an index opens at most the next step of its own chain.
void Achievements::UpdateShowNewTask(int oldTask) {
    for (TaskDetail& t : listTask) {
        if (t.followTask != oldTask) continue;
        t.stateTask = TaskDetail::kActive;
        if (t.typeTask == TypeTask::PassLevel) {
            // The cumulative total may already cover the new task. With 7 levels passed, taking
            // the reward for 3 activates the task for 6, and this call marks it done at once
            // instead of waiting for another level.
            UpdateTaskPassLevel();
            continue;
        }
        // The reset counter is saved with the kind's next event.
        const CounterFields c = Counter(t.typeTask);
        if (!c.max) continue;
        *c.max = t.numberNeed;
        *c.num = 0;
        *c.allow = true;
    }
    SaveLoad::SaveTaskState();
}
