#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/ArtCache.h"
#include "platform/render/Image.h"
#include "platform/render/SoftBlit.h"

namespace {
bool EndsWithSvg(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

SDL_Surface* MakePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Texture::kPlaceholderSize, Texture::kPlaceholderSize, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return s;
}

// An ARGB surface whose rows are about to be written over whole: not zero-filled first, as
// SDL's own are (for a full-HD layer that is 8 MB written for nothing, a good part of a start).
SDL_Surface* UnfilledSurface(int w, int h) {
    void* pixels = SDL_malloc(static_cast<size_t>(w) * h * 4);
    SDL_Surface* s = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)
                            : nullptr;
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    s->flags &= ~SDL_PREALLOC;  // the surface owns its rows: SDL_FreeSurface frees them
    return s;
}

// Read straight into the picture's own rows (32-bit rows have no padding): a full-HD layer
// is not copied once more.
// With `large` given, a large picture is not read: its size goes there instead.
SDL_Surface* FromArtCache(const ArtKey& key, std::pair<int, int>* large = nullptr) {
    SDL_Surface* s = nullptr;
    const bool ok = ArtCache::Load(key, [&](int w, int h) -> uint32_t* {
        if (large && static_cast<long long>(w) * h >= Texture::kLargeTexels) {
            *large = {w, h};
            return nullptr;
        }
        s = UnfilledSurface(w, h);
        return s ? static_cast<uint32_t*>(s->pixels) : nullptr;
    });
    if (!ok && s) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}

