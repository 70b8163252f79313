#pragma once
// Pictures by resource name ("Sprites/Hero/body.png", ".svg"), each loaded once and kept.
// An SVG is rasterized once, at its own size in pixels, which at 100 pixels per world
// unit is its size in the world; it can also be had at 2 or 4 times that density, to stay
// sharp where the screen shows more than 100 pixels per unit (its world size is the same).
// A missing or undecodable file logs an error naming it and gives a magenta placeholder,
// so a bad asset shows on screen instead of crashing.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/ArtCache.h"

struct ImagePixels;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// A rectangle of a picture's texels that holds ink, wholly opaque or partly see-through.
// Together a picture's regions cover every pixel that is not clear, so a copy can
// skip the clear rest and copy the opaque parts without blending.
struct InkRegion {
    int x0, y0, x1, y1;  // texels [x0, x1) x [y0, y1), rows from the top
    bool opaque;
};

class Texture {
public:
    static constexpr float kPixelsPerUnit = 100;
    static constexpr int kPlaceholderSize = 64;
    static constexpr int kMaxSize = 8192;  // beyond this, phone GPUs refuse the texture

    // `density`: pixels per 100 of the SVG's own; other pictures always have their own pixels.
    explicit Texture(std::string name, int density = 1);
    // A picture made at run time (a download), drawn like any other under `name`.
    Texture(std::string name, const ImagePixels& pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int density() const { return density_; }
    Vector2 worldSize() const { return {width_ / (kPixelsPerUnit * density_), height_ / (kPixelsPerUnit * density_)}; }
    bool isPlaceholder() const { return placeholder_; }
    bool isOpaque() const { return opaque_; }  // no pixel lets anything through

    // Engine use: the picture on `renderer`, uploaded on first use (pixels are decoded
    // again if a new renderer replaced the one it was uploaded to); the decoded pixels go.
    SDL_Texture* Native(SDL_Renderer* renderer);
    // The picture resampled (smoothly) to exactly w x h, so that drawing it is a plain copy
    // instead of a per-pixel rescale every frame (the renderer scales the upload into a
    // texture of its own). Made once the same
    // size is asked for twice in a row (a size that keeps changing is drawn scaled);
    // null until then. The two most recent sizes are kept. A large picture (kLargeTexels)
    // is resampled at its first draw and its upload let go, until its size changes once:
    // then the picture is decoded and uploaded again, and kept until it has been drawn at
    // one size for kSteadyDraws draws in a row.
    SDL_Texture* Resampled(SDL_Renderer* renderer, int w, int h);
    void ReleaseNative();
    // The ink regions of `native` (the upload or one of its resampled copies); null when unknown.
    const std::vector<InkRegion>* RegionsOf(const SDL_Texture* native) const;
    // The picture at its own size is uploaded (not only copies of it at drawn sizes).
    bool HoldsFullUpload() const { return native_ != nullptr; }
    // The upload or a resampled copy of it is on `renderer`.
    bool IsUploadedTo(const SDL_Renderer* renderer) const {
        return (native_ || !variants_.empty()) && nativeOwner_ == renderer;
    }
    // Pictures of at least this many texels drawn at another size keep only the resampled copy.
    static constexpr long long kLargeTexels = 1024 * 1024;
    // Marks the picture drawn in this frame (Native and Resampled do; so does a kept picture of
    // a still world that shows it).
    void MarkDrawn();
    // Lets go of the upload, its copies and any decoded pixels when it has not been drawn in the
    // last `frames` frames (a scene left behind); true when it did. Drawn again, it is decoded
    // again.
    bool ReleaseIfUndrawn(unsigned long long frames);

private:
    void Decode(bool logErrors);
    // `keep`: the art-cache key the copy is kept under (none when its content size is 0).
    SDL_Texture* ScaledOnRenderer(SDL_Renderer* renderer, int w, int h, std::vector<InkRegion>& regions,
                                  const ArtKey& keep);
    SDL_Texture* CopyFromArtCache(SDL_Renderer* renderer, const ArtKey& key, int w, int h);
    void AddVariant(int w, int h, SDL_Texture* t, std::vector<InkRegion> regions);
    static std::string CopyRecipe(SDL_Renderer* renderer, int w, int h);
    struct Variant {
        int w, h;
        SDL_Texture* texture;
        unsigned long long lastUse;
        std::vector<InkRegion> regions;
    };

    std::string name_;
    std::vector<unsigned char> memory_;  // RGBA of a picture made at run time; empty for files
    int memoryW_ = 0, memoryH_ = 0;
    int density_ = 1;
    ArtKey artKey_;  // of an SVG's file; content size 0 for other pictures
    int width_ = 0;
    int height_ = 0;
    bool placeholder_ = false;
    bool opaque_ = false;
    std::vector<InkRegion> regions_;  // of the decoded picture
    SDL_Surface* pixels_ = nullptr;  // decoded, waiting for upload
    SDL_Texture* native_ = nullptr;
    SDL_Renderer* nativeOwner_ = nullptr;
    std::vector<Variant> variants_;
    int lastAskW_ = 0, lastAskH_ = 0;
    bool keepNative_ = false;
    bool uploadAsDecoded_ = false;  // the upload only lives to be resampled once
    unsigned long long uses_ = 0;
    unsigned long long drawnFrame_ = 0;  // TextureCache's frame count when last drawn (or made)
    int steadyDraws_ = 0;  // draws in a row from one copy of a large picture
    static constexpr int kSteadyDraws = 300;
};

namespace TextureCache {
// The texture of that name; never null (a placeholder when the file is bad).
Texture* Get(const std::string& name);
// The same picture rasterized at 1, 2 or 4 times its own density (other values round up
// to one of those; pictures that are not SVG come at their own pixels).
Texture* Get(const std::string& name, int density);
bool Has(const std::string& name);
// Puts a picture made at run time in the cache under `name`, replacing one of that name.
Texture* Put(const std::string& name, const ImagePixels& pixels);
size_t Count();
// Drops every upload made to `renderer`, before that renderer is destroyed.
void ReleaseNative(SDL_Renderer* renderer);
// The pixel format (SDL_PixelFormatEnum) of the picture frames are drawn into: opaque
// pictures are uploaded in it, so drawing one copies rows instead of converting pixels.
// 0 (the start) keeps the decoded format.
void SetScreenFormat(unsigned format);
unsigned ScreenFormat();
void Clear();  // forget every texture (tests, asset reloads)
// Counts drawn frames; Renderer::Render calls it once a frame.
void NextFrame();
unsigned long long Frame();
// Lets go of every picture not drawn in the last `frames` frames (see Texture::ReleaseIfUndrawn);
// how many went.
int ReleaseUndrawn(unsigned long long frames);
// Counts Clear calls: a texture pointer kept from an older generation may name another picture.
unsigned long long Generation();
}  // namespace TextureCache
