/*
 * Loads UI pictures by name and turns them into SDL textures on demand. Get reads and measures a
 * picture once and keeps what later textures need: the file bytes of an SVG, the decoded surface
 * of a bitmap. Texture builds on Get and caches one texture per name and scale for the current
 * renderer. Failures stay in both caches, so they are not retried until the cache in question is
 * emptied.
 */
#include "platform/UISprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace {
struct Entry {
    UISprites::Info info;
    bool svg = false;
    std::vector<unsigned char> bytes;  // SVGs are rasterised again per scale
    SDL_Surface* surface = nullptr;    // bitmaps, at native size
};
struct State {
    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, SDL_Texture*> textures;  // name@scale
    SDL_Renderer* renderer = nullptr;
};
State& S() {
    static State s;
    return s;
}

// A width of 0 asks for the native size. The stream reads straight from e.bytes without copying,
// so the bytes must stay put until decoding is done; the loaders leave the stream open, hence the
// close here.
SDL_Surface* Load(Entry& e, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = e.svg && width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return s;
}

float RasterScale(float pixelScale) {
    // Rounds up to the next half, so 1.2 becomes ceil(2.4) / 2 = 1.5. The limits 0.5 and 4 bound
    // how many sizes of one SVG can be cached.
    return Mathf::Clamp(std::ceil(pixelScale * 2.0f) / 2.0f, 0.5f, 4.0f);
}
}  // namespace

namespace UISprites {
const Info& Get(const std::string& name) {
    auto& s = S();
    if (auto it = s.entries.find(name); it != s.entries.end()) return it->second.info;
    static bool imgReady = (IMG_Init(IMG_INIT_PNG), true);
    (void)imgReady;
    // The entry exists before the file is read, so a failed load is found next time as not ok.
    // References into an unordered_map survive rehashing, so the returned Info stays valid until
    // Forget.
    Entry& e = s.entries[name];
    auto bytes = Resources::ReadBytes(name);  // logs a missing file itself
    if (!bytes) return e.info;
    e.bytes = std::move(*bytes);
    if (SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()))) {
        e.svg = IMG_isSVG(rw) != 0;
        SDL_RWclose(rw);
    }
    SDL_Surface* surface = Load(e, 0, 0);
    if (!surface) {
        Log::Error("UI: sprite '" + name + "' is not a picture SDL_image reads: " + IMG_GetError());
        return e.info;
    }
    e.info = {true, surface->w, surface->h};
    if (e.svg) {
        SDL_FreeSurface(surface);
        e.bytes.shrink_to_fit();
    } else {
        // A bitmap keeps its decoded surface and no longer needs the file bytes; an SVG does the
        // opposite.
        e.surface = surface;
        e.bytes.clear();
        e.bytes.shrink_to_fit();
    }
    return e.info;
}

SDL_Texture* Texture(SDL_Renderer* renderer, const std::string& name, float pixelScale) {
    auto& s = S();
    if (renderer != s.renderer) {
        // Textures of another renderer cannot be used here (that renderer may be gone).
        s.textures.clear();
        s.renderer = renderer;
    }
    const Info& info = Get(name);
    if (!info.ok || !renderer) return nullptr;
    Entry& e = s.entries[name];
    const float scale = e.svg ? RasterScale(pixelScale) : 1.0f;
    // Scale is a multiple of a half, so doubling it gives a whole number: 1.5 becomes "@3".
    // Bitmaps use scale 1 and share "@2".
    std::string key = name + "@" + std::to_string(static_cast<int>(scale * 2));
    if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (e.svg) {
        // A tiny picture at a small scale could round to 0 pixels, so each side is kept at 1 or
        // more.
        const int w = std::max(1, static_cast<int>(std::lround(info.width * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(info.height * scale)));
        if (SDL_Surface* surf = Load(e, w, h)) {
            tex = SDL_CreateTextureFromSurface(renderer, surf);
            SDL_FreeSurface(surf);
        }
    } else if (e.surface) {
        tex = SDL_CreateTextureFromSurface(renderer, e.surface);
    }
    if (!tex) {
        Log::Error("UI: sprite '" + name + "' could not become a texture: " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    s.textures[key] = tex;  // a failure is remembered too, so it is reported once
    return tex;
}

// Needs the renderer still alive, since SDL frees a texture through it. Sizes and decoded pictures
// stay cached, so textures can be rebuilt for another renderer.
void ReleaseTextures() {
    auto& s = S();
    for (auto& [key, tex] : s.textures)
        if (tex) SDL_DestroyTexture(tex);
    s.textures.clear();
    s.renderer = nullptr;
}

void Forget() {
    ReleaseTextures();
    for (auto& [name, e] : S().entries)
        if (e.surface) SDL_FreeSurface(e.surface);
    // Ends the life of each Info reference that Get has returned.
    S().entries.clear();
}
}  // namespace UISprites
