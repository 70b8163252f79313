#include "app/PopupPreview.h"

#include <string>

#include "core/BoxPause.h"
#include "core/BoxSaveMe.h"
#include "core/FormCompleteEndless.h"
#include "core/FormCompleteLevel.h"
#include "core/FormFailedLevel.h"
#include "core/Modules.h"
#include "core/PagePlay.h"
#include "core/RunPopups.h"
#include "persistence/DataManager.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "platform/UIAnimation.h"
#include "services/AdsManager.h"

namespace {
enum class Shown { Pause, SaveMe, BuyCoin, Spin, Complete, Failed, Endless };

// Opens its popup once everything has woken, as the play screen would.
class PopupPreviewOpener : public ComponentT<PopupPreviewOpener> {
public:
    Shown shown = Shown::Pause;
    RunPopups popups;

    void Start() override {
        PagePlay* page = PagePlay::Instance;
        page->numCoin = 37;
        page->numStarNow = 2;
        page->numMetter = 1234;
        page->timePlay = 83.42f;
        Modules::highScore = 1000;
        Modules::levelRun = 5;
        Modules::runEndless = shown == Shown::Endless;
        Time::timeScale = 0;
        switch (shown) {
            case Shown::Pause: Open<BoxPause>(popups.boxPause); break;
            case Shown::SaveMe: Open<BoxSaveMe>(popups.boxSaveMe); break;
            case Shown::BuyCoin:
                Modules::totalCoin = 0;
                Open<BoxSaveMe>(popups.boxSaveMe);
                if (popups.boxSaveMe) popups.boxSaveMe->GetComponent<BoxSaveMe>()->ButSaveCoin();
                break;
            case Shown::Spin:
                if (!popups.PopupSpin) break;
                popups.PopupSpin->SetActive(true);
                if (auto* animation = popups.PopupSpin->GetComponent<UIAnimation>()) animation->Play("ShowSpinlucky");
                break;
            case Shown::Complete: Open<FormLevelComplete>(popups.formCompleteLevel); break;
            case Shown::Failed: Open<FormLevelFailed>(popups.formFailedLevel); break;
            case Shown::Endless: Open<FormEndlessComplete>(popups.formCompleteEndless); break;
        }
    }

private:
    template <class T>
    static void Open(const Handle<GameObject>& popup) {
        if (!popup) return;
        popup->SetActive(true);
        if (T* c = popup->GetComponent<T>()) c->CallStart();
    }
};

void Backdrop() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vector3{0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    int order = 0;
    for (const char* layer : {"far", "middle", "near"}) {
        GameObject* g = GameObject::Create(layer, cam);
        g->transform().SetLocalPosition({0, 0, 30.0f - order});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = std::string("Sprites/Background/") + layer + ".svg";
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = {19.2f, 10.8f};
        r->sortingLayerName = "Background";
        r->sortingOrder = order++;
    }
}

void Build(Shown shown) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<AdsManager>();
    Backdrop();
    GameObject::Create("PagePlay")->AddComponent<PagePlay>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* opener = GameObject::Create("PopupPreview")->AddComponent<PopupPreviewOpener>();
    opener->shown = shown;
    opener->popups = BuildRunPopups(canvas);
}

const bool kRegistered = [] {
    const std::pair<const char*, Shown> scenes[] = {{"Pause", Shown::Pause},
                                                    {"SaveMe", Shown::SaveMe},
                                                    {"BuyCoin", Shown::BuyCoin},
                                                    {"Spin", Shown::Spin},
                                                    {"Complete", Shown::Complete},
                                                    {"Failed", Shown::Failed},
                                                    {"Endless", Shown::Endless}};
    for (const auto& [name, shown] : scenes)
        SceneManager::Register(std::string(PopupPreview::kPrefix) + name, [shown = shown](Scene&) { Build(shown); });
    return true;
}();
}  // namespace
