#pragma once
// The app-long sound manager: the menu music on its own object's audio source and the one
// shared "click" of every button. It survives scene loads; the first one made is
// `Instance` and stays in charge: a later copy silences its own music source and removes
// itself. Volumes are the global switches `Modules::musicSetting` and `soundSetting` (0 or 1).
//
// Data: {"type": "SoundController", "audioClips": ["Sounds/click"]} (entry 0 is the click).
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Object.h"

class AudioSource;

struct SoundControllerDefaults {
    std::vector<std::string> audioClips{"Sounds/click"};
    float fadeSeconds = 0.5f;  // menu music in and out
};

class SoundController : public ComponentT<SoundController> {
public:
    static inline SoundController* Instance = nullptr;

    Handle<AudioSource> audioSource;  // the menu music, set up in the scene
    Handle<AudioSource> clickSource;  // made on start
    std::vector<AudioClipRef> audioClips;
    bool isEnable = true;             // the menu music is to be heard

    // "click" plays the click at volume soundSetting; any other name is silent.
    void PlayFX(const std::string& type);
    // Applies the switches: the menu music (when heard) and the in-game music take
    // musicSetting at once, cutting short a fade; the menu music is started if it stopped.
    void UpdateSetting();
    // Fades the menu music to musicSetting (true) or to 0 over half a second of game time.
    void ChangeMusic(bool isEnable);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;
};
