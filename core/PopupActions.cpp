/*
 * Gives the popups of a run their common actions: a click sound, a scene change with a fallback,
 * button wiring and reading text fields from data. LeaveRun chains Click, LoadScene and the ad
 * request in that order. Nothing is stored here, and the global managers are tested for null at
 * each call.
 */
#include "core/PopupActions.h"

#include "audio/CameraSound.h"
#include "audio/SoundController.h"
#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UI.h"
#include "ui/LoadingSceneManager.h"
#include "ui/UIButton.h"

namespace PopupActions {
void Click() {
    if (SoundController::Instance) {
        SoundController::Instance->PlayFX("click");
        return;
    }
    // A scene started on its own (tests, previews) has no sound manager.
    CameraSound::Play("Sounds/click");
}

void LoadScene(const std::string& scene) {
    // Asking for an unregistered "Map" while "Play" is registered loads "Play". With neither
    // registered, `target` becomes empty and the function returns before any loading begins.
    std::string target = scene;
    if (!SceneManager::HasScene(target)) {
        target = SceneManager::HasScene("Play") ? "Play" : "";
        Log::Info("scene \"" + scene + "\" is not in the game yet; " +
                  (target.empty() ? std::string("staying here") : "loading \"Play\" instead"));
        if (target.empty()) return;
    }
    LoadingSceneManager::LoadingScene(target);
}

void LeaveRun(const std::string& scene) {
    Click();
    LoadScene(scene);
    // Comes last, so a missing data manager costs only the ad and never the scene change.
    if (DataManager::Instance) DataManager::Instance->ShowAdsInter();
}
}  // namespace PopupActions

void PopupActions::ReadTexts(const nlohmann::json& fields,
                             std::initializer_list<std::pair<const char*, std::string*>> texts) {
    // Each `field` pointer is dereferenced unchecked, so callers must pass addresses of live
    // strings.
    for (const auto& [key, field] : texts) Fields::Read(fields, key, *field);
}

void PopupActions::Bind(const GameObject* root, const std::string& path, std::function<void()> action) {
    if (auto* button = UI::Find<UIButton>(root, path)) button->SetUpEvent(std::move(action));
}
