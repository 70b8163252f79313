#include "platform/render/SoftRotate.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/render/SoftBlit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Larger copies stay with SDL: the turn's fixed-point steps stay far from overflowing, and the
// scratch memory small.
constexpr int kMaxSide = 2048;
// A scaled part up to this many pixels is kept in one scratch surface between copies.
constexpr int kKeptScratch = 512 * 512;

// ARGB8888 texels the turn reads.
struct Picture {
    const uint8_t* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    uint32_t At(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, sizeof v);
        return v;
    }
};

// How a picture `w` x `h` is turned about `center` (relative to its corner): the box the turned
// picture fills, relative to the same corner, and its steps through the picture per pixel.
// SDL's arithmetic: the box from the turned centres of the corner pixels, in doubles; the steps
// in 16.16 fixed point; multiples of 90 degrees by moving pixels.
struct Turn {
    SDL_Rect box{};
    int quarter = -1;  // 0-3: turned by a multiple of 90 degrees; -1 otherwise
    int icos = 0, isin = 0;
    SDL_FPoint center{};
    bool smooth = false, flipX = false, flipY = false;
};

int QuarterOf(double angle) {
    const int q = static_cast<int>(angle / 90);
    if (q != angle / 90) return -1;
    return ((q % 4) + 4) % 4;
}

Turn TurnOf(int w, int h, double angle, SDL_FPoint center, bool smooth, int flip) {
    Turn t;
    t.center = center;
    t.smooth = smooth;
    t.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    t.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    const double rad = angle * (M_PI / 180.0);
    const double sine = std::sin(rad), cosine = std::cos(rad);
    double xs[4], ys[4];
    const double cornersX[4] = {0.5, w - 0.5, 0.5, w - 0.5}, cornersY[4] = {0.5, 0.5, h - 0.5, h - 0.5};
    for (int i = 0; i < 4; ++i) {
        const double sx = cornersX[i] - center.x, sy = cornersY[i] - center.y;
        xs[i] = cosine * sx - sine * sy;
        ys[i] = sine * sx + cosine * sy;
        xs[i] += center.x;
        ys[i] += center.y;
    }
    const int minX = static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxX = static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int minY = static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxY = static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    t.box = {minX, minY, maxX - minX, maxY - minY};
    // The turn runs clockwise on screen: the sine's sign is reversed.
    double s = -sine, c = cosine;
    t.quarter = QuarterOf(angle);
    if (t.quarter >= 0) {
        // The corners' doubles may be a rounding off a whole size here: the size is exact.
        if (t.quarter & 1) {
            t.box.w = h;
            t.box.h = w;
            c = 0;
            s = t.quarter == 1 ? -1 : 1;
        } else {
            t.box.w = w;
            t.box.h = h;
            c = t.quarter == 0 ? 1 : -1;
            s = 0;
        }
    }
    t.isin = static_cast<int>(s * 65536.0);
    t.icos = static_cast<int>(c * 65536.0);
    return t;
}

// SDL weighs two texels' channels a and b by f (16 bits) as ((b - a) * f >> 16) + a: the
// difference scaled and floored.
inline int Mix(int a, int b, int f) { return (((b - a) * f) >> 16) + a; }

// A point between four texels, weighted across by `ex` and down by `ey`: across first, then down.
inline uint32_t Bilinear(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int top = Mix((c00 >> shift) & 255, (c01 >> shift) & 255, ex);
        const int bottom = Mix((c10 >> shift) & 255, (c11 >> shift) & 255, ex);
        out |= static_cast<uint32_t>(Mix(top, bottom, ey) & 255) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Mix for 16-bit lanes: with f read as a signed lane (f - 65536 from 32768 up) the high half of
// the product is the floor less (b - a) where f was that large; added back, the same numbers.
inline __m128i Mix(__m128i a, __m128i b, __m128i f) {
    const __m128i d = _mm_sub_epi16(b, a);
    return _mm_add_epi16(_mm_add_epi16(a, _mm_mulhi_epi16(d, f)), _mm_and_si128(d, _mm_srai_epi16(f, 15)));
}

// The texel pairs (a texel and the one right of it) at `a` and `b`, channels in 16-bit lanes:
// `left` the pairs' first texels, `right` their second.
inline void Pairs(const uint8_t* a, const uint8_t* b, __m128i& left, __m128i& right) {
    const __m128i pairs = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    const __m128i sorted = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0)), zero = _mm_setzero_si128();
    left = _mm_unpacklo_epi8(sorted, zero);
    right = _mm_unpackhi_epi8(sorted, zero);
}

