// What the keyed table costs when a scene creates its labels: every label loads the
// English table on creation. Kept: the parsed table is reused. Reparsed: the file
// text is parsed again for every label, as it would be without the kept tables.
#include <benchmark/benchmark.h>

#include "localization/LabelLanguages.h"
#include "localization/Language.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIText.h"

namespace {
constexpr int kLabels = 100;  // per iteration: a busy screen (the shop holds about 40 keyed labels)

void SceneOfLabels(benchmark::State& state, bool keepParsed) {
    Log::SetQuiet(true);
    Engine::Reset();
    SceneManager::Register("Bench", [](Scene&) {});
    SceneManager::LoadSceneNow("Bench");
    Language::Reset();
    Language::LoadLanguageFile(Languages::en);
    std::vector<GameObject*> labels;
    labels.reserve(kLabels);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            if (!keepParsed) Language::ForgetParsedTables();
            GameObject* g = GameObject::Create("Label");
            g->AddComponent<UIText>();
            g->AddComponent<LabelLanguages>()->KEY = "item_magnet_name";
            labels.push_back(g);
        }
        state.PauseTiming();
        for (GameObject* g : labels) GameObject::Destroy(g);
        labels.clear();
        Engine::Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLabels);  // items/s = labels per second
    state.counters["file_bytes"] = static_cast<double>(Language::languageResource[Languages::en].size());
    Engine::Reset();
}

// The table step alone, without the object and widget around it.
void TableLoad(benchmark::State& state, bool keepParsed) {
    Log::SetQuiet(true);
    Language::Reset();
    Language::LoadLanguageFile(Languages::en);
    for (auto _ : state) {
        if (!keepParsed) Language::ForgetParsedTables();
        Language::LoadLanguageFile(Languages::en);
        benchmark::DoNotOptimize(Language::dict.size());
    }
    state.counters["entries"] = static_cast<double>(Language::dict.size());
}
}  // namespace

BENCHMARK_CAPTURE(SceneOfLabels, Kept, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneOfLabels, Reparsed, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TableLoad, Kept, true);
BENCHMARK_CAPTURE(TableLoad, Reparsed, false);
