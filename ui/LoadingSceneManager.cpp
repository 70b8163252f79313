/*
 * Turns scene values into registered names and carries out a change in a fixed order: record the
 * scene being left, restore the clock, then load. The enum overload hands over to the string one.
 * The shop has a path of its own, since it also leaves the wanted page in DataManager.
 */
#include "ui/LoadingSceneManager.h"

#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {
std::string ActiveName() {
    const Scene* active = SceneManager::GetActiveScene();
    return active ? active->name() : std::string();
}
}  // namespace

std::string LoadingSceneManager::SceneName(SCENE_TYPE type) {
    switch (type) {
    case SCENE_TYPE::Boot: return Key_Const::Boot;
    case SCENE_TYPE::Menu: return Key_Const::Menu;
    case SCENE_TYPE::Play: return Key_Const::Play;
    case SCENE_TYPE::Shop: return Key_Const::Shop;
    case SCENE_TYPE::Achivement: return Key_Const::Achivement;
    case SCENE_TYPE::Chapter: return Key_Const::Chapter;
    case SCENE_TYPE::Loading: return Key_Const::Loading;
    }
    return "";
}

void LoadingSceneManager::LoadingScene(SCENE_TYPE loadScene) {
    LoadingScene(loadScene == SCENE_TYPE::Achivement ? std::string() : SceneName(loadScene));
}

void LoadingSceneManager::LoadingScene(const std::string& scene) {
    // With no active scene the earlier record is kept.
    if (const std::string active = ActiveName(); !active.empty()) Modules::oldScene = active;
    Time::timeScale = 1;
    if (!scene.empty()) SceneManager::LoadScene(scene);
}

void LoadingSceneManager::LoadingShopFromAddCoin(PAGE_SHOP type) {
    const std::string active = ActiveName();
    Modules::oldScene = active == Key_Const::Shop ? Key_Const::Menu : active;
    Time::timeScale = 1;
    // Stored ahead of the load so it is in place when the shop is built; without a DataManager the
    // shop still loads.
    if (DataManager::Instance) DataManager::Instance->pageShopStart = type;
    SceneManager::LoadScene(Key_Const::Shop);
}
