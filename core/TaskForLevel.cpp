/*
 * Turns level goal data into TaskLevel lists and installs them for the game. The data comes either
 * from the scene, through ReadFields, or from a resource, through Load and Parse; both ways end in
 * FromJson, which checks entries one by one. Awake settles which source counts and Start publishes
 * the result in Modules::listTask. Bad entries are logged with their position and dropped, so one
 * mistake does not lose the other levels.
 */
#include "core/TaskForLevel.h"

#include <nlohmann/json.hpp>

#include "core/Modules.h"
#include "localization/LineTable.h"
#include "localization/Lines.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(TaskForLevel);

namespace {
// Accepts a goal kind as a name or as an integer. The number must lie from 0 to the enum's count
// minus one, because casting anything outside would produce a kind that does not exist. Other JSON
// types, such as 1.5 or true, give nullopt.
std::optional<TypeTaskLevel> GoalKind(const nlohmann::json& v) {
    if (v.is_string()) return FromName<TypeTaskLevel>(v.get<std::string>());
    if (v.is_number_integer()) {
        const int k = v.get<int>();
        if (k >= 0 && k < static_cast<int>(EnumCount<TypeTaskLevel>())) return static_cast<TypeTaskLevel>(k);
    }
    return std::nullopt;
}
}  // namespace

void TaskForLevel::Awake() {
    // Tests the flag and not whether the list is empty, so a scene that deliberately gives an
    // empty list does not fall back to the file.
    if (!listed_) listTask = Load(file);
}

// Relies on ReadFields or Awake having filled the list already.
void TaskForLevel::Start() { Modules::listTask = listTask; }

void TaskForLevel::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "file", file);
    if (auto it = j.find("listTask"); it != j.end()) {
        listTask = FromJson(*it, "TaskForLevel");
        // Set even when FromJson rejected the data, so a malformed scene list leaves the levels
        // without goals instead of reading `file`.
        listed_ = true;
    }
}

std::vector<TaskLevel> TaskForLevel::Load(const std::string& resourceName) {
    auto text = Resources::ReadText(resourceName);
    if (!text) {
        Log::Error(resourceName + ": the level goals cannot be read; levels have no goals");
        return {};
    }
    return Parse(*text, resourceName);
}

std::vector<TaskLevel> TaskForLevel::Parse(const std::string& text, const std::string& where) {
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which the next test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("listTask")) {
        Log::Error(where + ": not a JSON object with a \"listTask\" list; levels have no goals");
        return {};
    }
    Fields::Scope keys(doc, where, {"listTask"});  // a misspelt key: a warning naming the nearest
    return FromJson(doc["listTask"], where);
}

std::vector<TaskLevel> TaskForLevel::FromJson(const nlohmann::json& list, const std::string& where) {
    std::vector<TaskLevel> out;
    if (!list.is_array()) {
        Log::Error(where + ": \"listTask\" must be a list; levels have no goals");
        return out;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        const std::string at = where + ": listTask[" + std::to_string(i) + "]";
        // For a non-object, `level` is only a placeholder iterator. The condition below tests
        // is_object first, so it is never dereferenced in that case.
        const auto level = e.is_object() ? e.find("level") : e.end();
        if (!e.is_object() || level == e.end() || !level->is_number_integer() || level->get<int>() < 1 ||
            level->get<int>() > Modules::totalLevel) {
            Log::Error(at + ": needs a \"level\" from 1 to " + std::to_string(Modules::totalLevel) + "; left out");
            continue;
        }
        Fields::Scope keys(e, at, {"level", "taskDetail"});
        TaskLevel task;
        task.level = level->get<int>();
        // A repeat is only logged here and is still appended further down, so the first list wins
        // for a reader that searches from the front.
        for (const TaskLevel& known : out)
            if (known.level == task.level)
                Log::Error(at + ": level " + std::to_string(task.level) + " is listed again; its first list is used");
        const auto details = e.find("taskDetail");
        if (details == e.end() || !details->is_array()) {
            Log::Error(at + ": \"taskDetail\" must be a list of goals; the level has none");
        } else {
            for (size_t g = 0; g < details->size(); ++g) {
                const nlohmann::json& d = (*details)[g];
                const std::string goal = at + ".taskDetail[" + std::to_string(g) + "]";
                Fields::Scope goalKeys(d, goal, {"typeTask", "nunberNeed"});
                // Yields nullopt both for a missing kind and for an unknown one, so the single
                // check below covers them together.
                const auto kind = d.is_object() && d.contains("typeTask") ? GoalKind(d["typeTask"]) : std::nullopt;
                const auto need = d.is_object() ? d.find("nunberNeed") : d.end();
                if (!kind || need == d.end() || !need->is_number_integer() || need->get<int>() < 1) {
                    Log::Error(goal + ": needs a goal kind \"typeTask\" and a \"nunberNeed\" of 1 or more; left out");
                    // Drops this goal only: needs of 30 and 0 in one level leave a list with just
                    // the 30.
                    continue;
                }
                task.taskDetail.push_back({*kind, need->get<int>()});
            }
        }
        // Reached also when "taskDetail" is missing or malformed; the level is then kept with an
        // empty goal list.
        out.push_back(std::move(task));
    }
    return out;
}

// A Modules method defined beside the goal reader: the kind selects the text line, and `number` is
// handed on to be drawn with it.
void Modules::SetTextTaskLevel(TypeTaskLevel typeTask, UIText* textInput, int number) {
    LineTable::Draw(textInput, Lines::Goal(typeTask), number);
}
