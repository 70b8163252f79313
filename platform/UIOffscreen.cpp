/*
 * Renders the UI into an ARGB surface through a software renderer, then reads single pixels from
 * that surface or saves it as a PNG. Draw has to run before At or SavePng for them to show the UI.
 */
#include "platform/UIOffscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/UIDraw.h"

UIOffscreen::UIOffscreen(int widthPx, int heightPx) : width_(widthPx), height_(heightPx) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("UI: no software renderer: ") + SDL_GetError());
}

UIOffscreen::~UIOffscreen() {
    // Must come before the renderer goes: SDL destroys a renderer's textures along with it, which
    // would leave cached pointers dangling.
    UI::ReleaseTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void UIOffscreen::Draw(Color background) {
    if (!renderer_) return;
    const SDL_Color c = UIDraw::ToSDL(background, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    UI::Draw(renderer_, width_, height_);
    // SDL may queue draw commands; flushing makes them land in the surface that At and SavePng
    // read directly.
    SDL_RenderFlush(renderer_);
}

Pixel UIOffscreen::At(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Surface rows start at the top: with height 100, y = 0 is row 99.
    const int row = height_ - 1 - y;
    // Rows are pitch bytes apart, which can be more than width * 4.
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
    Uint32 v;
    std::memcpy(&v, p, 4);
    Pixel out;
    SDL_GetRGBA(v, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool UIOffscreen::SavePng(const std::string& path) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("UI: cannot save " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}
