#pragma once
// Where frames are drawn: a desktop window (accelerated, vsync, resizable) or an
// off-screen picture in memory (headless: no display needed). Both can read back what
// was drawn and save it as a PNG, exactly what a player would see. Opening a target
// sets Screen's size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

// Read-back pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
    Color ColorAt(int x, int y) const;
};

struct WindowOptions {
    std::string title = "Zumbora";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // Auto: SDL's GPU renderer, unless the machine has no GPU for it to use (then software).
    enum class Renderer { Auto, Software, Gpu } renderer = Renderer::Auto;
};

class RenderTarget {
public:
    // Null, with `error` set, when no window can be had (no display, no video driver).
    // SDL's video must have been initialised.
    static std::unique_ptr<RenderTarget> OpenWindow(const WindowOptions& options, std::string& error);
    // A software-drawn picture of that size; needs no display and no SDL initialisation.
    static std::unique_ptr<RenderTarget> OpenHeadless(int width = 1280, int height = 720);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isWindow() const { return window_ != nullptr; }
    bool hasVsync() const { return vsync_; }
    // Switches a window's vertical sync; a headless picture has none.
    void SetVsync(bool on);

    // What has been drawn since the last Present.
    bool ReadPixels(Image& out) const;
    // Writes the current frame as a PNG; false, with an error line naming the file, when it cannot.
    bool SaveScreenshot(const std::string& path) const;
    void Present();
    // The window changed size: follow it (and Screen).
    void SyncSize();

    SDL_Renderer* native() const { return renderer_; }
    unsigned pixelFormat() const { return format_; }

private:
    RenderTarget() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless picture
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool vsync_ = false;
    unsigned format_ = 0;  // of the frames drawn
};
