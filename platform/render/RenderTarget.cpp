#include "platform/render/RenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftBlit.h"
#include "platform/render/Texture.h"
#include "platform/ui/UI.h"

Color Image::ColorAt(int x, int y) const {
    const uint32_t p = At(x, y);
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, ((p >> 24) & 255) / 255.0f};
}

namespace {
// Without a GPU, Mesa runs OpenGL on the CPU through LLVM: for our 2D drawing that cost about six
// times the CPU of SDL's own software renderer and about 50 MB more memory (LLVM's code, the
// driver, its shaders). Linux has no GPU to use when there is no render node, or when Mesa is
// told to draw in software.
bool NoGpuToUse() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft && *soft && std::string(soft) != "0") return true;
    for (int node = 128; node < 136; ++node)
        if (access(("/dev/dri/renderD" + std::to_string(node)).c_str(), R_OK | W_OK) == 0) return false;
    return true;
#else
    return false;
#endif
}

// The software renderer's frame goes to the screen through the window system's shared memory: by
// default SDL would upload it to an OpenGL texture each frame, loading the GL driver after all.
void PresentSoftwareDirectly() {
    if (!SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}
}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const WindowOptions& o, std::string& error) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    // SDL_RENDER_DRIVER, when set, is the user's choice and wins over ours.
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    bool software = asked ? std::string(asked) == "software" : o.renderer == WindowOptions::Renderer::Software;
    if (!asked && o.renderer == WindowOptions::Renderer::Auto && NoGpuToUse()) {
        Log::Info("render: no GPU to draw with (no render node, or software GL asked for); drawing in software");
        software = true;
    }
    t->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!t->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!software) {
        t->renderer_ = SDL_CreateRenderer(t->window_, -1, flags);
        if (!t->renderer_) {
            Log::Error(std::string("render: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
            software = true;
        }
    }
    if (software) {
        PresentSoftwareDirectly();  // read when the window's surface is first made, below
        t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!t->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(t->renderer_, &info) == 0) t->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    t->format_ = SDL_GetWindowPixelFormat(t->window_);
    if (t->format_ == SDL_PIXELFORMAT_UNKNOWN) t->format_ = SDL_PIXELFORMAT_RGB888;
    TextureCache::SetScreenFormat(t->format_);
    t->SyncSize();
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::OpenHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("render: headless size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is not usable; using 1280x720");
        width = 1280;
        height = 720;
    }
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    // A window's format (no alpha): what is measured and shot headless is drawn as on a screen.
    t->format_ = SDL_PIXELFORMAT_RGB888;
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, t->format_);
    if (t->surface_) t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        Log::Error(std::string("render: cannot make a headless picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    SoftBlit::SetScreen(t->renderer_, t->surface_);
    TextureCache::SetScreenFormat(t->format_);
    t->SyncSize();
    return t;
}

RenderTarget::~RenderTarget() {
    if (renderer_) {
        TextureCache::ReleaseNative(renderer_);
        Renderer::ReleaseTextures(renderer_);
        UI::ReleaseTextures(renderer_);
        SoftBlit::Forget(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

void RenderTarget::SyncSize() {
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;  // minimised: keep the last size
    }
    width_ = w;
    height_ = h;
    Screen::Set(w, h);
}

bool RenderTarget::ReadPixels(Image& out) const {
    out.width = width_;
    out.height = height_;
    out.argb.assign(static_cast<size_t>(width_) * height_, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), width_ * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    // The frame is opaque whatever alpha the back-end leaves behind.
    for (uint32_t& p : out.argb) p |= 0xFF000000u;
    return true;
}

bool RenderTarget::SaveScreenshot(const std::string& path) const {
    Image image;
    if (!ReadPixels(image)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.argb.data(), image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("screenshot " + path + ": cannot write (" + IMG_GetError() + ")");
    return ok;
}

void RenderTarget::Present() {
    // Headless, this still makes sure every queued draw has reached the picture.
    if (window_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

void RenderTarget::SetVsync(bool on) {
    if (!window_ || !renderer_ || vsync_ == on) return;
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}
