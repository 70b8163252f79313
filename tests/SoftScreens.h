#pragma once
// Two software renderers' screens for checking our copies against SDL's own, to the bit: one
// drawn by SDL alone, one by our copies (SDL where they decline).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/SoftBlit.h"

// Our formulas are checked against the SDL this runs with; the x86-64 build's SDL is the one
// whose blitters they were written after, so there our copies must be taken.
#if defined(__x86_64__)
constexpr bool kMustTake = true;
#else
constexpr bool kMustTake = false;
#endif

// Colour and alpha mods of a copy.
struct Mods {
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

struct SoftScreens {
    const int w, h;
    SDL_Surface* theirs;
    SDL_Surface* ours;
    SDL_Renderer* sdl;
    SDL_Renderer* mine;
    std::vector<SDL_Texture*> textures;

    SoftScreens(int width, int height)
        : w(width),
          h(height),
          theirs(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          ours(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          sdl(SDL_CreateSoftwareRenderer(theirs)),
          mine(SDL_CreateSoftwareRenderer(ours)) {
        SoftBlit::SetScreen(mine, ours);
    }
    ~SoftScreens() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        SoftBlit::Forget(mine);
        SDL_DestroyRenderer(sdl);
        SDL_DestroyRenderer(mine);
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
    }
    SoftScreens(const SoftScreens&) = delete;
    SoftScreens& operator=(const SoftScreens&) = delete;

    // Random screens, the fourth byte too: a blend that reads or keeps it shows.
    void Fill(unsigned seed) {
        std::mt19937 rng(seed);
        for (int i = 0; i < w * h; ++i) static_cast<Uint32*>(theirs->pixels)[i] = rng();
        std::memcpy(ours->pixels, theirs->pixels, static_cast<size_t>(w) * h * 4);
    }
    // The same picture on both renderers, made as the game makes its pictures.
    std::pair<SDL_Texture*, SDL_Texture*> Texture(SDL_Surface* s) {
        SDL_Texture* a = SoftBlit::CreateTexture(sdl, s);
        SDL_Texture* b = SoftBlit::CreateTexture(mine, s);
        textures.push_back(a);
        textures.push_back(b);
        return {a, b};
    }
    // The first differing pixel, or "" when the screens are the same.
    std::string Difference() const {
        const auto* a = static_cast<const Uint32*>(theirs->pixels);
        const auto* b = static_cast<const Uint32*>(ours->pixels);
        for (int i = 0; i < w * h; ++i)
            if (a[i] != b[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): SDL %08x, ours %08x", i % w, i / w, a[i], b[i]);
                return text;
            }
        return "";
    }
};

// Clear, opaque and see-through pixels alike, in runs as in drawn art and alone; with `ramps`
// some runs are grey ramps across the picture instead of noise (a bilinear weight rounded
// otherwise shows on a ramp as on noise).
inline SDL_Surface* RandomPicture(Uint32 format, int w, int h, unsigned seed, bool ramps = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    std::mt19937 rng(seed);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < w * h; ++i) {
        const Uint32 v = rng();
        const int kind = (i / 7 + static_cast<int>(v >> 30)) % 4;
        const Uint32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : (v >> 8) & 255;
        const Uint32 ramp = static_cast<Uint32>((i % w) * 255 / std::max(1, w - 1)) * 0x010101u;
        p[i] = (ramps && kind == 3 ? ramp : v & 0x00FFFFFFu) | alpha << 24;
    }
    return s;
}