// Two points from the texel pairs at `a` and `b` and the pairs a row below; `fx` and `fy`
// hold each point's weights in its four channels' lanes.
inline __m128i TwoPoints(const uint8_t* a, const uint8_t* b, int pitch, __m128i fx, __m128i fy, bool flipX, bool flipY) {
    __m128i c00, c01, c10, c11;
    Pairs(a, b, c00, c01);
    Pairs(a + pitch, b + pitch, c10, c11);
    // Mirrored, the same texels are read and trade places.
    if (flipX) {
        std::swap(c00, c01);
        std::swap(c10, c11);
    }
    if (flipY) {
        std::swap(c00, c10);
        std::swap(c01, c11);
    }
    return Mix(Mix(c00, c01, fx), Mix(c10, c11, fx), fy);
}

// Points `i` to `i + 3` of a row: `x` and `y` their positions in the picture in 16.16.
inline __m128i FourPoints(const Picture& p, __m128i x, __m128i y, bool flipX, bool flipY) {
    const __m128i lastX = _mm_set1_epi32(p.w - 1), lastY = _mm_set1_epi32(p.h - 1), none = _mm_set1_epi32(-1);
    __m128i dx = _mm_srai_epi32(x, 16), dy = _mm_srai_epi32(y, 16);
    if (flipX) dx = _mm_sub_epi32(lastX, dx);
    if (flipY) dy = _mm_sub_epi32(lastY, dy);
    // The four texels around a point lie inside the picture, else nothing is drawn there.
    const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(dx, none), _mm_cmpgt_epi32(dy, none)),
                                         _mm_and_si128(_mm_cmplt_epi32(dx, lastX), _mm_cmplt_epi32(dy, lastY)));
    if (_mm_movemask_epi8(inside) == 0) return _mm_setzero_si128();
    // Byte offsets; points outside read the first texels (and are cleared after).
    alignas(16) int32_t at[4], ys[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), dy);
    for (int k = 0; k < 4; ++k) ys[k] *= p.pitch;
    _mm_store_si128(reinterpret_cast<__m128i*>(at),
                    _mm_and_si128(_mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(ys)), _mm_slli_epi32(dx, 2)),
                                  inside));
    // Each point's weights in its four channels' 16-bit lanes.
    const __m128i low = _mm_set1_epi32(0xffff);
    const __m128i ex = _mm_and_si128(x, low), ey = _mm_and_si128(y, low);
    const __m128i wx = _mm_or_si128(ex, _mm_slli_epi32(ex, 16)), wy = _mm_or_si128(ey, _mm_slli_epi32(ey, 16));
    const __m128i first = TwoPoints(p.pixels + at[0], p.pixels + at[1], p.pitch, _mm_shuffle_epi32(wx, _MM_SHUFFLE(1, 1, 0, 0)),
                                    _mm_shuffle_epi32(wy, _MM_SHUFFLE(1, 1, 0, 0)), flipX, flipY);
    const __m128i second = TwoPoints(p.pixels + at[2], p.pixels + at[3], p.pitch, _mm_shuffle_epi32(wx, _MM_SHUFFLE(3, 3, 2, 2)),
                                     _mm_shuffle_epi32(wy, _MM_SHUFFLE(3, 3, 2, 2)), flipX, flipY);
    return _mm_and_si128(_mm_packus_epi16(first, second), inside);
}
#endif

