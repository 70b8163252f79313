#pragma once
// One run driven from the command line: starts the chosen level or the endless run, records
// or replays the input, lets the bot play, writes the hero's trace, and tells how the run
// ended. It only sends events to the input sink, as a player's fingers would.
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/HeroProbe.h"
#include "app/InputRecord.h"
#include "platform/engine/App.h"

class AutoPlayer;
class ScreenPilot;

enum class RunEnd { None, Finished, Dead, FramesRanOut, Quit, NotLoaded };  // NotLoaded: its level could not be built

struct RunSummary {
    std::optional<RunChoice> run;  // empty: no run was chosen (the game's own start)
    int frames = 0;
    int metres = 0;
    RunEnd ended = RunEnd::None;
};

// "run: level 1, frames 1830, metres 212, ended: finished"
std::string SummaryLine(const RunSummary& s);
const char* RunEndName(RunEnd e);

class ScriptedRun : public AppDriver {
public:
    // Null, with `error` set ("FILE:LINE: ..."), when a file cannot be read or written.
    static std::unique_ptr<ScriptedRun> Create(const CommandLine& options, std::string& error);
    ~ScriptedRun() override;

    // The run to start, after the command line and a replay's own header.
    const std::optional<RunChoice>& run() const { return run_; }
    unsigned long long seed() const { return seed_; }
    // Frames to run when the command line gives none: a replay's length, else a long limit.
    int DefaultFrames() const;

    bool OnRealPointer(int frame, const PointerEvent& e) override;
    bool OnRealKey(int frame, const KeyEvent& e) override;
    void BeforeFrame(int frame, float& dt) override;
    bool AfterFrame(int frame) override;

    // Closes the files; `frameLimit` tells a run that ran out of frames from one that quit.
    RunSummary Finish(int frameLimit);

private:
    ScriptedRun() = default;
    void Send(int frame, const PointerEvent& e);
    void Send(int frame, const KeyEvent& e);
    void Record(const RecordedEvent& e);
    void StartRun();
    void DebugActions(int frame);

    std::optional<RunChoice> run_;
    std::string goto_;       // the first screen after Boot, when no run is chosen
    bool fromBoot_ = false;  // the pilot goes through the menus to its run
    unsigned long long seed_ = 1;
    bool headless_ = false;
    std::optional<InputRecording> replay_;
    size_t replayNext_ = 0;
    Vector2 replayScale_{1, 1};
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<ScreenPilot> pilot_;  // with the bot: the screens around the run
    int deathFrame_ = 0;
    std::vector<CommandLine::DebugGive> gives_;
    std::vector<CommandLine::DebugBananas> bananas_;
    std::vector<CommandLine::DebugStock> stocks_;
    std::ofstream record_;
    std::ofstream trace_;
    std::string recordPath_, tracePath_;
    int framesRun_ = 0;
    HeroSample last_;
    int metres_ = 0;
    RunEnd ended_ = RunEnd::None;
    int playBuildsBefore_ = 0;  // play scenes built before this run (by earlier runs in the process)
};
