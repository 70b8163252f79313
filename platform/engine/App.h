#pragma once
// The real loop: opens a window (or a headless picture), then each frame pumps events
// (quit, pause when the window loses focus or is minimised, input to Input's sink), runs
// Engine::Frame with the real frame time (a fixed 1/60 s headless), draws, saves the
// screenshots asked for that frame and shows it; it stops after `frames` frames, on
// quit, or when the engine asks to quit.
#include <functional>
#include <map>
#include <string>

#include "platform/render/RenderTarget.h"

struct KeyEvent;
struct PointerEvent;

// Scripted play (recording, replay, bots) plugs into the loop here. Frames count from 1.
class AppDriver {
public:
    virtual ~AppDriver() = default;
    // A real event on its way to the input sink, for the frame about to run; false keeps it away.
    virtual bool OnRealPointer(int /*frame*/, const PointerEvent& /*event*/) { return true; }
    virtual bool OnRealKey(int /*frame*/, const KeyEvent& /*event*/) { return true; }
    // After the real events, before the frame runs: may send events (App::Deliver) and
    // change the frame's duration in seconds.
    virtual void BeforeFrame(int /*frame*/, float& /*dt*/) {}
    // After the frame ran (and was drawn); false ends the run.
    virtual bool AfterFrame(int /*frame*/) { return true; }
};

struct AppOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Zumbora";
    int frames = -1;                          // frames to run; -1 until quit
    std::map<int, std::string> screenshots;  // frame number (the first frame is 1) -> PNG path
    std::string startScene;                   // loaded before the first frame when set
    bool render = true;                       // false: draw only the frames with a screenshot
    AppDriver* driver = nullptr;              // not owned; must outlive the run
    WindowOptions::Renderer renderer = WindowOptions::Renderer::Auto;  // a window's; headless draws in software
};

namespace App {
// An event into the same places a real one goes: widgets first, then the input sink.
void Deliver(const PointerEvent& event);
void Deliver(const KeyEvent& event);

// 0 when the run ended normally; non-zero, with a clear message on stderr, when the
// window or the headless picture cannot be made, or a screenshot could not be written.
int Run(const AppOptions& options);

// Benchmarks: called after every frame of the next runs with the frame's number and where it
// was drawn; false ends the run. Null removes it.
void SetFrameHook(std::function<bool(int frame, RenderTarget& target)> hook);
}  // namespace App