// Pixels [x0, x0 + n) of row `y` of the turned picture's box into `out`; clear where the turn
// reads no texel.
void TurnRow(const Picture& p, const Turn& t, int y, int x0, int n, uint32_t* out) {
    if (t.quarter >= 0) {
        // Whole texels moved: the box is the picture, turned (w and h swapped for odd quarters).
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            int sx = 0, sy = 0;
            switch (t.quarter) {
                case 0: sx = t.flipX ? p.w - 1 - x : x, sy = t.flipY ? p.h - 1 - y : y; break;
                case 1: sx = t.flipX ? p.w - 1 - y : y, sy = t.flipY ? x : p.h - 1 - x; break;
                case 2: sx = t.flipX ? x : p.w - 1 - x, sy = t.flipY ? y : p.h - 1 - y; break;
                default: sx = t.flipX ? y : p.w - 1 - y, sy = t.flipY ? p.h - 1 - x : x; break;
            }
            out[i] = p.At(sx, sy);
        }
        return;
    }
    // Each box pixel's centre taken back into the picture, less half a texel, in 16.16.
    const int half = 1 << 15;
    const int cx = static_cast<int>(t.center.x * 65536.0), cy = static_cast<int>(t.center.y * 65536.0);
    const double fromX = t.box.x + 0.5 - t.center.x, fromY = t.box.y + y + 0.5 - t.center.y;
    int sdx = static_cast<int>((t.icos * fromX - t.isin * fromY) + cx - half);
    int sdy = static_cast<int>((t.isin * fromX + t.icos * fromY) + cy - half);
    sdx += x0 * t.icos;
    sdy += x0 * t.isin;
    const int lastX = p.w - 1, lastY = p.h - 1;
    if (t.smooth) {
        int i = 0;
#if defined(__SSE2__)
        const __m128i stepX = _mm_setr_epi32(0, t.icos, 2 * t.icos, 3 * t.icos);
        const __m128i stepY = _mm_setr_epi32(0, t.isin, 2 * t.isin, 3 * t.isin);
        for (; i + 4 <= n; i += 4, sdx += 4 * t.icos, sdy += 4 * t.isin) {
            const __m128i four = FourPoints(p, _mm_add_epi32(_mm_set1_epi32(sdx), stepX),
                                            _mm_add_epi32(_mm_set1_epi32(sdy), stepY), t.flipX, t.flipY);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
        }
#endif
        for (; i < n; ++i, sdx += t.icos, sdy += t.isin) {
            int dx = sdx >> 16, dy = sdy >> 16;
            if (t.flipX) dx = lastX - dx;
            if (t.flipY) dy = lastY - dy;
            // The four texels around the point lie inside the picture, else nothing is drawn.
            if (dx < 0 || dy < 0 || dx >= lastX || dy >= lastY) {
                out[i] = 0;
                continue;
            }
            uint32_t c00 = p.At(dx, dy), c01 = p.At(dx + 1, dy), c10 = p.At(dx, dy + 1), c11 = p.At(dx + 1, dy + 1);
            if (t.flipX) {
                std::swap(c00, c01);
                std::swap(c10, c11);
            }
            if (t.flipY) {
                std::swap(c00, c10);
                std::swap(c01, c11);
            }
            out[i] = Bilinear(c00, c01, c10, c11, sdx & 0xffff, sdy & 0xffff);
        }
        return;
    }
    for (int i = 0; i < n; ++i, sdx += t.icos, sdy += t.isin) {
        int dx = sdx >> 16, dy = sdy >> 16;
        if (static_cast<unsigned>(dx) >= static_cast<unsigned>(p.w) || static_cast<unsigned>(dy) >= static_cast<unsigned>(p.h)) {
            out[i] = 0;
            continue;
        }
        if (t.flipX) dx = lastX - dx;
        if (t.flipY) dy = lastY - dy;
        out[i] = p.At(dx, dy);
    }
}

SDL_Surface* View(const Picture& p) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.pixels), p.w, p.h, 32, p.pitch,
                                              SDL_PIXELFORMAT_ARGB8888);
}

