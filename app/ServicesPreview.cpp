// Preview scenes of the desktop services' screens, for screenshots and designers, over the
// still jungle backdrop: "Services/Interstitial" (the house interstitial, its close button
// still counting), "Services/Video" (the video panel two seconds in), "Services/Achievements"
// and "Services/Leaderboard" (the local games service's two overlays).
#include <functional>
#include <string>
#include <utility>

#include "app/PopupPreview.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/services/Services.h"
#include "platform/services/desktop/DesktopHost.h"
#include "platform/services/desktop/DesktopVideo.h"
#include "persistence/DataManager.h"

namespace {
class ServicePreviewOpener : public ComponentT<ServicePreviewOpener> {
public:
    std::function<void()> open;
    void Start() override {
        if (open) open();
    }
};

const bool kRegistered = [] {
    const std::pair<const char*, std::function<void()>> scenes[] = {
        {"Interstitial", [] { DesktopHost::OpenPanel(DesktopHostOptions{}, 0); }},
        {"Video", [] { DesktopVideo::OpenPanel(DesktopVideoOptions{}, 2); }},
        {"Achievements", [] { Services::Games().ShowAchievements(); }},
        {"Leaderboard", [] { Services::Games().ShowLeaderboard(); }},
    };
    for (const auto& [name, open] : scenes)
        SceneManager::Register(std::string("Services/") + name, [open = open](Scene&) {
            PopupPreview::Backdrop();
            GameObject::Create("Managers")->AddComponent<DataManager>();  // the player's language, as at start-up
            GameObject::Create("ServicePreview")->AddComponent<ServicePreviewOpener>()->open = open;
        });
    return true;
}();
}  // namespace
