#pragma once
// Engine-side drawing helpers of the UI: textured triangles through SDL_RenderGeometry.
// Positions are local canvas units mapped to screen pixels (y up) by an Affine2D;
// texture coordinates run 0..1 with v down, as SDL has them.
#include <SDL.h>

#include "platform/Math.h"
#include "platform/Object.h"

struct UIDrawContext {
    SDL_Renderer* renderer = nullptr;
    int width = 0;   // pixels
    int height = 0;
};

namespace UIDraw {
SDL_Color ToSDL(Color c, float alpha);
// Triangles given by `indices` into `positions` / `uvs` (uvs may be null without a texture).
void Triangles(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, const Vector2* positions,
               const Vector2* uvs, int vertexCount, const int* indices, int indexCount, SDL_Color color);
// `local` with the texture part (u0, v0) top-left .. (u1, v1) bottom-right.
void Quad(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, Rect local, float u0, float v0,
          float u1, float v1, SDL_Color color);
}  // namespace UIDraw
