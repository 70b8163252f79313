// The first scene: it makes the persistent managers, then hands over to the menu through
// a loading screen (a scripted run replaces it with "Play" before that starts).
#include "audio/SoundController.h"
#include "persistence/DataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "services/AdMobManager.h"
#include "services/AdsManager.h"
#include "shop/Purchaser.h"
#include "services/GoogleSeviceManager.h"
#include "ui/LoadingScreen.h"
#include "ui/LoadingSceneManager.h"

namespace {
void BuildBoot(Scene&) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    managers->AddComponent<AdMobManager>();
    managers->AddComponent<Purchaser>();
    managers->AddComponent<GoogleSeviceManager>()->signInOnStart = true;
    // The sound manager's own object carries the menu music it fades.
    GameObject* sound = GameObject::Create("SoundController");
    auto* music = sound->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("Sounds/music_menu");
    music->loop = true;
    music->playOnAwake = false;
    sound->AddComponent<SoundController>();
    BuildLoadingScreen(Key_Const::Menu);
}
}  // namespace

REGISTER_SCENE("Boot", BuildBoot);
