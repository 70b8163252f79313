// The first scene: it makes the persistent managers, then hands over to the menu
// (or straight to play while no menu exists).
#include "audio/SoundController.h"
#include "persistence/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "services/AdsManager.h"
#include "shop/Purchaser.h"

namespace {
// Leaves the boot scene once the managers are awake.
class BootLoader : public ComponentT<BootLoader> {
public:
    void Start() override {
        for (const char* next : {"Menu", "Play"})
            if (SceneManager::HasScene(next)) {
                SceneManager::LoadScene(next);
                return;
            }
        Log::Info("Boot: no \"Menu\" or \"Play\" scene is registered; staying in \"Boot\"");
    }
};

void BuildBoot(Scene&) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    managers->AddComponent<Purchaser>();
    // The sound manager's own object carries the menu music it fades.
    GameObject* sound = GameObject::Create("SoundController");
    auto* music = sound->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("Sounds/music_menu");
    music->loop = true;
    music->playOnAwake = false;
    sound->AddComponent<SoundController>();
    GameObject::Create("BootLoader")->AddComponent<BootLoader>();
}
}  // namespace

REGISTER_SCENE("Boot", BuildBoot);