void ToArtCache(const ArtKey& key, SDL_Surface* s) {
    if (ArtCache::Folder().empty()) return;
    if (s->pitch == s->w * 4) {
        ArtCache::Store(key, static_cast<const uint32_t*>(s->pixels), s->w, s->h);
        return;
    }
    std::vector<uint32_t> argb(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&argb[static_cast<size_t>(y) * s->w], static_cast<const char*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    ArtCache::Store(key, argb.data(), s->w, s->h);
}

// Decoded pixels in the one layout every renderer blits fastest, or null with `why` set.
// An SVG's art-cache key goes to `key`. With `large` given, a large picture the cache holds is
// not read: null comes back with its size in `large` (it is read when it is first needed).
SDL_Surface* DecodeFile(const std::string& name, int density, std::string& why, ArtKey& key,
                        std::pair<int, int>* large = nullptr) {
    auto bytes = Resources::ReadBytes(name);  // logs the path when it cannot be opened
    if (!bytes) {
        why = "cannot be read";
        return nullptr;
    }
    if (bytes->empty()) {
        why = "is empty";
        return nullptr;
    }
    const bool svg = EndsWithSvg(name);
    if (svg) {
        key = ArtCache::KeyOf(*bytes, density);
        if (SDL_Surface* kept = FromArtCache(key, large)) return kept;
        if (large && large->first > 0) return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* raw = svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
    if (raw && density > 1 && svg) {
        // The own size first, then the picture again at the density asked for.
        const int w = raw->w * density, h = raw->h * density;
        SDL_FreeSurface(raw);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
        raw = w <= Texture::kMaxSize && h <= Texture::kMaxSize ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    }
    SDL_RWclose(rw);
    if (!raw) {
        why = std::string("cannot be decoded (") + IMG_GetError() + ")";
        return nullptr;
    }
    if (raw->w <= 0 || raw->h <= 0 || raw->w > Texture::kMaxSize || raw->h > Texture::kMaxSize) {
        why = "has an unusable size " + std::to_string(raw->w) + "x" + std::to_string(raw->h);
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!converted) why = std::string("cannot be converted (") + SDL_GetError() + ")";
    else if (svg) ToArtCache(key, converted);  // rasterising is most of a start's cost
    return converted;
}

SDL_Surface* FromMemory(std::vector<unsigned char>& rgba, int w, int h, std::string& why) {
    if (w <= 0 || h <= 0 || w > Texture::kMaxSize || h > Texture::kMaxSize ||
        rgba.size() != static_cast<size_t>(w) * h * 4) {
        why = "has an unusable size " + std::to_string(w) + "x" + std::to_string(h);
        return nullptr;
    }
    SDL_Surface* wrap = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = wrap ? SDL_ConvertSurfaceFormat(wrap, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (wrap) SDL_FreeSurface(wrap);
    if (!converted) why = std::string("cannot be converted (") + SDL_GetError() + ")";
    return converted;
}

// Ink is looked for in squares of this many texels: small enough to skip the clear gaps of
// a backdrop layer, large enough that copying region by region costs few calls. A copy made
// at its drawn size is only ever drawn texel for texel, where regions meet exactly, so it is
// cut finer; a picture that may be drawn scaled keeps the coarser squares, whose scaled edges
// are where they always were.
constexpr int kInkTile = 64;
constexpr int kInkTileDrawnSize = 32;

std::vector<InkRegion> FindInk(SDL_Surface* s, int tile = kInkTile) {
    if (SDL_LockSurface(s) != 0) return {{0, 0, s->w, s->h, false}};
    std::vector<InkRegion> closed, open;  // open: reaching down to the current tile row
    for (int ty = 0; ty < s->h; ty += tile) {
        const int y1 = std::min(s->h, ty + tile);
        std::vector<InkRegion> runs;  // this tile row's inked tiles, alike neighbours joined
        for (int tx = 0; tx < s->w; tx += tile) {
            const int x1 = std::min(s->w, tx + tile);
            // Some pixel has ink when the alphas or'ed are not 0; all are opaque when and'ed they are 255.
            // Four of each, so that the loop does not wait on one running value (this is a good part
            // of a start's cost).
            Uint32 any[4] = {0, 0, 0, 0}, all[4] = {~0u, ~0u, ~0u, ~0u};
            for (int y = ty; y < y1; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
                int x = tx;
                for (; x + 4 <= x1; x += 4)
                    for (int k = 0; k < 4; ++k) {
                        any[k] |= row[x + k];
                        all[k] &= row[x + k];
                    }
                for (; x < x1; ++x) {
                    any[0] |= row[x];
                    all[0] &= row[x];
                }
            }
            const bool anyInk = ((any[0] | any[1] | any[2] | any[3]) >> 24) != 0;
            const bool allInk = ((all[0] & all[1] & all[2] & all[3]) >> 24) == 255;
            if (!anyInk) continue;
            if (!runs.empty() && runs.back().x1 == tx && runs.back().opaque == allInk) runs.back().x1 = x1;
            else runs.push_back({tx, ty, x1, y1, allInk});
        }
        // A run under an open region of the same span and kind extends it downwards.
        std::vector<InkRegion> next;
        for (const InkRegion& run : runs) {
            auto up = std::find_if(open.begin(), open.end(), [&](const InkRegion& r) {
                return r.x0 == run.x0 && r.x1 == run.x1 && r.opaque == run.opaque;
            });
            if (up == open.end()) {
                next.push_back(run);
                continue;
            }
            up->y1 = y1;
            next.push_back(*up);
            open.erase(up);
        }
        closed.insert(closed.end(), open.begin(), open.end());
        open = std::move(next);
    }
    SDL_UnlockSurface(s);
    closed.insert(closed.end(), open.begin(), open.end());
    return closed;
}

// The regions are one opaque rectangle over the whole w x h picture.
bool AllOpaque(const std::vector<InkRegion>& regions, int w, int h) {
    return regions.size() == 1 && regions[0].opaque && regions[0].x1 - regions[0].x0 == w &&
           regions[0].y1 - regions[0].y0 == h;
}

unsigned gScreenFormat = 0;
unsigned long long gFrame = 1;

// An opaque picture in the screen's format, or null to upload `s` as it is.
SDL_Surface* InScreenFormat(SDL_Surface* s, bool opaque) {
    if (!opaque || gScreenFormat == 0 || s->format->format == gScreenFormat) return nullptr;
    return SDL_ConvertSurfaceFormat(s, gScreenFormat, 0);
}

// Uploads `s` (in the screen's format when it is opaque); null when the renderer refuses it.
SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* s, bool opaque) {
    SDL_Surface* converted = InScreenFormat(s, opaque);
    SDL_Texture* t = SoftBlit::CreateTexture(renderer, converted ? converted : s);
    if (converted) SDL_FreeSurface(converted);
    return t;
}

std::unordered_map<std::string, std::unique_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Texture>> cache;
    return cache;
}
}  // namespace

