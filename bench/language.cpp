// What the keyed table costs a label when it is created: every label loads the
// English table. Kept: the parsed table is reused. Reparsed: the file text is parsed
// again for every label, as it would be without the kept tables.
#include <benchmark/benchmark.h>

#include "localization/Language.h"
#include "platform/Log.h"

namespace {
void LabelLoad(benchmark::State& state, bool keepParsed) {
    Log::SetQuiet(true);
    Language::Reset();
    Language::LoadLanguageFile(Languages::en);
    for (auto _ : state) {
        if (!keepParsed) Language::ForgetParsedTables();
        Language::LoadLanguageFile(Languages::en);
        benchmark::DoNotOptimize(Language::dict.size());
    }
    state.counters["entries"] = static_cast<double>(Language::dict.size());
    state.counters["file_bytes"] = static_cast<double>(Language::languageResource[Languages::en].size());
}

// A scene of labels right after a language switch: the first label copies the kept table.
void BM_LabelAfterSwitch(benchmark::State& state) {
    Language::Reset();
    for (auto _ : state) {
        Language::LoadLanguageFile(Languages::vn);
        Language::LoadLanguageFile(Languages::en);
    }
}
}  // namespace

BENCHMARK_CAPTURE(LabelLoad, Kept, true);
BENCHMARK_CAPTURE(LabelLoad, Reparsed, false);
BENCHMARK(BM_LabelAfterSwitch);
