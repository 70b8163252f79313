#include "platform/render/SoftBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

// The wide vectors below never cross a call that is not inlined: their ABI does not matter.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {
// The kinds of copy made here, each after the SDL blitter it stands for (screen: RGB888).
enum Kind : uint8_t {
    kRows,        // RGB888 unblended: rows copied as they are
    kMask,        // ARGB8888 unblended, or RGB888 blended: the colour bytes, the fourth cleared
    kPixelAlpha,  // ARGB8888 blended: each pixel over the screen by its alpha (>> 8 per term)
    kModulate,    // blended with colour or alpha mods: products / 255, then over the screen
    kFill,        // a blended fill of one colour
    kKinds,
    kNone = kKinds,
};
}  // namespace

// The row kernels, four pixels a vector everywhere (SSE2 on x86-64, NEON on ARM64) and, on
// x86-64, eight with AVX2 too, taken when the CPU has it: the blends are a good part of a
// drawn frame.
#define SOFTBLIT_LANES 4
namespace {
namespace Lanes4 {
#include "platform/render/SoftBlitRows.inl"
}  // namespace Lanes4
}  // namespace
#undef SOFTBLIT_LANES

#if defined(__x86_64__)
#define SOFTBLIT_WIDE 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define SOFTBLIT_LANES 8
namespace {
namespace Lanes8 {
#include "platform/render/SoftBlitRows.inl"
}  // namespace Lanes8
}  // namespace
#undef SOFTBLIT_LANES
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