Texture::Texture(std::string name, int density) : name_(std::move(name)), density_(density), drawnFrame_(gFrame) {
    Decode(true);
}

Texture::Texture(std::string name, const ImagePixels& pixels)
    : name_(std::move(name)), memory_(pixels.rgba), memoryW_(pixels.width), memoryH_(pixels.height), drawnFrame_(gFrame) {
    Decode(true);
}

Texture::~Texture() {
    ReleaseNative();
    if (pixels_) SDL_FreeSurface(pixels_);
}

void Texture::Decode(bool logErrors) {
    std::string why;
    std::pair<int, int> large{0, 0};
    if (placeholder_) pixels_ = nullptr;
    else if (!memory_.empty()) pixels_ = FromMemory(memory_, memoryW_, memoryH_, why);
    else pixels_ = DecodeFile(name_, density_, why, artKey_, logErrors ? &large : nullptr);
    if (!pixels_ && large.first > 0) {
        // Most likely only its copy at the drawn size is ever wanted, and the cache may hold that.
        width_ = large.first;
        height_ = large.second;
        return;
    }
    if (!pixels_) {
        if (logErrors && !placeholder_) Log::Error("texture " + name_ + ": the file " + why + "; drawing a magenta placeholder");
        placeholder_ = true;
        pixels_ = MakePlaceholder();
    }
    if (pixels_) {
        width_ = pixels_->w;
        height_ = pixels_->h;
        if (placeholder_) density_ = 1;
        regions_ = FindInk(pixels_);
        opaque_ = AllOpaque(regions_, width_, height_);
    }
}

void Texture::MarkDrawn() { drawnFrame_ = gFrame; }

bool Texture::ReleaseIfUndrawn(unsigned long long frames) {
    if (drawnFrame_ + frames >= gFrame || (!native_ && variants_.empty() && !pixels_)) return false;
    ReleaseNative();
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    return true;
}

SDL_Texture* Texture::Native(SDL_Renderer* renderer) {
    drawnFrame_ = gFrame;
    if (native_ && nativeOwner_ == renderer) return native_;
    if (nativeOwner_ != renderer) ReleaseNative();  // resampled copies on this renderer stay
    if (!pixels_) Decode(false);
    if (!pixels_ || !renderer) return nullptr;
    native_ = Upload(renderer, pixels_, opaque_ && !uploadAsDecoded_);
    if (!native_) {
        Log::Error("texture " + name_ + ": cannot upload (" + SDL_GetError() + ")");
        return nullptr;
    }
    nativeOwner_ = renderer;
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(native_, SDL_ScaleModeLinear);
    // The pixels live on in the upload (resampled copies are made from it); decode again only
    // if the renderer is replaced.
    SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
    return native_;
}

