// The progression popups' costs: the achievement page with all 88 tasks listed, from
// being shown to its first drawn frame (goal: 15 ms or less); one frame of the menu's
// lucky wheel turning, game logic only (goal: 0.02 ms or less).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/PopupPreview.h"
#include "core/Modules.h"
#include "persistence/DataManager.h"
#include "platform/data/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "progression/Achievements.h"
#include "progression/Spin.h"
#include "services/AdsManager.h"

namespace {
// The scene's builder captures nothing, so the layout name goes in and the pointer comes out
// through the two static locals. `file` must be set before LoadSceneNow, and `popup` is read only
// after it.
GameObject* LoadPopup(const char* layout) {
    Store::Install(std::make_unique<MemoryStore>());
    Settings::Set("languageOverride", "English");
    static GameObject* popup = nullptr;
    static std::string file;
    file = layout;
    SceneManager::Register("BenchProgression", [](Scene&) { popup = PopupPreview::MenuPopup(file); });
    Engine::Reset();
    SceneManager::LoadSceneNow("BenchProgression");
    return popup;
}

void BM_AchievementPageOpenToFirstFrame(benchmark::State& state) {
    GameObject* page = LoadPopup("UI/box_achievement.json");
    auto target = RenderTarget::OpenHeadless(1920, 1080);
    // Either one can be null, and the loop below dereferences both.
    if (!page || !target) {
        state.SkipWithError("no page or no headless picture");
        return;
    }
    // Gives each task the same state before the first timed showing, whatever the fresh store led
    // to.
    for (TaskDetail& t : Achievements::listTask) t.stateTask = TaskDetail::kActive;
    for (auto _ : state) {
        // Hiding first makes the next call a real opening; without it the page would already be
        // active from the second iteration on. The hiding is timed too.
        page->SetActive(false);
        page->SetActive(true);
        Engine::Frame(1.0f / 60);
        Renderer::Render(*target);
    }
    Engine::Reset();
}
BENCHMARK(BM_AchievementPageOpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_SpinningWheelFrame(benchmark::State& state) {
    GameObject* popup = LoadPopup("UI/box_spin_menu.json");
    // A missing popup also gives a null wheel, so one check covers both.
    Spin* wheel = popup ? popup->GetComponent<Spin>() : nullptr;
    if (!wheel) {
        state.SkipWithError("no wheel");
        return;
    }
    popup->SetActive(true);
    Modules::totalCoin = 1 << 30;
    for (auto _ : state) {
        // A wheel at rest is started again off the clock, so the timing covers the frame and not
        // the start of a spin.
        if (!wheel->bSpining) {
            state.PauseTiming();
            wheel->SpinOnMenu();
            state.ResumeTiming();
        }
        Engine::Frame(1.0f / 60);
    }
    Engine::Reset();
}
BENCHMARK(BM_SpinningWheelFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