namespace {
bool gWide = SoftBlit::CanDrawWide();

void Rows(Kind k, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, Uint32 format, uint8_t r,
          uint8_t g, uint8_t b, uint8_t a) {
#if SOFTBLIT_WIDE
    if (gWide) return Lanes8::Rows(k, src, srcPitch, dst, dstPitch, w, h, format, r, g, b, a);
#endif
    Lanes4::Rows(k, src, srcPitch, dst, dstPitch, w, h, format, r, g, b, a);
}

void FillRows(uint8_t* dst, int pitch, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
#if SOFTBLIT_WIDE
    if (gWide) return Lanes8::FillRows(dst, pitch, w, h, r, g, b, a);
#endif
    Lanes4::FillRows(dst, pitch, w, h, r, g, b, a);
}

void InkRows(const SoftBlit::Ink& ink, const uint8_t* from, int srcPitch, int sx, int sy, uint8_t* dst, int dstPitch,
             int w, int h, Uint32 format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
#if SOFTBLIT_WIDE
    if (gWide) return Lanes8::InkRows(ink, from, srcPitch, sx, sy, dst, dstPitch, w, h, format, r, g, b, a);
#endif
    Lanes4::InkRows(ink, from, srcPitch, sx, sy, dst, dstPitch, w, h, format, r, g, b, a);
}

// Runs shorter than these are not worth a run of their own: short opaque stretches and short
// clear gaps are blended with the partly see-through pixels around them.
constexpr int kShortOpaque = 8;
constexpr int kShortGap = 8;

// Blended runs are widened to whole vectors (of the widest kernel, so of every one) where the
// row has room between its other runs: the last pixels of a row otherwise go through a local
// vector (blending is per pixel, so the clear or opaque pixels taken in come out as they
// would alone).
constexpr int kWidestLanes = 8;
void WidenToVectors(SoftBlit::Ink::Run* runs, int n, int w) {
    for (int i = 0; i < n; ++i) {
        SoftBlit::Ink::Run& r = runs[i];
        const int len = r.x1 - r.x0, want = (len + kWidestLanes - 1) / kWidestLanes * kWidestLanes;
        if (r.opaque || want == len) continue;
        const int right = i + 1 < n ? runs[i + 1].x0 : w, left = i > 0 ? runs[i - 1].x1 : 0;
        if (r.x0 + want <= right) r.x1 = r.x0 + want;
        else if (r.x1 - want >= left) r.x0 = r.x1 - want;
    }
}

void InkOfRow(const uint32_t* p, int w, std::vector<SoftBlit::Ink::Run>& out) {
    const size_t first = out.size();
    auto alphaClass = [&](int x) { return (p[x] >> 24) == 0 ? 0 : (p[x] >> 24) == 255 ? 1 : 2; };
    bool open = false;  // the last run in `out` may still grow (a blended one)
    for (int x = 0; x < w;) {
        const int c = alphaClass(x);
        int end = x + 1;
        while (end < w && alphaClass(end) == c) ++end;
        const int len = end - x;
        if (c == 0 && (len >= kShortGap || end == w || !open)) {
            open = false;
        } else if (c == 1 && len >= kShortOpaque) {
            out.push_back({x, end, true});
            open = false;
        } else if (open) {
            out.back().x1 = end;
        } else {
            out.push_back({x, end, false});
            open = true;
        }
        x = end;
    }
    WidenToVectors(out.data() + first, static_cast<int>(out.size() - first), w);
}

// Whether blended fills are SDL's to the bit: rectangles filled by a software renderer of
// SDL's and here, over random pixels.
bool FillMatchesSdl() {
    constexpr int w = 67, h = 8;
    const uint8_t colours[][4] = {{255, 128, 7, 184}, {3, 250, 99, 1}, {40, 90, 140, 255}, {200, 100, 50, 0}};
    std::mt19937 rng(20261226);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
    bool same = sdl && theirs->pitch == w * 4;
    std::vector<uint32_t> ours(static_cast<size_t>(w) * h);
    for (const auto& c : colours) {
        if (!same) break;
        auto* d = static_cast<uint32_t*>(theirs->pixels);
        for (int i = 0; i < w * h; ++i) d[i] = ours[i] = rng();
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c[0], c[1], c[2], c[3]);
        same = SDL_RenderFillRect(sdl, nullptr) == 0 && SDL_RenderFlush(sdl) == 0;
        FillRows(reinterpret_cast<uint8_t*>(ours.data()), w * 4, w, h, c[0], c[1], c[2], c[3]);
        same = same && std::memcmp(ours.data(), theirs->pixels, ours.size() * 4) == 0;
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (theirs) SDL_FreeSurface(theirs);
    return same;
}

Kind KindOf(Uint32 format, int blend, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const bool plain = (r & g & b & a) == 255;
    const bool argb = format == SDL_PIXELFORMAT_ARGB8888;
    if (!argb && format != SDL_PIXELFORMAT_RGB888) return kNone;
    if (blend == SDL_BLENDMODE_NONE) {
        if (!plain) return kNone;  // modded unblended copies are rare: SDL's
        return argb ? kMask : kRows;
    }
    if (blend != SDL_BLENDMODE_BLEND) return kNone;
    // An opaque picture faded alone goes through another of SDL's blitters (rare: SDL's).
    if (!argb && (r & g & b) == 255 && a != 255) return kNone;
    if (!plain) return kModulate;
    return argb ? kPixelAlpha : kMask;
}

// Whether this kind's copies are SDL's to the bit: random pixels (every alpha among them)
// copied by SDL_BlitSurface and here. An odd width takes in the last pixels of a row.
bool MatchesSdl(Kind k) {
    struct Case {
        Uint32 format;
        int blend;
        uint8_t r, g, b, a;
    };
    std::vector<Case> cases;
    switch (k) {
        case kRows: cases = {{SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, 255, 255, 255, 255}}; break;
        case kMask:
            cases = {{SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, 255, 255, 255, 255},
                     {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, 255, 255, 255, 255}};
            break;
        case kPixelAlpha: cases = {{SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 255, 255, 255, 255}}; break;
        case kModulate:
            cases = {{SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 200, 97, 31, 255},
                     {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 255, 255, 255, 140},
                     {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 17, 255, 254, 3},
                     {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, 128, 255, 9, 200}};
            break;
        default: return false;
    }
    constexpr int w = 67, h = 8;  // 536 pixels: every alpha twice
    std::mt19937 rng(20261225);
    bool same = true;
    for (const Case& c : cases) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.format);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        std::vector<uint32_t> ours(static_cast<size_t>(w) * h);
        if (!src || !theirs || src->pitch != w * 4 || theirs->pitch != w * 4) same = false;
        if (same) {
            auto* s = static_cast<uint32_t*>(src->pixels);
            auto* d = static_cast<uint32_t*>(theirs->pixels);
            for (int i = 0; i < w * h; ++i) {
                s[i] = (rng() & 0x00FFFFFFu) | static_cast<uint32_t>(i % 256) << 24;
                d[i] = ours[i] = rng();
            }
            SDL_SetSurfaceBlendMode(src, static_cast<SDL_BlendMode>(c.blend));
            SDL_SetSurfaceColorMod(src, c.r, c.g, c.b);
            SDL_SetSurfaceAlphaMod(src, c.a);
            same = SDL_BlitSurface(src, nullptr, theirs, nullptr) == 0;
            Rows(k, static_cast<const uint8_t*>(src->pixels), src->pitch, reinterpret_cast<uint8_t*>(ours.data()), w * 4,
                 w, h, c.format, c.r, c.g, c.b, c.a);
            same = same && std::memcmp(ours.data(), theirs->pixels, ours.size() * 4) == 0;
        }
        if (src) SDL_FreeSurface(src);
        if (theirs) SDL_FreeSurface(theirs);
        if (!same) break;
    }
    return same;
}