// The picture the turn reads: `src` of the texture at the destination's size. SDL crops or
// scales it into a fresh surface; unscaled, the texels are the texture's own, and scaled they are
// SDL's stretcher's, here into a kept surface. False when SDL's stretcher refuses.
bool SourceOf(const Picture& texture, const SDL_Rect& src, int w, int h, bool smooth, Picture& out,
              SDL_Surface*& temporary) {
    temporary = nullptr;
    if (src.w == w && src.h == h) {
        out = texture;
        out.pixels += static_cast<size_t>(src.y) * texture.pitch + static_cast<size_t>(src.x) * 4;
        out.w = w;
        out.h = h;
        return true;
    }
    static SDL_Surface* kept = nullptr;
    SDL_Surface* into = nullptr;
    if (w * h > kKeptScratch) {
        into = temporary = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    } else {
        if (kept && (kept->w < w || kept->h < h)) {
            SDL_FreeSurface(kept);
            kept = nullptr;
        }
        if (!kept) kept = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 128), std::max(h, 128), 32, SDL_PIXELFORMAT_ARGB8888);
        into = kept;
    }
    SDL_Surface* from = View(texture);
    const SDL_Rect to{0, 0, w, h};
    const bool ok = into && from &&
                    (smooth ? SDL_SoftStretchLinear(from, &src, into, &to) : SDL_SoftStretch(from, &src, into, &to)) == 0;
    if (from) SDL_FreeSurface(from);
    if (!ok) return false;
    out = {static_cast<const uint8_t*>(into->pixels), into->pitch, w, h};
    return true;
}

// The copy onto `screen` within `clip`: `src` of `texture` into `final` (whole pixels, the
// viewport added) turned about `center`. False, drawing nothing, when SDL must.
bool Draw(const Picture& texture, const SDL_Rect& src, const SDL_Rect& final, SDL_FPoint center, double angle,
          int flip, bool smooth, const uint8_t mods[4], SDL_Surface* screen, const SDL_Rect& clip) {
    const Turn t = TurnOf(final.w, final.h, angle, center, smooth, flip);
    const SDL_Rect box{final.x + t.box.x, final.y + t.box.y, t.box.w, t.box.h};
    SDL_Rect part;
    if (!SDL_IntersectRect(&box, &clip, &part)) return true;
    Picture p;
    SDL_Surface* temporary = nullptr;
    if (!SourceOf(texture, src, final.w, final.h, smooth, p, temporary)) return false;
    // Turned a band of rows at a time (the band stays in the first-level cache), then blended.
    static std::vector<uint32_t> band;
    const int rows = std::max(1, 4096 / part.w);
    band.resize(static_cast<size_t>(part.w) * std::min(rows, part.h));
    bool ok = true;
    for (int y = 0; y < part.h && ok; y += rows) {
        const int n = std::min(rows, part.h - y);
        for (int k = 0; k < n; ++k)
            TurnRow(p, t, part.y - box.y + y + k, part.x - box.x, part.w, band.data() + static_cast<size_t>(k) * part.w);
        auto* to = static_cast<uint8_t*>(screen->pixels) + static_cast<size_t>(part.y + y) * screen->pitch +
                   static_cast<size_t>(part.x) * 4;
        ok = SoftBlit::BlendArgb(band.data(), part.w * 4, to, screen->pitch, part.w, n, mods[0], mods[1], mods[2], mods[3]);
    }
    if (temporary) SDL_FreeSurface(temporary);
    return ok;
}

// The kinds of turn, each checked against SDL on its own: by quarters or not, smooth or not.
int KindOf(double angle, bool smooth) { return (QuarterOf(angle) >= 0 ? 2 : 0) + (smooth ? 1 : 0); }

