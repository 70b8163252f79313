#include "platform/render/SoftBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

// The wide vectors below never cross a call that is not inlined: their ABI does not matter.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {
// Four pixels at a time with the compiler's vector types: SSE2 on x86-64, NEON on ARM64; the
// same integer arithmetic, so the same bytes, everywhere.
constexpr int kLanes = 4;
typedef uint32_t Px __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(16)));
typedef uint16_t Wides __attribute__((vector_size(32)));

inline Px Load(const uint32_t* p) {
    Px v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(uint32_t* p, Px v) { std::memcpy(p, &v, sizeof v); }
inline Wides Wide(Px v) { return __builtin_convertvector((Bytes)v, Wides); }
inline Px Narrow(Wides v) { return (Px)__builtin_convertvector(v, Bytes); }
// x * y / 255 rounded down, exactly, for x, y <= 255.
inline Wides Mul255(Wides x, Wides y) {
    const Wides t = x * y + 1;
    return (t + (t >> 8)) >> 8;
}
// Every lane of a comparison's result true.
inline bool All(Px mask) {
    uint64_t w[2];
    std::memcpy(w, &mask, sizeof w);
    return (w[0] & w[1]) == ~0ull;
}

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

struct Mods {
    Wides lanes;         // per pixel: blue, green, red mods, then the alpha mod (a fill: its colour premultiplied)
    Wides inverse;       // a fill: 255 - its alpha
    uint32_t alphaBase;  // or'ed into source pixels: an RGB888 source is opaque
};

inline Px PixelAlpha(Px s, Px d) {
    const Px a = s >> 24, ia = 255 - a;
    const Px m = a | (a << 8) | (a << 16) | 0xFF000000u;  // the fourth byte keeps 255 * alpha >> 8
    const Px im = ia | (ia << 8) | (ia << 16) | (ia << 24);
    const Px blended = Narrow(((Wide(s) * Wide(m)) >> 8) + ((Wide(d) * Wide(im)) >> 8));
    const Px clear = (Px)(a == 0), solid = (Px)(a == 255);
    return (d & clear) | (s & solid) | (blended & ~(clear | solid));
}

inline Px Modulate(Px s, Px d, const Mods& m) {
    const Wides v = Mul255(Wide(s | m.alphaBase), m.lanes);  // modded colour; the fourth lane the alpha
    const Wides a = __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    return Narrow(Mul255(v, a) + Mul255(255 - a, Wide(d))) & 0x00FFFFFFu;
}

// A fill's colour over the screen: the colour is premultiplied by its alpha, the screen by
// what the alpha leaves (SDL's blended fill, products / 255).
inline Px FillOver(Px d, const Mods& m) {
    return Narrow(m.lanes + Mul255(m.inverse, Wide(d))) & 0x00FFFFFFu;
}

// `four(s, d)` along a row of `n` pixels; the last ones through a local four, so that nothing
// past the row is read or written.
template <class FourFn>
inline void InFours(const uint32_t* s, uint32_t* d, int n, FourFn four) {
    int x = 0;
    for (; x + kLanes <= n; x += kLanes) four(s + x, d + x);
    if (x == n) return;
    uint32_t sb[kLanes] = {}, db[kLanes] = {};
    const size_t bytes = static_cast<size_t>(n - x) * 4;
    std::memcpy(sb, s + x, bytes);
    std::memcpy(db, d + x, bytes);
    four(sb, db);
    std::memcpy(d + x, db, bytes);
}

void FillRows(uint8_t* dst, int pitch, int w, int h, const Mods& m) {
    for (int y = 0; y < h; ++y, dst += pitch) {
        auto* d = reinterpret_cast<uint32_t*>(dst);
        InFours(d, d, w, [&](const uint32_t*, uint32_t* d4) { Store(d4, FillOver(Load(d4), m)); });
    }
}

// Four pixels of a row: `s` over `d`.
template <Kind K>
inline void Four(const uint32_t* s, uint32_t* d, const Mods& m) {
    const Px sp = Load(s);
    if constexpr (K == kMask) {
        Store(d, sp & 0x00FFFFFFu);
    } else if constexpr (K == kPixelAlpha) {
        // Most of a picture is clear or opaque: those need no blending, nor the screen's pixels.
        const Px a = sp >> 24;
        if (All((Px)(a == 0))) return;
        if (All((Px)(a == 255))) Store(d, sp);
        else Store(d, PixelAlpha(sp, Load(d)));
    } else if constexpr (K == kModulate) {
        const Px dp = Load(d);
        if (m.alphaBase == 0 && All((Px)((sp >> 24) == 0))) Store(d, dp & 0x00FFFFFFu);
        else Store(d, Modulate(sp, dp, m));
    }
}

template <Kind K>
inline void RowOf(const uint32_t* s, uint32_t* d, int n, const Mods& m) {
    InFours(s, d, n, [&](const uint32_t* s4, uint32_t* d4) { Four<K>(s4, d4, m); });
}

// Rows a few apart are pages apart, where the CPU's own prefetching does not reach: each row
// is asked for, all its width, this many rows ahead of the one drawn.
constexpr int kAhead = 8;

inline void Prefetch(const uint8_t* src, uint8_t* dst, int bytes) {
    for (int i = 0; i < bytes; i += 64) {
        __builtin_prefetch(src + i);
        __builtin_prefetch(dst + i, 1);
    }
}

void Rows(Kind k, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, const Mods& m) {
    const int bytes = w * 4;
    for (int y = 0; y < h && y < kAhead; ++y) Prefetch(src + y * srcPitch, dst + y * dstPitch, bytes);
    for (int y = 0; y < h; ++y, src += srcPitch, dst += dstPitch) {
        const auto* s = reinterpret_cast<const uint32_t*>(src);
        auto* d = reinterpret_cast<uint32_t*>(dst);
        if (y + kAhead < h) Prefetch(src + kAhead * srcPitch, dst + kAhead * dstPitch, bytes);
        switch (k) {
            case kRows: std::memcpy(d, s, static_cast<size_t>(w) * 4); break;
            case kMask: RowOf<kMask>(s, d, w, m); break;
            case kPixelAlpha: RowOf<kPixelAlpha>(s, d, w, m); break;
            case kModulate: RowOf<kModulate>(s, d, w, m); break;
            default: break;
        }
    }
}

// A plain blended copy (kPixelAlpha) run by run: clear pixels are not read, opaque runs are
// their rows, the rest blended as Rows blends them. `from` is the source's pixel (sx, sy).
void InkRows(const SoftBlit::Ink& ink, const uint8_t* from, int srcPitch, int sx, int sy, uint8_t* dst, int dstPitch,
             int w, int h, const Mods& m) {
    const int bytes = w * 4;
    for (int y = 0; y < h && y < kAhead; ++y) Prefetch(from + y * srcPitch, dst + y * dstPitch, bytes);
    for (int y = 0; y < h; ++y, from += srcPitch, dst += dstPitch) {
        if (y + kAhead < h) Prefetch(from + kAhead * srcPitch, dst + kAhead * dstPitch, bytes);
        const int row = sy + y;
        for (int i = ink.rowStart[row]; i < ink.rowStart[row + 1]; ++i) {
            const SoftBlit::Ink::Run& run = ink.runs[i];
            const int x0 = std::max(run.x0, sx), x1 = std::min(run.x1, sx + w);
            if (x1 <= x0) continue;
            const auto* s = reinterpret_cast<const uint32_t*>(from) + (x0 - sx);
            auto* d = reinterpret_cast<uint32_t*>(dst) + (x0 - sx);
            if (run.opaque) std::memcpy(d, s, static_cast<size_t>(x1 - x0) * 4);
            else RowOf<kPixelAlpha>(s, d, x1 - x0, m);
        }
    }
}

// Runs shorter than these are not worth a run of their own: short opaque stretches and short
// clear gaps are blended with the partly see-through pixels around them.
constexpr int kShortOpaque = 8;
constexpr int kShortGap = 8;

// Blended runs are widened to whole fours where the row has room between its other runs:
// the last pixels of a row otherwise go through a local four (blending is per pixel, so the
// clear or opaque pixels taken in come out as they would alone).
void WidenToFours(SoftBlit::Ink::Run* runs, int n, int w) {
    for (int i = 0; i < n; ++i) {
        SoftBlit::Ink::Run& r = runs[i];
        const int len = r.x1 - r.x0, want = (len + kLanes - 1) / kLanes * kLanes;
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
    WidenToFours(out.data() + first, static_cast<int>(out.size() - first), w);
}

Mods MakeMods(Uint32 format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Mods m;
    for (int p = 0; p < kLanes; ++p) {
        m.lanes[4 * p] = b;
        m.lanes[4 * p + 1] = g;
        m.lanes[4 * p + 2] = r;
        m.lanes[4 * p + 3] = a;
    }
    m.alphaBase = format == SDL_PIXELFORMAT_RGB888 ? 0xFF000000u : 0;
    return m;
}

Mods MakeFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto mul = [](int x, int y) { return static_cast<uint16_t>(x * y / 255); };
    Mods m;
    for (int p = 0; p < kLanes; ++p) {
        m.lanes[4 * p] = mul(b, a);
        m.lanes[4 * p + 1] = mul(g, a);
        m.lanes[4 * p + 2] = mul(r, a);
        m.lanes[4 * p + 3] = 0;
        for (int c = 0; c < 4; ++c) m.inverse[4 * p + c] = static_cast<uint16_t>(255 - a);
    }
    m.alphaBase = 0;
    return m;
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
        FillRows(reinterpret_cast<uint8_t*>(ours.data()), w * 4, w, h, MakeFill(c[0], c[1], c[2], c[3]));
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
            const Mods m = MakeMods(c.format, c.r, c.g, c.b, c.a);
            Rows(k, static_cast<const uint8_t*>(src->pixels), src->pitch, reinterpret_cast<uint8_t*>(ours.data()), w * 4,
                 w, h, m);
            same = same && std::memcmp(ours.data(), theirs->pixels, ours.size() * 4) == 0;
        }
        if (src) SDL_FreeSurface(src);
        if (theirs) SDL_FreeSurface(theirs);
        if (!same) break;
    }
    return same;
}

