#include "platform/engine/App.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/engine/Scene.h"

namespace {
InputSink* gSink = nullptr;
AppDriver* gDriver = nullptr;
int gNextFrame = 1;  // the frame that real events pumped now belong to
std::function<bool(int, RenderTarget&)> gFrameHook;

// The game pauses while the window is in the background; focus and minimising both count.
struct Foreground {
    bool focused = true;
    bool minimized = false;
    bool paused = false;
    void Update() {
        const bool p = minimized || !focused;
        if (p == paused) return;
        paused = p;
        Log::Info(p ? "app: in the background, paused" : "app: back in front, resumed");
        if (p) EventSystem::CancelAll();  // a finger down when the app left will never come up
        Engine::SetApplicationPaused(p);
    }
};

void SendPointer(PointerEvent::Type type, int id, Vector2 position, bool pressed) {
    PointerEvent e;
    e.type = type;
    e.pointerId = id;
    e.position = position;
    e.pressed = pressed;
    if (gDriver && !gDriver->OnRealPointer(gNextFrame, e)) return;
    App::Deliver(e);
}

// Window points (origin top-left) to screen points: high-DPI output can hold more pixels than points.
Vector2 FromWindow(const RenderTarget& target, SDL_Window* window, int x, int y) {
    int ww = target.width(), wh = target.height();
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(target.width()) / ww : 1;
    const float sy = wh > 0 ? static_cast<float>(target.height()) / wh : 1;
    return {x * sx, target.height() - y * sy};
}

// False once the player closed the game.
bool PumpEvents(RenderTarget& target, Foreground& fg) {
    SDL_Event e;
    static bool mouseDown = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            fg.minimized = true;
            fg.Update();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            fg.minimized = false;
            fg.Update();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: fg.focused = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: fg.focused = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: fg.minimized = true; break;
            case SDL_WINDOWEVENT_RESTORED: fg.minimized = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: target.SyncSize(); break;
            default: break;
            }
            fg.Update();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // touches come as fingers
            mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            SendPointer(mouseDown ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                        FromWindow(target, SDL_GetWindowFromID(e.button.windowID), e.button.x, e.button.y), mouseDown);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            SendPointer(PointerEvent::Type::Move, 0,
                        FromWindow(target, SDL_GetWindowFromID(e.motion.windowID), e.motion.x, e.motion.y), mouseDown);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Vector2 p{e.tfinger.x * target.width(), (1 - e.tfinger.y) * target.height()};
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            const auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                              : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                       : PointerEvent::Type::Move;
            SendPointer(type, id, p, e.type != SDL_FINGERUP);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (gSink || gDriver) {
                KeyEvent k;
                k.down = e.type == SDL_KEYDOWN;
                k.repeat = e.key.repeat != 0;
                k.name = SDL_GetKeyName(e.key.keysym.sym);
                k.isBack = e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE;
                if (gDriver && !gDriver->OnRealKey(gNextFrame, k)) break;
                App::Deliver(k);
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// Holds the frame rate without spinning a core. A present that waits for the display takes
// about a frame period; one that returns well before it (no vsync, or a driver that only
// claims it, like SDL's dummy and offscreen ones) would let the loop run flat out, so the
// rest of the period is slept. The deadline advances by whole periods, so sleeping a little
// long does not slow the rate; a frame that ran late starts the count afresh.
class FramePacer {
public:
    void EndFrame(int framesPerSecond) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point now = Clock::now();
        if (framesPerSecond <= 0) {
            deadline_ = now;
            return;
        }
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        const bool early = now - frameStart_ < period * 3 / 4;
        deadline_ += period;
        if (deadline_ < now - period || deadline_ > now + period) deadline_ = now;  // late, or the first frame
        if (early && deadline_ > now) std::this_thread::sleep_until(deadline_);
        frameStart_ = Clock::now();
    }

private:
    std::chrono::steady_clock::time_point deadline_{}, frameStart_{};
};

// Saves the screenshots asked for this frame; false when one could not be written.
bool TakeScreenshots(const AppOptions& o, int frame, const RenderTarget& target) {
    auto it = o.screenshots.find(frame);
    if (it == o.screenshots.end()) return true;
    if (!target.SaveScreenshot(it->second)) return false;
    Log::Info("screenshot: frame " + std::to_string(frame) + " -> " + it->second);
    return true;
}
}  // namespace

namespace Input {
void SetSink(InputSink* sink) { gSink = sink; }
InputSink* Sink() { return gSink; }
}  // namespace Input