// Whether turns of this kind are SDL's to the bit: random pictures (every alpha among them)
// turned, mirrored, cropped and scaled by a software renderer of SDL's and here, over random
// screens, some reaching past the screen's edges.
bool MatchesSdl(int kind) {
    const bool quarters = kind >= 2, smooth = (kind & 1) != 0;
    struct Case {
        double angle;
        int flip;
        SDL_Rect src;
        SDL_FRect dst;
    };
    // Pictures 23x17, screens 64x48.
    const double a0 = quarters ? 90 : 13.7, a1 = quarters ? 0 : -41.3, a2 = quarters ? 270 : 179.2,
                 a3 = quarters ? 180 : 0.5;
    const Case cases[] = {
        {a0, SDL_FLIP_NONE, {0, 0, 23, 17}, {20.4f, 15.8f, 23, 17}},
        {a1, SDL_FLIP_HORIZONTAL, {0, 0, 23, 17}, {-5.5f, 30.2f, 17.9f, 12.3f}},
        {a2, SDL_FLIP_VERTICAL, {3, 2, 15, 11}, {50.1f, 3, 15, 11}},
        {a3, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, {4, 0, 19, 17}, {10, -6.7f, 31.6f, 25.1f}},
        {a0, SDL_FLIP_VERTICAL, {0, 0, 23, 17}, {30, 20, 40.2f, 29.9f}},
    };
    constexpr int w = 64, h = 48, tw = 23, th = 17;
    std::mt19937 rng(20261226);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
    SDL_Texture* tex = sdl ? SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th) : nullptr;
    void* texels = nullptr;
    int pitch = 0;
    bool same = ours && tex && theirs->pitch == w * 4 && ours->pitch == w * 4 &&
                SDL_LockTexture(tex, nullptr, &texels, &pitch) == 0;
    if (same) {
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) {
                const uint32_t v = rng();
                const uint32_t alpha = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 255 : v >> 24;
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch)[x] = (v & 0x00FFFFFFu) | alpha << 24;
            }
        SDL_UnlockTexture(tex);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    const Picture texture{static_cast<const uint8_t*>(texels), pitch, tw, th};
    const uint8_t plain[4] = {255, 255, 255, 255};
    for (const Case& c : cases) {
        if (!same) break;
        for (int i = 0; i < w * h; ++i) static_cast<uint32_t*>(theirs->pixels)[i] = rng();
        std::memcpy(ours->pixels, theirs->pixels, static_cast<size_t>(w) * h * 4);
        same = SDL_RenderCopyExF(sdl, tex, &c.src, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip)) == 0 &&
               SDL_RenderFlush(sdl) == 0;
        const SDL_Rect final{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                             static_cast<int>(c.dst.h)};
        const SDL_Rect clip{0, 0, w, h};
        same = same && Draw(texture, c.src, final, {c.dst.w / 2.0f, c.dst.h / 2.0f}, c.angle, c.flip, smooth, plain,
                            ours, clip);
        same = same && std::memcmp(ours->pixels, theirs->pixels, static_cast<size_t>(w) * h * 4) == 0;
    }
    if (tex) SDL_DestroyTexture(tex);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (theirs) SDL_FreeSurface(theirs);
    if (ours) SDL_FreeSurface(ours);
    return same;
}

bool Matches(int kind) {
    static int known[4] = {};  // 0 not yet tried, 1 same as SDL, -1 differs
    if (known[kind] == 0) known[kind] = MatchesSdl(kind) ? 1 : -1;
    return known[kind] == 1;
}
}  // namespace

namespace SoftRotate {
bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
          int flip, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend) {
    // Unblended copies of pictures with alpha go through masks at SDL; upright ones are SDL_RenderCopyF's.
    if (blend != SDL_BLENDMODE_BLEND || !(std::fabs(angle) < 1e6)) return false;
    if (flip == SDL_FLIP_NONE && static_cast<int>(angle / 360) == angle / 360) return false;
    SDL_Surface* screen = nullptr;
    SDL_Rect viewport, clip;
    if (!texture || !SoftBlit::ScreenOf(renderer, screen, viewport, clip)) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureScaleMode(texture, &scale) != 0)
        return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x > tw - src.w || src.y > th - src.h ||
        src.w > kMaxSide || src.h > kMaxSide)
        return false;
    if (!SoftBlit::Placeable(dst)) return false;
    // SDL's renderer truncates the destination to whole pixels and turns about the middle of the
    // destination as given.
    const SDL_Rect final{static_cast<int>(dst.x) + viewport.x, static_cast<int>(dst.y) + viewport.y,
                         static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (final.w <= 0 || final.h <= 0 || final.w > kMaxSide || final.h > kMaxSide) return false;
    const bool smooth = scale != SDL_ScaleModeNearest;
    if (!Matches(KindOf(angle, smooth)) || !SoftBlit::BlendArgb(nullptr, 0, nullptr, 0, 0, 0, r, g, b, a)) return false;

    SDL_RenderFlush(renderer);  // what SDL has queued lands first
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const uint8_t mods[4] = {r, g, b, a};
    const bool drawn = Draw({static_cast<const uint8_t*>(pixels), pitch, tw, th}, src, final,
                            {dst.w / 2.0f, dst.h / 2.0f}, angle, flip, smooth, mods, screen, clip);
    SDL_UnlockTexture(texture);
    return drawn;
}
}  // namespace SoftRotate
