#pragma once
// Turned and mirrored copies onto the screen of SDL's software renderer, made here. SDL makes
// each one through temporary surfaces (the texture's part, scaled; turned; then blitted) and
// turns it one pixel at a time; here nothing is allocated per copy, only the pixels that land
// inside the clip are turned, and the blend is SoftBlit's. The result is SDL's to the bit: each
// kind of turn is checked against SDL_RenderCopyExF once, and left to SDL when it differs.
//
// Taken: ARGB8888 streaming textures (see SoftBlit::CreateTexture), blended (SDL_BLENDMODE_BLEND),
// with any colour and alpha mods, smooth or nearest, scaled or not, any angle and flips. The
// scaling is SDL's own stretcher, called as SDL calls it. Everything else stays with SDL.
#include <cstdint>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace SoftRotate {
// Draws `src` of `texture` at `dst` as SDL_RenderCopyExF would, turned by `angle` degrees
// clockwise about the middle of `dst` and mirrored by `flip` (SDL_RendererFlip), with these
// colour and alpha mods and blend mode (SDL_BlendMode), and returns true; false, drawing
// nothing, when SDL must.
bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle,
          int flip, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend);
}  // namespace SoftRotate