SDL_Texture* Texture::Resampled(SDL_Renderer* renderer, int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) return nullptr;
    drawnFrame_ = gFrame;
    const bool large = static_cast<long long>(width_) * height_ >= kLargeTexels;
    // A large picture is resampled at its first draw, so that its full-size upload can go at
    // once, before the next large one is uploaded (a backdrop is drawn at one size for good).
    const bool fresh = !IsUploadedTo(renderer);
    if (fresh && !large) return nullptr;
    ++uses_;
    for (Variant& v : variants_)
        if (v.w == w && v.h == h) {
            v.lastUse = uses_;
            // Drawn at one size for a while again (a backdrop the menus showed at another size,
            // now in a level): the copy is enough, and the upload goes once more.
            if (large && keepNative_ && native_ && ++steadyDraws_ >= kSteadyDraws) {
                SDL_DestroyTexture(native_);
                native_ = nullptr;
                keepNative_ = false;
            }
            return v.texture;
        }
    steadyDraws_ = 0;
    const bool steady = fresh || (w == lastAskW_ && h == lastAskH_);
    lastAskW_ = w;
    lastAskH_ = h;
    if (!steady) {
        keepNative_ = true;  // its size changes: the upload is decoded again once and kept
        return nullptr;
    }
    const bool dropsUpload = large && !keepNative_;
    const ArtKey copyKey = dropsUpload && artKey_.contentSize ? ArtCache::VariantOf(artKey_, CopyRecipe(renderer, w, h)) : ArtKey{};
    if (copyKey.contentSize)
        if (SDL_Texture* t = CopyFromArtCache(renderer, copyKey, w, h)) return t;
    // An upload dropped once resampled is not converted to the screen's format first: only
    // its copy is drawn, and that is made in the screen's format.
    uploadAsDecoded_ = dropsUpload;
    const bool uploaded = native_ || Native(renderer);
    uploadAsDecoded_ = false;
    if (!uploaded) return nullptr;
    std::vector<InkRegion> regions;
    SDL_Texture* t = ScaledOnRenderer(renderer, w, h, regions, copyKey);
    if (!t) return nullptr;
    AddVariant(w, h, t, std::move(regions));
    if (dropsUpload) {
        SDL_DestroyTexture(native_);
        native_ = nullptr;
    }
    return t;
}

void Texture::AddVariant(int w, int h, SDL_Texture* t, std::vector<InkRegion> regions) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A piece a pixel off its size still rescales; at that size nearest looks the same and costs less.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    if (variants_.size() >= 2) {
        auto oldest = std::min_element(variants_.begin(), variants_.end(),
                                       [](const Variant& a, const Variant& b) { return a.lastUse < b.lastUse; });
        SDL_DestroyTexture(oldest->texture);
        variants_.erase(oldest);
    }
    variants_.push_back({w, h, t, uses_, std::move(regions)});
}

// Everything that decides a drawn-size copy's pixels besides the picture: its size and the
// renderer's scaler (another renderer or SDL smooths a little differently).
std::string Texture::CopyRecipe(SDL_Renderer* renderer, int w, int h) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_version v;
    SDL_GetVersion(&v);
    return "copy " + std::to_string(w) + "x" + std::to_string(h) + " linear by " + (info.name ? info.name : "?") +
           ", SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch) +
           ", screen format " + std::to_string(gScreenFormat);
}

// The drawn-size copy a start before made, uploaded as it was kept: the full-size picture
// is then neither read nor uploaded nor scaled.
SDL_Texture* Texture::CopyFromArtCache(SDL_Renderer* renderer, const ArtKey& key, int w, int h) {
    SDL_Surface* s = FromArtCache(key);
    if (s && (s->w != w || s->h != h)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) return nullptr;
    std::vector<InkRegion> regions = FindInk(s, kInkTileDrawnSize);
    const bool opaque = AllOpaque(regions, w, h);
    SDL_Texture* t = Upload(renderer, s, opaque);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    if (!pixels_ && !native_) opaque_ = opaque;  // not decoded: its copy tells
    if (pixels_) {
        SDL_FreeSurface(pixels_);  // kept only to be uploaded, which is not needed now
        pixels_ = nullptr;
    }
    if (native_) {
        SDL_DestroyTexture(native_);
        native_ = nullptr;
    }
    nativeOwner_ = renderer;
    AddVariant(w, h, t, std::move(regions));
    return t;
}

