#pragma once
// The zumbora command line.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/render/RenderTarget.h"

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool dumpStore = false;
    bool debugPanel = false;    // the play scene's test panel and frame counter in any build
    bool verbose = false;       // print the game's trace of play too (deaths, revivals, spins)
    WindowOptions::Renderer renderer = WindowOptions::Renderer::Auto;  // --renderer auto|software|gpu
    std::string dumpState;      // write the game's state here as JSON when the run ends
    int frames = -1;            // -1: run until the game quits
    unsigned long long seed = 1;
    std::string dataDir;
    bool noSave = false;       // the save store lives in memory: a fresh game, nothing written
    std::string assetsDir;
    std::string scene;                        // first scene; empty: "Boot"
    int width = 1280;                         // window or headless picture
    int height = 720;
    std::map<int, std::string> screenshots;  // frame number -> PNG path

    // Scripted play.
    int level = 0;             // --level N (1..72); 0: not asked
    bool endless = false;      // --endless
    bool autoplay = false;     // the bot plays
    std::string recordFile;    // write every input event here
    std::string replayFile;    // play these events back, ignoring real input
    std::string traceFile;     // the hero's position every frame
    bool seedGiven = false;    // --seed was on the command line (a replay may bring its own)
    bool autoplayRevive = true;  // --autoplay-revive yes|no: the bot takes a revive it can pay for
    std::string autoplaySkill;   // --autoplay-skill: full (default), good, beginner or R:N:L
    int debugDeadFrame = 0;    // --debug-dead N: the hero dies at frame N (0: never)
    struct DebugGive { ItemType item; int frame; };
    std::vector<DebugGive> debugGives;  // --debug-give TYPE:FRAME: the hero takes that item then
    struct DebugBananas { int count; int frame; };
    std::vector<DebugBananas> debugBananas;  // --debug-bananas N:FRAME: bananas laid ahead of the hero
    struct DebugStock { TypeItemBuy item; int count; };
    std::vector<DebugStock> debugStocks;  // --debug-stock TYPE:N: the run starts owning N of that item
    std::string language;      // --language CODE: stored as the chosen language before start-up
    std::string server;        // --server URL: the game's web server (the "scoreServerBase" setting)
    std::string now;           // --now "YYYY-MM-DD HH:MM:SS": the run's clock starts there (empty: the device's)
    // Services.
    std::string eventsFile;    // --events FILE: the events log goes here
    std::string ads;           // --ads finished|skipped|failed|none: what every rewarded video does
    std::string gamesService = "signin";  // --games-service signin|fail: the local player's sign-in
    std::string storeAnswer;   // --store-answer MODE: how the test store answers purchases
    float storeReadyDelay = -1;  // --store-ready S: seconds until the test store is ready (-1: the setting)

    // The menus around the run.
    std::string gotoScene;     // --goto NAME: after Boot made the managers, go to scene NAME
    int debugLevels = -1;      // --debug-levels N: levels 1..N finished (stars 3, 2, 1 in turn), N+1 open
    bool fromBoot = false;     // --from-boot: the autoplayer starts at Boot and goes through the menus

    bool scripted() const {
        return level > 0 || endless || autoplay || !replayFile.empty() || !gotoScene.empty() || fromBoot;
    }
};

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
