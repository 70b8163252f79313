#pragma once
// Copies onto the screen that SDL's software renderer makes one pixel at a time, made here
// with vector code instead: upright, unscaled, unmirrored copies of a texture's pixels onto
// the screen's own picture, plain or blended, with or without colour and alpha mods, and
// blended fills. The
// result is SDL's to the bit: each kind of copy is checked against SDL's own blitter once
// (SDL's rounding differs between its builds) and left to SDL when it differs.
//
// Everything else (GPU renderers, render-target textures as the destination, scaled,
// turned or mirrored copies, pixel formats other than 32-bit RGB) stays with SDL.
#include <cstdint>
#include <vector>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace SoftBlit {
// Where a picture's rows hold ink: per row, runs of pixels that are opaque or partly
// see-through, the clear rest left out. A blended copy given them skips the clear pixels and
// copies opaque runs as rows, instead of testing every four pixels of them every frame.
struct Ink {
    struct Run {
        int x0, x1;  // pixels [x0, x1) of the row
        bool opaque;
    };
    int w = 0, h = 0;
    std::vector<int> rowStart;  // h + 1 entries: row y's runs are runs[rowStart[y] .. rowStart[y + 1])
    std::vector<Run> runs;
    bool Empty() const { return rowStart.empty(); }
};
// The ink of a streaming ARGB8888 texture's pixels as they are now (empty for any other
// texture): only for pictures whose pixels no longer change.
Ink InkOf(SDL_Texture* texture);

// A texture made from `pixels` whose texels these copies can read: on the software renderer
// a streaming texture (its locked pixels are the texture's own), elsewhere what
// SDL_CreateTextureFromSurface makes. Null when the renderer refuses it.
SDL_Texture* CreateTexture(SDL_Renderer* renderer, SDL_Surface* pixels);
// `target` (a render-target texture just drawn into) as such a texture: on the software
// renderer its pixels are moved into a streaming texture of the same format and `target`
// is destroyed; elsewhere `target` itself. Blend and scale modes are kept.
SDL_Texture* Readable(SDL_Renderer* renderer, SDL_Texture* target);

// The picture a renderer made by SDL_CreateSoftwareRenderer draws into (a window's renderer
// draws into the window's surface, found by itself). Forget before the renderer goes.
void SetScreen(SDL_Renderer* renderer, SDL_Surface* screen);
void Forget(SDL_Renderer* renderer);

// Draws `src` of `texture` at `dst` as SDL_RenderCopyF would with these colour and alpha mods
// and blend mode (SDL_BlendMode), and returns true; false, drawing nothing, when SDL must.
// `ink`, when given, is InkOf(texture).
bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, uint8_t r,
          uint8_t g, uint8_t b, uint8_t a, int blend, const Ink* ink = nullptr);
// Whether this CPU takes eight pixels a vector (AVX2 on x86-64); it does so when it can.
bool CanDrawWide();
// For tests: eight pixels a vector where the CPU can, or four; returns what was taken before.
bool DrawWide(bool wide);

// Fills `rect` with a colour as SDL_RenderFillRectF would with that blend mode, and returns
// true; false, drawing nothing, when SDL must (unblended fills are SDL's: a plain memset).
bool Fill(SDL_Renderer* renderer, const SDL_FRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend);

// For other copies made here (SoftRotate): whether a destination's coordinates are within what a
// float-to-int conversion holds, with room to add a viewport.
bool Placeable(const SDL_FRect& r);
// Where a software renderer's drawing lands now (its 32-bit RGB screen, the viewport, and the
// clip within the screen); false when SDL must draw.
bool ScreenOf(SDL_Renderer* renderer, SDL_Surface*& screen, SDL_Rect& viewport, SDL_Rect& clip);
// `w` x `h` ARGB8888 pixels at `from` blended onto the screen's rows at `to`, as SDL_BlitSurface
// blends a surface of them with these mods; false, drawing nothing, when SDL must (an empty
// block only asks).
bool BlendArgb(const uint32_t* from, int fromPitch, uint8_t* to, int toPitch, int w, int h, uint8_t r, uint8_t g,
               uint8_t b, uint8_t a);
}  // namespace SoftBlit