namespace App {
void Deliver(const PointerEvent& e) {
    EventSystem::Feed(e);  // widgets first; presses that hit none go to the play area
    if (gSink) gSink->OnPointer(e);
}

void Deliver(const KeyEvent& e) { Input::SendKey(e); }

void SetFrameHook(std::function<bool(int, RenderTarget&)> hook) { gFrameHook = std::move(hook); }

// Large blocks (pictures, uploads, sounds; a few dozen a run, none a frame) are mapped and
// given back to the system when freed. By default glibc raises this threshold after the first
// such block is freed, so later ones came from the heap and the holes they left stayed
// resident: the window's peak varied from 165 to 193 MB from run to run. Set only after the
// first frame is shown: until then the loads reuse each other's freed pages (mapping each
// afresh cost the first frame 7k page faults, 15 ms), and what they left is trimmed here.
static void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    malloc_trim(0);
#endif
}

int Run(const AppOptions& o) {
    // Headless needs no display: only the event queue (for Ctrl+C) and a picture in memory.
    const Uint32 subsystems = o.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(subsystems) != 0) {
        std::fprintf(stderr, "zumbora: cannot start SDL video (%s); is there a display? Try --headless\n",
                     SDL_GetError());
        return 1;
    }
    if (!o.headless) {
        // With no display SDL falls back to drivers that draw nowhere; a window nobody sees is an error,
        // unless SDL_VIDEODRIVER asked for one of them by name.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            std::fprintf(stderr,
                         "zumbora: no display to open a window on (SDL found only its '%s' video driver); "
                         "set DISPLAY, or run with --headless\n",
                         driver.c_str());
            SDL_QuitSubSystem(subsystems);
            return 1;
        }
    }
    std::unique_ptr<RenderTarget> target;
    if (o.headless) {
        target = RenderTarget::OpenHeadless(o.width, o.height);
        if (!target) std::fprintf(stderr, "zumbora: cannot make the headless picture (%s)\n", SDL_GetError());
    } else {
        std::string error;
        WindowOptions w;
        w.title = o.title;
        w.width = o.width;
        w.height = o.height;
        w.renderer = o.renderer;
        target = RenderTarget::OpenWindow(w, error);
        if (!target) std::fprintf(stderr, "zumbora: %s; is there a display? Try --headless\n", error.c_str());
    }
    if (!target) {
        SDL_QuitSubSystem(subsystems);
        return 1;
    }
    if (!o.startScene.empty() && !SceneManager::LoadSceneNow(o.startScene)) {
        std::fprintf(stderr, "zumbora: no scene named '%s'\n", o.startScene.c_str());
        target.reset();
        SDL_QuitSubSystem(subsystems);
        return 1;
    }

    Engine::ClearQuitRequest();
    Device::SetOpensURLs(!o.headless);
    gDriver = o.driver;
    gNextFrame = 1;
    Foreground fg;
    bool screenshotsOk = true;
    int frame = 0;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer;
    while (o.frames < 0 || frame < o.frames) {
        if (!PumpEvents(*target, fg)) break;
        if (fg.minimized && !o.headless) {
            // Nothing to show: wait for the window to come back, and don't count the time away.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = o.headless ? 1.0f / 60.0f : static_cast<float>(now - last) / ticksPerSecond;
        last = now;
        ++frame;
        if (gDriver) gDriver->BeforeFrame(frame, dt);
        Engine::Frame(dt);
        gNextFrame = frame + 1;
        const bool shot = o.screenshots.count(frame) != 0;
        if (o.render || shot) Renderer::Render(*target);
        screenshotsOk = TakeScreenshots(o, frame, *target) && screenshotsOk;
        if (o.render) target->Present();
        if (frame == 1) GiveLargeBlocksBack();
        // A headless frame stands for 1/60 s: while a web request is out, take that long,
        // so an answer arrives in as many frames as it would on a phone.
        if (o.headless && Net::InFlight() > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
        }
        const bool goOn = (!gDriver || gDriver->AfterFrame(frame)) && (!gFrameHook || gFrameHook(frame, *target));
        if (Engine::QuitRequested() || !goOn) break;
        if (target->isWindow() && target->hasVsync() != Engine::vSync) target->SetVsync(Engine::vSync);
        if (!o.headless) pacer.EndFrame(Engine::targetFrameRate);
    }
    for (const auto& [at, path] : o.screenshots)
        if (at > frame || at < 1) {
            Log::Error("screenshot " + path + ": frame " + std::to_string(at) + " was never drawn (the run had " +
                       std::to_string(frame) + " frames)");
            screenshotsOk = false;
        }
    if (!Engine::QuitRequested()) Engine::Quit();
    Device::SetOpensURLs(false);
    gDriver = nullptr;
    target.reset();
    SDL_QuitSubSystem(subsystems);
    return screenshotsOk ? 0 : 1;
}
}  // namespace App
