#pragma once
// The zumbora command line.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool dumpStore = false;
    std::string dumpState;      // write the game's state here as JSON when the run ends
    int frames = -1;            // -1: run until the game quits
    unsigned long long seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string scene;                        // first scene; empty: "Boot"
    int width = 1280;                         // window or headless picture
    int height = 720;
    std::map<int, std::string> screenshots;  // frame number -> PNG path
};

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
