#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/ScriptedRun.h"
#include "platform/render/ArtCache.h"
#include "app/StateDump.h"
#include "core/Modules.h"
#include "localization/LineTable.h"
#include "core/TestPlay.h"
#include "persistence/Clock.h"
#include "persistence/DateText.h"
#include "persistence/SaveLoad.h"
#include "platform/engine/App.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/purchasing/TestStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/data/Settings.h"
#include "platform/services/Services.h"
#include "platform/services/desktop/DesktopServices.h"

namespace {
bool SetUpAssets(const CommandLine& o) {
    if (!o.assetsDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(o.assetsDir, ec)) {
            std::fprintf(stderr, "zumbora: --assets %s is not a folder\n", o.assetsDir.c_str());
            return false;
        }
        Resources::SetRoot(o.assetsDir);
        // A folder of something else would run on with every asset missing.
        if (!std::filesystem::is_regular_file(std::filesystem::path(o.assetsDir) / "settings.json", ec)) {
            std::fprintf(stderr, "zumbora: --assets %s holds no game data (no settings.json)\n", o.assetsDir.c_str());
            return false;
        }
    }
    Settings::Load();
    if (!o.server.empty()) Settings::Set("scoreServerBase", o.server);
    return true;
}

// The data folder the store uses, or "" when the game keeps nothing on disk.
std::string DataDir(const CommandLine& o) {
    if (o.noSave) return "";
    return o.dataDir.empty() ? Store::DefaultDataDir() : o.dataDir;
}

void SetUpServices(const CommandLine& o) {
    DesktopServicesOptions services;
    services.headless = o.headless;
    services.ads = o.ads;
    services.gamesService = o.gamesService;
    services.eventsFile = o.eventsFile;
    if (const std::string dir = DataDir(o); !dir.empty()) {
        if (services.eventsFile.empty()) services.eventsFile = dir + "/events.jsonl";
        services.remoteSettingsFile = dir + "/remote_settings.json";
    }
    DesktopServices::Install(services);
}

// The test store keeps its journal beside the save, so a purchase the game did not
// acknowledge comes back at the next start.
void SetUpPurchases(const CommandLine& o) {
    if (!o.storeAnswer.empty()) Settings::Set("storeAnswer", o.storeAnswer);
    else if (o.headless && !Settings::Find("storeAnswer")) Settings::Set("storeAnswer", "approve");
    if (o.storeReadyDelay >= 0) Settings::Set("storeReadyDelay", o.storeReadyDelay);
    const std::string dir = DataDir(o);
    const std::string journal = dir.empty() ? "" : dir + "/" + TestStore::kJournalFile;
    Purchasing::Install(std::make_unique<TestStore>(TestStoreOptions::FromSettings(journal)));
}

bool OpenStore(const CommandLine& o) {
    if (o.noSave) {
        Store::Install(std::make_unique<MemoryStore>());
        return true;
    }
    const std::string dir = DataDir(o);
    if (dir.empty()) {
        Log::Error("store: the platform gave no data folder; progress is kept in memory only");
        return false;
    }
    return Store::OpenFile(dir);
}
// Levels 1..finished won with 3, 2, 1 stars in turn, the next one open, the rest locked.
std::vector<int> DebugProgress(int finished) {
    std::vector<int> levels(static_cast<size_t>(Modules::totalLevel), -1);
    for (int i = 0; i < Modules::totalLevel; ++i)
        if (i < finished) levels[static_cast<size_t>(i)] = 3 - i % 3;
        else if (i == finished) levels[static_cast<size_t>(i)] = 0;
    return levels;
}
}  // namespace

void DumpStore() {
    for (const auto& [key, value] : Store::Get().Entries()) {
        if (const auto* s = std::get_if<std::string>(&value))
            std::printf("%s\tstring\t%s\n", key.c_str(), s->c_str());
        else
            std::printf("%s\tint\t%d\n", key.c_str(), std::get<int>(value));
    }
}

int RunGame(const CommandLine& o, RunSummary* summaryOut) {
    Log::SetVerbose(o.verbose);
    if (!SetUpAssets(o)) return 2;
    ArtCache::SetFolder(ArtCache::DefaultFolder());  // a second start copies its art instead of rasterising it
    std::unique_ptr<ScriptedRun> script;
    const bool scripted = o.scripted() || !o.recordFile.empty() || !o.traceFile.empty();
    if (scripted) {
        std::string error;
        script = ScriptedRun::Create(o, error);
        if (!script) {
            std::fprintf(stderr, "zumbora: %s\n", error.c_str());
            return 2;
        }
        if (script->run() && !SceneManager::HasScene("Play")) {
            std::fprintf(stderr, "zumbora: this build has no \"Play\" scene to run a level in\n");
            return 2;
        }
    }
    Random::Seed(script ? script->seed() : o.seed);
    if (!o.now.empty())
        if (const auto start = DateText::Parse(o.now)) Clock::RunFrom(*start);
    OpenStore(o);
    SetUpPurchases(o);
    if (!o.language.empty()) {  // as the language box stores it; the persistent manager reads it at start-up
        const std::vector<std::string> codes = LineTable::ReadLanguageCodes();
        if (!codes.empty() && std::find(codes.begin(), codes.end(), o.language) == codes.end()) {
            std::string list;
            for (const auto& c : codes) list += (list.empty() ? "" : ", ") + c;
            std::fprintf(stderr, "zumbora: --language %s is not a language of the game (%s)\n", o.language.c_str(),
                         list.c_str());
            return 2;
        }
        Modules::codeLanguage = o.language;
        SaveLoad::SaveCodeLanguage();
    }
    if (o.debugLevels >= 0) SaveLoad::SaveLevelData(DebugProgress(o.debugLevels));
    if (o.dumpStore) {
        DumpStore();
        return 0;
    }
    if (o.debugPanel) TestPlay::panelWanted = true;
    SetUpServices(o);
    AppOptions app;
    app.headless = o.headless;
    app.width = o.width;
    app.height = o.height;
    app.renderer = o.renderer;
    app.frames = o.frames;
    if (o.frames < 0 && o.headless) app.frames = script && (script->run() || o.fromBoot || !o.replayFile.empty()) ? script->DefaultFrames() : 600;
    app.screenshots = o.screenshots;
    app.startScene = o.scene.empty() ? "Boot" : o.scene;
    // Nobody sees a headless frame that is not saved.
    app.render = !o.headless;
    app.driver = script.get();
    Audio::Init(o.headless);
    int code = App::Run(app);
    if (!o.dumpState.empty() && !WriteStateDump(o.dumpState) && code == 0) code = 1;
    // The scenes go now, while the engine they call into still lives; left to the exit they
    // would outlast the timers and other statics their components reach.
    Engine::Reset();
    Purchasing::Install(nullptr);
    Services::Reset();  // the events log writes what it still holds
    Audio::Shutdown();
    Store::Get().FlushDurable();
    if (script) {
        const RunSummary summary = script->Finish(app.frames);
        if (summaryOut) *summaryOut = summary;
        else if (o.headless && code == 0) std::printf("%s\n", SummaryLine(summary).c_str());
        if (summary.ended == RunEnd::NotLoaded && code == 0) code = 1;  // its error line said why
    } else if (o.headless && code == 0) {
        std::printf("headless: %d frames\n", app.frames);
    }
    return code;
}