bool Matches(Kind k) {
    static int knownAt[2][kKinds] = {};  // per width: 0 not yet tried, 1 same as SDL, -1 differs
    int* known = knownAt[gWide ? 1 : 0];
    if (known[k] == 0) known[k] = (k == kFill ? FillMatchesSdl() : MatchesSdl(k)) ? 1 : -1;
    return known[k] == 1;
}

// The pictures headless software renderers draw into. Nothing else about a renderer is kept:
// a renderer destroyed without being forgotten leaves no stale window or flag behind.
struct Screen {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;
};
std::vector<Screen>& Screens() {
    static std::vector<Screen> screens;
    return screens;
}

SDL_Surface* HeadlessScreen(SDL_Renderer* renderer) {
    for (const Screen& s : Screens())
        if (s.renderer == renderer) return s.surface;
    return nullptr;
}

bool Software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Where a software renderer's drawing lands now: the screen's pixels, its viewport, and where
// it clips (the viewport, narrowed by the clip rectangle, within the screen).
struct Target {
    SDL_Surface* out = nullptr;
    SDL_Rect viewport{};
    SDL_Rect clip{};
};

// False when SDL must draw: not the software renderer, a texture as the target, a scale, a
// hidden window (SDL draws nothing there), or a screen not in 32-bit RGB.
bool TargetOf(SDL_Renderer* renderer, Target& t) {
    if (!Software(renderer) || SDL_GetRenderTarget(renderer)) return false;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return false;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return false;
    t.out = window ? SDL_GetWindowSurface(window) : HeadlessScreen(renderer);
    if (!t.out || t.out->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(t.out)) return false;
    SDL_RenderGetViewport(renderer, &t.viewport);
    t.clip = t.viewport;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer, &c);
        c.x += t.viewport.x;
        c.y += t.viewport.y;
        if (!SDL_IntersectRect(&t.viewport, &c, &t.clip)) t.clip = {0, 0, 0, 0};
    }
    const SDL_Rect whole{0, 0, t.out->w, t.out->h};
    if (!SDL_IntersectRect(&t.clip, &whole, &t.clip)) t.clip = {0, 0, 0, 0};
    return true;
}
}  // namespace

namespace SoftBlit {
bool Placeable(const SDL_FRect& r) {
    auto within = [](float v) { return v > -(1 << 24) && v < (1 << 24); };
    return within(r.x) && within(r.y) && within(r.w) && within(r.h);
}

bool CanDrawWide() {
#if SOFTBLIT_WIDE
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool DrawWide(bool wide) {
    const bool before = gWide;
    gWide = wide && CanDrawWide();
    return before;
}

SDL_Texture* CreateTexture(SDL_Renderer* renderer, SDL_Surface* pixels) {
    if (!renderer || !pixels) return nullptr;
    const Uint32 format = pixels->format->format;
    if (!Software(renderer) || (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888))
        return SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
    if (!t) return nullptr;
    void* to = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &to, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return SDL_CreateTextureFromSurface(renderer, pixels);
    }
    const bool locked = SDL_MUSTLOCK(pixels) && SDL_LockSurface(pixels) == 0;
    const size_t row = static_cast<size_t>(pixels->w) * 4;
    for (int y = 0; y < pixels->h; ++y)
        std::memcpy(static_cast<uint8_t*>(to) + static_cast<size_t>(y) * pitch,
                    static_cast<const uint8_t*>(pixels->pixels) + static_cast<size_t>(y) * pixels->pitch, row);
    if (locked) SDL_UnlockSurface(pixels);
    SDL_UnlockTexture(t);
    // The surface's blend mode and mods, as SDL_CreateTextureFromSurface keeps them.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetSurfaceBlendMode(pixels, &blend);
    SDL_GetSurfaceColorMod(pixels, &r, &g, &b);
    SDL_GetSurfaceAlphaMod(pixels, &a);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    return t;
}

SDL_Texture* Readable(SDL_Renderer* renderer, SDL_Texture* target) {
    if (!target || !Software(renderer)) return target;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(target, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_TARGET ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888))
        return target;
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return target;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    void* to = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(t, nullptr, &to, &pitch) == 0;
    if (ok) {
        ok = SDL_SetRenderTarget(renderer, target) == 0 &&
             SDL_RenderReadPixels(renderer, nullptr, format, to, pitch) == 0;
        SDL_UnlockTexture(t);
    }
    SDL_SetRenderTarget(renderer, previous);
    if (!ok) {
        SDL_DestroyTexture(t);
        return target;
    }
    SDL_BlendMode blend;
    SDL_ScaleMode scale;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(target, &blend);
    SDL_GetTextureScaleMode(target, &scale);
    SDL_GetTextureColorMod(target, &r, &g, &b);
    SDL_GetTextureAlphaMod(target, &a);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, scale);
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    SDL_DestroyTexture(target);
    return t;
}