bool Matches(Kind k) {
    static int known[kKinds] = {};  // 0 not yet tried, 1 same as SDL, -1 differs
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

// Within what a float-to-int conversion holds, with room to add a viewport.
bool Sane(float v) { return v > -(1 << 24) && v < (1 << 24); }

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
    if (!Sane(dst.x) || !Sane(dst.y) || !Sane(dst.w) || !Sane(dst.h)) return false;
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
        InkRows(*ink, from, pitch, sx, sy, to, out->pitch, w, h, MakeMods(format, r, g, b, a));
    else Rows(kind, from, pitch, to, out->pitch, w, h, MakeMods(format, r, g, b, a));
    SDL_UnlockTexture(texture);
    return true;
}

bool Fill(SDL_Renderer* renderer, const SDL_FRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend) {
    Target t;
    if (blend != SDL_BLENDMODE_BLEND || !TargetOf(renderer, t) || !Matches(kFill)) return false;
    if (!Sane(rect.x) || !Sane(rect.y) || !Sane(rect.w) || !Sane(rect.h)) return false;
    // As SDL's renderer: whole pixels by truncation, at least one each way, clipped.
    const SDL_Rect box{static_cast<int>(rect.x) + t.viewport.x, static_cast<int>(rect.y) + t.viewport.y,
                       std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect part;
    if (!SDL_IntersectRect(&box, &t.clip, &part)) return true;
    SDL_RenderFlush(renderer);
    auto* to = static_cast<uint8_t*>(t.out->pixels) + static_cast<size_t>(part.y) * t.out->pitch +
               static_cast<size_t>(part.x) * 4;
    FillRows(to, t.out->pitch, part.w, part.h, MakeFill(r, g, b, a));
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
        Rows(kind, reinterpret_cast<const uint8_t*>(from), fromPitch, to, toPitch, w, h,
             MakeMods(SDL_PIXELFORMAT_ARGB8888, r, g, b, a));
    return true;
}
}  // namespace SoftBlit
