/*
 * Keeps one menu-music source and one click source on an object that outlives scene changes, and
 * applies the music switch to the menu and the play scene alike. Awake has to find the music
 * source before Start adds the click's source to the same object. ChangeMusic records in isEnable
 * whether the menu music is to be heard, and UpdateSetting leaves the menu volume alone while it
 * is not.
 */
#include "audio/SoundController.h"

#include "audio/ClipList.h"
#include "audio/SoundsInGame.h"
#include "core/Modules.h"
#include "core/Persistent.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

REGISTER_COMPONENT(SoundController);

void SoundController::Awake() {
    if (Instance && Instance != this) {
        // The first stays in charge; this copy's own music would play over the first's.
        if (auto* music = GetComponent<AudioSource>()) music->SetEnabled(false);
        Log::Info("SoundController on '" + gameObject()->name + "': another one is in charge; this copy removes itself");
        GameObject::Destroy(this);
        return;
    }
    Instance = this;
    KeepAcrossScenes(gameObject());
    audioSource = GetComponent<AudioSource>();
    // Clips already read from scene data are kept; the default list stands in when there are none.
    if (audioClips.empty()) audioClips = LoadClips(SoundControllerDefaults{}.audioClips);
}

void SoundController::Start() {
    UpdateSetting();
    auto* click = gameObject()->AddComponent<AudioSource>();
    click->playOnAwake = false;
    click->clip = audioClips.empty() ? nullptr : audioClips[0];
    clickSource = click;
}

void SoundController::OnDestroy() {
    // A later copy that removed itself must leave the first one's Instance in place.
    if (Instance == this) Instance = nullptr;
}

void SoundController::PlayFX(const std::string& type) {
    if (type != "click") return;
    AudioSource* click = clickSource.Get();
    if (!click) return;
    // Set at each click, so a changed switch counts from the next press without UpdateSetting.
    click->SetVolume(static_cast<float>(Modules::soundSetting));
    click->Play();
}

void SoundController::UpdateSetting() {
    const float music = static_cast<float>(Modules::musicSetting);
    if (AudioSource* menu = audioSource.Get()) {
        if (isEnable) {
            menu->CancelFade();
            menu->SetVolume(music);
        }
        // Started even while isEnable is false, so a later ChangeMusic(true) has a playing track
        // to fade in.
        if (!menu->isPlaying()) menu->Play();
    }
    if (SoundsInGame::Instance)
        if (AudioSource* back = SoundsInGame::Instance->sourceBack.Get()) {
            back->CancelFade();
            back->SetVolume(music);
        }
}

void SoundController::ChangeMusic(bool enable) {
    AudioSource* menu = audioSource.Get();
    if (!menu) return;
    menu->FadeVolume(enable ? static_cast<float>(Modules::musicSetting) : 0, SoundControllerDefaults{}.fadeSeconds);
    isEnable = enable;
}

void SoundController::ReadFields(const nlohmann::json& j) {
    std::vector<std::string> names;
    Fields::Read(j, "audioClips", names);
    if (!names.empty()) audioClips = LoadClips(names);
}