void SetScreen(SDL_Renderer* renderer, SDL_Surface* screen) {
    Forget(renderer);
    if (renderer && screen) Screens().push_back({renderer, screen});
}

void Forget(SDL_Renderer* renderer) {
    std::erase_if(Screens(), [&](const Screen& s) { return s.renderer == renderer; });
}

Ink InkOf(SDL_Texture* texture) {
    Ink ink;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return ink;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return ink;
    ink.w = w;
    ink.h = h;
    ink.rowStart.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        ink.rowStart.push_back(static_cast<int>(ink.runs.size()));
        InkOfRow(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch), w,
                 ink.runs);
    }
    ink.rowStart.push_back(static_cast<int>(ink.runs.size()));
    SDL_UnlockTexture(texture);
    return ink;
}

bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, uint8_t r,
          uint8_t g, uint8_t b, uint8_t a, int blend, const Ink* ink) {
    Target t;
    if (!texture || !TargetOf(renderer, t)) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING) return false;
    const Kind kind = KindOf(format, blend, r, g, b, a);
    if (kind == kNone || !Matches(kind)) return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x > tw - src.w || src.y > th - src.h) return false;
    if (!Placeable(dst)) return false;
    // SDL's renderer truncates the destination to whole pixels, and copies unscaled only
    // when that is the source's size.
    if (static_cast<int>(dst.w) != src.w || static_cast<int>(dst.h) != src.h) return false;
    const SDL_FRect view{0, 0, static_cast<float>(t.viewport.w), static_cast<float>(t.viewport.h)};
    if (!SDL_HasIntersectionF(&dst, &view)) return true;  // SDL draws nothing either
    const SDL_Rect& clip = t.clip;
    SDL_Surface* out = t.out;
    const SDL_Rect& viewport = t.viewport;

    // SDL_BlitSurface's clipping of a source that lies within its texture: the part of the
    // destination inside the clip, and the source moved by what was cut off on the left and top.
    const SDL_Rect box{static_cast<int>(dst.x) + viewport.x, static_cast<int>(dst.y) + viewport.y, src.w, src.h};
    SDL_Rect part;
    if (!SDL_IntersectRect(&box, &clip, &part)) return true;
    const int sx = src.x + part.x - box.x, sy = src.y + part.y - box.y, w = part.w, h = part.h;
    const int x = part.x, y = part.y;

    SDL_RenderFlush(renderer);  // what SDL has queued lands first
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const auto* from = static_cast<const uint8_t*>(pixels) + static_cast<size_t>(sy) * pitch + static_cast<size_t>(sx) * 4;
    auto* to = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch + static_cast<size_t>(x) * 4;
    if (kind == kPixelAlpha && ink && ink->w == tw && ink->h == th && !ink->Empty())
        InkRows(*ink, from, pitch, sx, sy, to, out->pitch, w, h, format, r, g, b, a);
    else Rows(kind, from, pitch, to, out->pitch, w, h, format, r, g, b, a);
    SDL_UnlockTexture(texture);
    return true;
}

bool Fill(SDL_Renderer* renderer, const SDL_FRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend) {
    Target t;
    if (blend != SDL_BLENDMODE_BLEND || !TargetOf(renderer, t) || !Matches(kFill)) return false;
    if (!Placeable(rect)) return false;
    // As SDL's renderer: whole pixels by truncation, at least one each way, clipped.
    const SDL_Rect box{static_cast<int>(rect.x) + t.viewport.x, static_cast<int>(rect.y) + t.viewport.y,
                       std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect part;
    if (!SDL_IntersectRect(&box, &t.clip, &part)) return true;
    SDL_RenderFlush(renderer);
    auto* to = static_cast<uint8_t*>(t.out->pixels) + static_cast<size_t>(part.y) * t.out->pitch +
               static_cast<size_t>(part.x) * 4;
    FillRows(to, t.out->pitch, part.w, part.h, r, g, b, a);
    return true;
}

bool ScreenOf(SDL_Renderer* renderer, SDL_Surface*& screen, SDL_Rect& viewport, SDL_Rect& clip) {
    Target t;
    if (!TargetOf(renderer, t)) return false;
    screen = t.out;
    viewport = t.viewport;
    clip = t.clip;
    return true;
}

bool BlendArgb(const uint32_t* from, int fromPitch, uint8_t* to, int toPitch, int w, int h, uint8_t r, uint8_t g,
               uint8_t b, uint8_t a) {
    const Kind kind = KindOf(SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, r, g, b, a);
    if (kind == kNone || !Matches(kind)) return false;
    if (w > 0 && h > 0)
        Rows(kind, reinterpret_cast<const uint8_t*>(from), fromPitch, to, toPitch, w, h, SDL_PIXELFORMAT_ARGB8888, r, g,
             b, a);
    return true;
}
}  // namespace SoftBlit
