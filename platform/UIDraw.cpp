/*
 * Turns canvas geometry into SDL vertices and submits it as one SDL_RenderGeometry call. Quad
 * builds four corners and hands them to Triangles, which does the mapping to the screen.
 */
#include "platform/UIDraw.h"

#include <vector>

namespace UIDraw {
SDL_Color ToSDL(Color c, float alpha) {
    // Adding 0.5 rounds to nearest where the cast alone would truncate: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

void Triangles(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, const Vector2* positions,
               const Vector2* uvs, int vertexCount, const int* indices, int indexCount, SDL_Color color) {
    if (!ctx.renderer || vertexCount <= 0 || indexCount <= 0 || color.a == 0) return;
    static std::vector<SDL_Vertex> verts;  // reused: the UI draws many small batches a frame
    verts.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vector2 p = toScreen.Apply(positions[i]);
        // SDL counts y downward from the top, so at height 720 a point at y = 700 lands on 20.
        verts[i].position = {p.x, static_cast<float>(ctx.height) - p.y};
        verts[i].color = color;
        verts[i].tex_coord = uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
    }
    // SDL blends untextured geometry by the renderer's mode, while a texture carries its own.
    if (!texture) SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, texture, verts.data(), vertexCount, indices, indexCount);
}

void Quad(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, Rect local, float u0, float v0,
          float u1, float v1, SDL_Color color) {
    // Corners run top-left, top-right, bottom-right, bottom-left; with y up, the top edge is y +
    // height and pairs with v0.
    const Vector2 pos[4] = {{local.x, local.y + local.height},
                            {local.x + local.width, local.y + local.height},
                            {local.x + local.width, local.y},
                            {local.x, local.y}};
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(ctx, texture, toScreen, pos, uv, 4, idx, 6, color);
}
}  // namespace UIDraw
