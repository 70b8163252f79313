/*
 * Builds one JSON snapshot of the running game and writes it out as indented text. StateDump()
 * puts the tree together from small helpers, one for each part, and WriteStateDump() calls it and
 * saves the result. The helpers look up the live singletons at the moment of the call, so a dump
 * shows a part only while its scene or manager still exists. Where an instance is missing the key
 * stays in the tree with a null value.
 */
#include "app/StateDump.h"

#include <array>
#include <fstream>

#include "core/Modules.h"
#include "core/PagePlay.h"
#include "persistence/DataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "ui/ButtonChapter.h"
#include "ui/PageChapter.h"
#include "player/PlayerController.h"

namespace {
using nlohmann::json;

// Uses the enum's value as an index, so the names must stand in the enum's order. A value outside
// the array comes out as its number: with eight names, 8 gives "8". A negative one turns huge as
// size_t and takes the same path.
template <size_t N, class E>
std::string NameOf(const std::array<const char*, N>& names, E value) {
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : std::to_string(static_cast<int>(value));
}

// The item stock lives in the persistent manager's catalogue.
json Stock() {
    // Without the manager there is no catalogue to read the counts from, so the whole group is
    // null, not zeros.
    if (!DataManager::Instance) return nullptr;
    return {{"totalMagnet", static_cast<int>(Modules::totalMagnet)},
            {"total2XBanana", static_cast<int>(Modules::total2XBanana)},
            {"totalProtect", static_cast<int>(Modules::totalProtect)},
            {"totalReborn", static_cast<int>(Modules::totalReborn)}};
}

json ModulesState() {
    return {{"runEndless", Modules::runEndless},
            {"levelRun", Modules::levelRun},
            {"totalCoin", Modules::totalCoin},
            {"highScore", Modules::highScore},
            {"expPlayer", Modules::expPlayer},
            {"soundSetting", Modules::soundSetting},
            {"musicSetting", Modules::musicSetting},
            {"pauseTimeSave", Modules::pauseTimeSave},
            {"typeRewardVideo", static_cast<int>(Modules::typeRewardVideo)},
            {"oldScene", Modules::oldScene},
            {"codeLanguage", Modules::codeLanguage},
            {"firstTutorial", Modules::firstTutorial},
            {"dataLevel", Modules::dataLevel},
            {"stock", Stock()}};
}

json PageState() {
    const PagePlay* page = PagePlay::Instance;
    if (!page) return nullptr;
    return {{"numCoin", page->numCoin},
            {"numMetter", page->numMetter},
            {"numStarNow", page->numStarNow},
            {"numProcess", page->numProcess},
            {"timePlay", page->timePlay}};
}

json HeroState() {
    const PlayerController* hero = PlayerController::Instance;
    if (!hero) return nullptr;
    static constexpr std::array<const char*, 8> states{"Idle", "Run",  "Jump", "Parachute",
                                                       "Fall", "Down", "Surf", "Dead"};
    const Vector3 p = hero->transform().position();
    // The position is a plain array of x and y, as its first element is no string; z is left out.
    // "shown" is false as well when a parent of the hero is inactive.
    return {{"playerStates", NameOf(states, hero->playerStates)},
            {"position", {p.x, p.y}},
            {"isCompleted", hero->isCompleted},
            {"shown", hero->gameObject()->activeInHierarchy()}};
}

json ManagerState() {
    const DataManager* dm = DataManager::Instance;
    if (!dm) return nullptr;
    static constexpr std::array<const char*, 4> finishes{"None", "Lose", "Victory", "RunEnless"};
    return {{"game_Finish", NameOf(finishes, dm->game_Finish)},
            {"canShowAds", dm->canShowAds},
            {"numberTutorial", dm->numberTutorial},
            {"OnShowTutorial", dm->OnShowTutorial}};
}

// The run's popups that are on screen, by object name.
// What the chapter screen shows: the page, and each level button's filled stars and lock.
json ChapterState() {
    const PageChapter* chapter = PageChapter::Instance;
    if (!chapter) return nullptr;
    json levels = json::array();
    for (const GameObject* b : chapter->LevelButtons()) {
        // Each level button has to carry a ButtonChapter, since its fields are read straight away.
        const auto* level = b->GetComponent<ButtonChapter>();
        int stars = 0;
        // A missing or inactive holder leaves the count at 0, whatever its slots contain.
        if (const GameObject* holder = level->starContain.Get(); holder && holder->activeSelf())
            for (size_t k = 0; k < holder->childCount(); ++k) {
                const GameObject* slot = holder->GetChild(k);
                // A slot counts as filled when its first child is switched on: three slots with
                // two such children give 2.
                if (slot->childCount() > 0 && slot->GetChild(0)->activeSelf()) ++stars;
            }
        const GameObject* lock = level->lock.Get();
        levels.push_back({{"level", level->codeLevel}, {"stars", stars}, {"locked", lock && lock->activeSelf()}});
    }
    return {{"pageSelect", chapter->pageSelect}, {"levels", levels}};
}

json ShownPopups() {
    json shown = json::array();
    // The result follows the order of this list, not the order in which the popups opened.
    for (const char* name : {"boxPause", "boxSaveMe", "boxBuyCoin", "PopupSpin", "formCompleteLevel",
                             "formFailedLevel", "formCompleteEndless"})
        if (GameObject::Find(name)) shown.push_back(name);
    return shown;
}
}  // namespace

nlohmann::json StateDump() {
    const Scene* scene = SceneManager::GetActiveScene();
    // Both branches are wrapped in json because the conditional needs one common type.
    return {{"scene", scene ? json(scene->name()) : json(nullptr)},
            {"frame", Time::frameCount},
            {"timeScale", Time::timeScale},
            {"modules", ModulesState()},
            {"pagePlay", PageState()},
            {"hero", HeroState()},
            {"pageChapter", ChapterState()},
            {"dataManager", ManagerState()},
            {"popups", ShownPopups()}};
}

bool WriteStateDump(const std::string& path) {
    // Opening empties an existing file, so an earlier dump at this path is gone before the new
    // state is built.
    std::ofstream out(path, std::ios::trunc);
    if (out) out << StateDump().dump(2) << '\n';
    // A stream that failed to open stays failed, so this check covers that case too.
    if (!out) {
        Log::Error("--dump-state: cannot write " + path + "; no state written");
        return false;
    }
    return true;
}