// The upload scaled once (smoothly) by the renderer into a texture of its own: drawn at its
// size, it needs neither filtering nor rescaling per frame. Its ink is read back once.
SDL_Texture* Texture::ScaledOnRenderer(SDL_Renderer* renderer, int w, int h, std::vector<InkRegion>& regions,
                                       const ArtKey& keep) {
    // An opaque picture's copy is in the screen's format too: a software renderer then copies
    // it by rows instead of masking every pixel's alpha away.
    const Uint32 format = opaque_ && gScreenFormat != 0 ? gScreenFormat : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, t) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(native_, &r, &g, &b);
    SDL_GetTextureAlphaMod(native_, &a);
    SDL_SetTextureColorMod(native_, 255, 255, 255);
    SDL_SetTextureAlphaMod(native_, 255);
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, native_, nullptr, nullptr);
    SDL_SetTextureColorMod(native_, r, g, b);
    SDL_SetTextureAlphaMod(native_, a);
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    // An opaque picture's copy is opaque throughout: nothing to read back, unless it is kept.
    const bool keeping = keep.contentSize && !ArtCache::Folder().empty();
    SDL_Surface* back = opaque_ && !keeping ? nullptr : UnfilledSurface(w, h);
    const bool read =
        back && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, back->pixels, back->pitch) == 0;
    regions = read && !opaque_ ? FindInk(back, kInkTileDrawnSize) : std::vector<InkRegion>{{0, 0, w, h, opaque_}};
    if (read && keeping) ToArtCache(keep, back);
    if (back) SDL_FreeSurface(back);
    SDL_SetRenderTarget(renderer, previous);
    return SoftBlit::Readable(renderer, t);  // a software renderer copies from it faster
}

const std::vector<InkRegion>* Texture::RegionsOf(const SDL_Texture* native) const {
    if (!native) return nullptr;
    if (native == native_) return &regions_;
    for (const Variant& v : variants_)
        if (v.texture == native) return &v.regions;
    return nullptr;
}

void Texture::ReleaseNative() {
    for (Variant& v : variants_) SDL_DestroyTexture(v.texture);
    variants_.clear();
    if (native_) SDL_DestroyTexture(native_);
    native_ = nullptr;
    nativeOwner_ = nullptr;
}

namespace TextureCache {
namespace {
Texture* Cached(const std::string& key, const std::string& name, int density) {
    auto& c = Cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second.get();
    auto t = std::make_unique<Texture>(name, density);
    Texture* raw = t.get();
    c.emplace(key, std::move(t));
    return raw;
}
}  // namespace

Texture* Get(const std::string& name) { return Cached(name, name, 1); }

Texture* Get(const std::string& name, int density) {
    if (density <= 1 || !EndsWithSvg(name)) return Get(name);
    density = density <= 2 ? 2 : 4;
    return Cached(name + "@" + std::to_string(density) + "x", name, density);
}

bool Has(const std::string& name) { return Cache().count(name) > 0; }

Texture* Put(const std::string& name, const ImagePixels& pixels) {
    auto t = std::make_unique<Texture>(name, pixels);
    Texture* raw = t.get();
    Cache()[name] = std::move(t);
    return raw;
}

size_t Count() { return Cache().size(); }

void ReleaseNative(SDL_Renderer* renderer) {
    for (auto& [name, t] : Cache())
        if (t->IsUploadedTo(renderer)) t->ReleaseNative();
}

void SetScreenFormat(unsigned format) { gScreenFormat = format; }
unsigned ScreenFormat() { return gScreenFormat; }

void NextFrame() { ++gFrame; }
unsigned long long Frame() { return gFrame; }

int ReleaseUndrawn(unsigned long long frames) {
    int released = 0;
    for (auto& [name, t] : Cache()) released += t->ReleaseIfUndrawn(frames) ? 1 : 0;
    return released;
}

unsigned long long gGeneration = 0;
void Clear() {
    Cache().clear();
    ++gGeneration;
}
unsigned long long Generation() { return gGeneration; }
}  // namespace TextureCache
