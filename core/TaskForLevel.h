#pragma once
// The campaign's goal lists, as level design data, and the component that installs them:
// when it starts, its `listTask` becomes Modules::listTask. The list is the scene's own
// ("listTask" in the component's data) or else read from `file`.
//
// Format (the file, or the component's "listTask"):
//   {"listTask": [{"level": 1, "taskDetail": [{"typeTask": "CollectBanana", "nunberNeed": 30}, ...]}, ...]}
// `typeTask` is a TypeTaskLevel name (or its number). A level listed twice keeps its first
// list. Whatever is malformed is reported with the file and left out; the rest is used.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/TaskLevel.h"
#include "platform/engine/Object.h"

struct TaskForLevelDefaults {
    static constexpr const char* file = "Data/level_goals.json";
};

class TaskForLevel : public ComponentT<TaskForLevel> {
public:
    std::string file = TaskForLevelDefaults::file;
    std::vector<TaskLevel> listTask;

    void Awake() override;  // reads `file` when the scene gave no list
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;

    // The goal lists of a JSON text ({"listTask": [...]}); `where` names it in error lines.
    static std::vector<TaskLevel> Parse(const std::string& text, const std::string& where);
    static std::vector<TaskLevel> Load(const std::string& resourceName);
    static std::vector<TaskLevel> FromJson(const nlohmann::json& list, const std::string& where);

private:
    bool listed_ = false;  // the scene data carried a list
};
