#pragma once
// What a Renderable draws with during one frame: textured quads placed by a world
// transform, and lines and rectangles for debugging. Pixels are the render target's,
// origin top-left, y down; world units are y up and map to pixels through the camera.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

struct SDL_Rect;
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;
class Texture;
struct BackEndCopy;

// How a texture covers a quad. `uv` picks the part of the texture, in repeats with
// v up: {0, 0, 1, 1} is the picture once, {0.25, 0, 3, 1} repeats it three times
// across, scrolled a quarter picture.
struct TextureDraw {
    Vector2 size = {1, 1};        // local units (world units before the transform's scale)
    Vector2 pivot = {0.5f, 0.5f};  // the transform's origin, as a fraction of size from the bottom-left
    Color tint = Color::White();
    Rect uv = {0, 0, 1, 1};
    bool flipX = false;  // mirrored about the pivot
    bool flipY = false;
};

// One drawing call, kept while recording: a frame's calls, compared with the last frame's,
// tell whether the picture changed at all.
struct DrawCommand {
    enum class Kind : uint8_t { Texture, Rect, Line, Clear };
    Kind kind = Kind::Clear;
    Texture* texture = nullptr;
    Affine2D toPixel;  // textures: local units to pixels
    TextureDraw draw;
    Rect rect;  // world units
    Vector2 from, to;
    Color color;
    bool filled = false;
    bool operator==(const DrawCommand& o) const;
};

struct RenderStats {
    int renderables = 0;  // drawn this frame
    int copies = 0;       // texture pieces sent to the back-end
};

class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, int width, int height, const Affine2D& worldToPixel);

    int width() const { return width_; }
    int height() const { return height_; }
    const Affine2D& worldToPixel() const { return worldToPixel_; }
    Vector2 WorldToPixel(Vector2 world) const { return worldToPixel_.Apply(world); }

    // `world` maps local units to the world (a transform's World()).
    void DrawTexture(Texture* texture, const Affine2D& world, const TextureDraw& draw);
    // The same with local units mapped straight to pixels (screen-space interface).
    void DrawTexturePixels(Texture* texture, const Affine2D& localToPixel, const TextureDraw& draw);
    void DrawRect(Rect worldRect, Color color, bool filled = false);
    void DrawLine(Vector2 worldFrom, Vector2 worldTo, Color color);
    void Clear(Color color);

    // While `into` is set, drawing calls are appended to it instead of drawn; Replay draws them.
    void Record(std::vector<DrawCommand>* into) { recording_ = into; }
    // Draws the calls, leaving out what later opaque copies hide (see Occlusion.h).
    void Replay(const std::vector<DrawCommand>& commands);

    RenderStats& stats() { return stats_; }
    SDL_Renderer* native() const { return renderer_; }

    // Most pieces one textured draw may split into; more is a runaway repeat count.
    static constexpr int kMaxPieces = 4096;

private:
    SDL_Renderer* renderer_;
    bool software_ = false;
    int width_;
    int height_;
    Affine2D worldToPixel_;
    RenderStats stats_;
    std::vector<DrawCommand>* recording_ = nullptr;
    std::vector<BackEndCopy>* batch_ = nullptr;  // while replaying: copies kept until Flush

    struct Look {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    Look look_;  // colour and alpha mods of the texture being drawn
    // A copy of `src` to `dst` turned by `angle` and mirrored by `flip` (SDL_RendererFlip);
    // `opaque`: every pixel it writes is fully opaque.
    void Copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip, int blend,
              bool opaque);
    void Flush();
};
