// The first scene: it makes the persistent managers, then hands over to the menu
// (or straight to play while no menu exists).
#include "persistence/DataManager.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "services/AdsManager.h"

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
    GameObject::Create("BootLoader")->AddComponent<BootLoader>();
}
}  // namespace

REGISTER_SCENE("Boot", BuildBoot);
