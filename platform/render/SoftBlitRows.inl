// The row kernels of SoftBlit.cpp, included there once for each vector width, inside a
// namespace of that width; SOFTBLIT_LANES is the number of pixels a vector holds. The same
// integer arithmetic at every width, so the same bytes.
constexpr int kLanes = SOFTBLIT_LANES;
typedef uint32_t Px __attribute__((vector_size(4 * kLanes)));
typedef uint8_t Bytes __attribute__((vector_size(4 * kLanes)));
typedef uint16_t Wides __attribute__((vector_size(8 * kLanes)));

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
    uint64_t w[kLanes / 2];
    std::memcpy(w, &mask, sizeof w);
    uint64_t all = ~0ull;
    for (uint64_t v : w) all &= v;
    return all == ~0ull;
}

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
#if SOFTBLIT_LANES == 8
    const Wides a = __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 19, 19, 19, 19,
                                            23, 23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31);
#else
    const Wides a = __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
#endif
    return Narrow(Mul255(v, a) + Mul255(255 - a, Wide(d))) & 0x00FFFFFFu;
}

// A fill's colour over the screen: the colour is premultiplied by its alpha, the screen by
// what the alpha leaves (SDL's blended fill, products / 255).
inline Px FillOver(Px d, const Mods& m) {
    return Narrow(m.lanes + Mul255(m.inverse, Wide(d))) & 0x00FFFFFFu;
}

// `four(s, d)` along a row of `n` pixels, kLanes at a time; the last ones through a local vector, so that nothing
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

void FillRowsWith(uint8_t* dst, int pitch, int w, int h, const Mods& m) {
    for (int y = 0; y < h; ++y, dst += pitch) {
        auto* d = reinterpret_cast<uint32_t*>(dst);
        InFours(d, d, w, [&](const uint32_t*, uint32_t* d4) { Store(d4, FillOver(Load(d4), m)); });
    }
}

// A vector of pixels of a row: `s` over `d`.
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

void RowsWith(Kind k, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, const Mods& m) {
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

// A plain blended copy (kPixelAlpha) run by run: clear pixels are not read, opaque runs are
// their rows, the rest blended as Rows blends them. `from` is the source's pixel (sx, sy).
void InkRowsWith(const SoftBlit::Ink& ink, const uint8_t* from, int srcPitch, int sx, int sy, uint8_t* dst, int dstPitch,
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

void Rows(Kind k, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, Uint32 format, uint8_t r,
          uint8_t g, uint8_t b, uint8_t a) {
    RowsWith(k, src, srcPitch, dst, dstPitch, w, h, MakeMods(format, r, g, b, a));
}

void FillRows(uint8_t* dst, int pitch, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    FillRowsWith(dst, pitch, w, h, MakeFill(r, g, b, a));
}

void InkRows(const SoftBlit::Ink& ink, const uint8_t* from, int srcPitch, int sx, int sy, uint8_t* dst, int dstPitch,
             int w, int h, Uint32 format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    InkRowsWith(ink, from, srcPitch, sx, sy, dst, dstPitch, w, h, MakeMods(format, r, g, b, a));
}
