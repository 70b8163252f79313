#pragma once
// Long-term tasks and player levels (class-level state).
//
// 88 tasks in 14 chains, one chain per TypeTask. Each counted kind has a counter
// (`num...`), the target of its active task (`max...`) and a switch (`allow...`):
// reaching the target completes the active task and switches counting off until the
// reward is taken, which activates the chain's next task with the counter at 0.
// `numPassLevel` is cumulative instead and never reset. Every change is saved at once.
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"

struct TaskDetail {
    TypeTask typeTask;
    int numberLevel;    // step within the chain, 1 for the first
    int numberNeed;     // counter value that completes the task
    int bananasReward;
    int expReward;
    int followTask;     // index of the task whose reward activates this one; -1 for a chain's first
    int stateTask;      // kHidden, kActive, kDone or kRewarded

    static constexpr int kHidden = 0, kActive = 1, kDone = 2, kRewarded = 3;

    TaskDetail(TypeTask typeTask, int numberLevel, int numberNeed, int bananasReward, int expReward,
               int followTask, int stateTask)
        : typeTask(typeTask), numberLevel(numberLevel), numberNeed(numberNeed), bananasReward(bananasReward),
          expReward(expReward), followTask(followTask), stateTask(stateTask) {}
};

struct LevelMonkey {
    int numberLevel;  // 1 to 20
    int requireExp;   // total experience at which the level is reached
    TypeRewardLevel typeReward;
    int numberReward;

    LevelMonkey(int numberLevel, int requireExp, TypeRewardLevel typeReward, int numberReward)
        : numberLevel(numberLevel), requireExp(requireExp), typeReward(typeReward), numberReward(numberReward) {}
};

class Achievements {
public:
    static constexpr int totalTask = 88;
    static inline std::vector<TaskDetail> listTask;
    static inline std::vector<std::string> listIcon;  // sprite names, one per task index
    static inline std::vector<LevelMonkey> listLevel;

    static inline int numCollectStar = 0, maxCollectStar = 0;
    static inline bool allowCollectStar = true;
    static inline int numCollectMagnet = 0, maxCollectMagnet = 0;
    static inline bool allowCollectMagnet = true;
    static inline int numCollectProtect = 0, maxCollectProtect = 0;
    static inline bool allowCollectProtect = true;
    static inline int numCollect2XBanana = 0, maxCollect2XBanana = 0;
    static inline bool allowCollect2XBanana = true;
    static inline int numRunMarathon = 0, maxRunMarathon = 0;
    static inline bool allowRunMarathon = true;
    static inline int numCollectFlying = 0, maxCollectFlying = 0;
    static inline bool allowCollectFlying = true;
    static inline int numRunFlying = 0, maxRunFlying = 0;
    static inline bool allowRunFlying = true;
    static inline int numCollectSkateboard = 0, maxCollectSkateboard = 0;
    static inline bool allowCollectSkateboard = true;
    static inline int numRunSkateboard = 0, maxRunSkateboard = 0;
    static inline bool allowRunSkateboard = true;
    static inline int numCollectRhino = 0, maxCollectRhino = 0;
    static inline bool allowCollectRhino = true;
    static inline int numRunRhino = 0, maxRunRhino = 0;
    static inline bool allowRunRhino = true;
    static inline int numCollectStupidBird = 0, maxCollectStupidBird = 0;
    static inline bool allowCollectStupidBird = true;
    static inline int numRunStupidBird = 0, maxRunStupidBird = 0;
    static inline bool allowRunStupidBird = true;
    static inline int numPassLevel = 0;

    // The fields of one kind. For PassLevel only `num` is set (numPassLevel).
    struct CounterFields {
        int* num;
        int* max;
        bool* allow;
        bool stored;  // restored from the store at start; the run kinds start from 0 in every process
    };
    static CounterFields Counter(TypeTask kind);

    static void CreateListTask();
    static void CreateListLevel();
    // Back to the state of a fresh process: counters and targets 0, switches on, no tables.
    static void Reset();

    static int GetLevelNow();
    static std::pair<float, float> GetRangeExpLevelNow();

    // Adds to a kind's counter and completes its active task on reaching the target.
    static void CheckTask(TypeTask kind, int addNumber);
    static void CheckTaskCollectStar(int addNumber) { CheckTask(TypeTask::CollectStar, addNumber); }
    static void CheckTaskCollectMagnet(int addNumber) { CheckTask(TypeTask::CollectMagnet, addNumber); }
    static void CheckTaskCollectProtect(int addNumber) { CheckTask(TypeTask::CollectProtect, addNumber); }
    static void CheckTaskCollect2XBanana(int addNumber) { CheckTask(TypeTask::Collect2XBanana, addNumber); }
    static void CheckTaskRunMarathon(int addNumber) { CheckTask(TypeTask::RunMarathon, addNumber); }
    static void CheckTaskCollectFlying(int addNumber) { CheckTask(TypeTask::CollectFlying, addNumber); }
    static void CheckTaskRunFlying(int addNumber) { CheckTask(TypeTask::RunFlying, addNumber); }
    static void CheckTaskCollectSkateboard(int addNumber) { CheckTask(TypeTask::CollectSkateboard, addNumber); }
    static void CheckTaskRunSkateboard(int addNumber) { CheckTask(TypeTask::RunSkateboard, addNumber); }
    static void CheckTaskCollectRhino(int addNumber) { CheckTask(TypeTask::CollectRhino, addNumber); }
    static void CheckTaskRunRhino(int addNumber) { CheckTask(TypeTask::RunRhino, addNumber); }
    static void CheckTaskCollectStupidBird(int addNumber) { CheckTask(TypeTask::CollectStupidBird, addNumber); }
    static void CheckTaskRunStupidBird(int addNumber) { CheckTask(TypeTask::RunStupidBird, addNumber); }
    static void CheckTaskPassLevel(int addNumber);
    static void UpdateTaskPassLevel();

    // Called once the reward of task `index` was granted.
    static void GetRewardTask(int index);
    static void UpdateShowNewTask(int oldTask);

    // The first task of `kind` in `state`, scanning from index 0; null when none.
    static TaskDetail* FirstTask(TypeTask kind, int state);
};
