#pragma once
// Engine-side drawing helpers of the UI: textured triangles through SDL_RenderGeometry.
// Positions are local canvas units mapped to screen pixels (y up) by an Affine2D;
// texture coordinates run 0..1 with v down, as SDL has them.
#include <SDL.h>

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/SoftBlit.h"
#include "platform/ui/UIFrameCache.h"

struct UIDrawContext {
    SDL_Renderer* renderer = nullptr;
    int width = 0;   // pixels
    int height = 0;
    bool software = false;  // the headless renderer: scaling costs per pixel, so avoid it
};

namespace UIDraw {
SDL_Color ToSDL(Color c, float alpha);
// Pixel size Quad draws `local` at through an upright `toScreen` on a screen `screenHeight`
// pixels high; false when it is turned, flipped or empty.
bool UprightSize(const Affine2D& toScreen, Rect local, int screenHeight, int& w, int& h);
// Triangles given by `indices` into `positions` / `uvs` (uvs may be null without a texture).
void Triangles(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, const Vector2* positions,
               const Vector2* uvs, int vertexCount, const int* indices, int indexCount, SDL_Color color);
// `local` with the texture part (u0, v0) top-left .. (u1, v1) bottom-right; `ink`, when
// given, is SoftBlit::InkOf(texture).
void Quad(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, Rect local, float u0, float v0,
          float u1, float v1, SDL_Color color, const SoftBlit::Ink* ink = nullptr);
// A named sprite's texture part (u0, v0)-(u1, v1) spread over `whole`, of which only
// the fraction `crop` (0..1 from the lower-left) is drawn: a fill cuts the picture
// without squeezing it. On the software renderer an upright part is scaled once to
// the pixel size of `whole` and kept, so later frames copy it without rescaling, and
// a fill that moves every frame does not make a new copy each time.
void SpriteQuad(const UIDrawContext& ctx, const std::string& name, SDL_Texture* texture, const Affine2D& toScreen,
                Rect whole, float u0, float v0, float u1, float v1, Rect crop, SDL_Color color);
constexpr Rect kAll{0, 0, 1, 1};
// A picture cut in nine by its columns `us` and rows `vs` (texture coordinates, v down) spread
// over the local columns `xs` and rows `ys` (y up), each part as SpriteQuad draws it. On the
// software renderer the nine are scaled once into one copy of the whole, drawn in one copy.
void Sliced(const UIDrawContext& ctx, const std::string& name, SDL_Texture* texture, const Affine2D& toScreen,
            const float xs[4], const float ys[4], const float us[4], const float vs[4], SDL_Color color);
// Drops scaled copies not drawn for a while; UI::Draw calls it once a frame.
void EndFrame();
void ReleaseTextures(SDL_Renderer* renderer);
}  // namespace UIDraw
