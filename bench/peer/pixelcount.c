// LD_PRELOAD library: counts the pixels every SDL texture copy and rectangle fill writes, per
// texture size (a stand-in for the layer: the backdrop layers are the 1382x778 ones at
// 1280x720) and blend mode, and whether it was scaled or turned. Neither game is changed.
//
// PIXELCOUNT_SKIP=N leaves the first N presents out; PIXELCOUNT_AT=M writes the table after
// present M (presentwatch's PRESENTWATCH_FRAMES ends a process without running exit handlers)
// to $PIXELCOUNT_OUT (else stderr). "screens" are pixels per frame over the window's pixels.
//
//   gcc -O2 -shared -fPIC $(sdl2-config --cflags) -o pixelcount.so pixelcount.c -ldl
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

// One line of the table, found by w, h, mode and offscreen together. Fills have no texture and are
// kept under size 0x0. pixels and scaled are summed areas, scaled being the part of pixels that
// was resized; copies and turned count calls.
typedef struct {
    int w, h, mode, offscreen;
    double pixels, scaled;
    long copies, turned;
} Row;
static Row rows[1024];
// depth is above 0 while a real SDL call runs, which keeps nested calls out of the tally. The
// screen size starts at 1x1 so that dividing by it is defined before the first draw to the window.
static int nrows, depth, clearing, screenW = 1, screenH = 1;
// skip stays -1 until the first tally reads the environment.
static long presents, skip = -1;

// Adds one draw to its row. A null t means a fill or a clear, and a null d means the whole target.
static void Tally(SDL_Renderer* r, SDL_Texture* t, const SDL_FRect* d, int scaled, int turned) {
    if (skip < 0) skip = getenv("PIXELCOUNT_SKIP") ? atol(getenv("PIXELCOUNT_SKIP")) : 0;
    // presents counts finished frames: with a skip of 2, the draws of frames one and two see 0 and
    // 1 and are left out, and the third frame's see 2 and count.
    if (presents < skip) return;
    int ow = 0, oh = 0, tw = 0, th = 0;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    // Drawing into a texture is clipped to that texture's size and leaves the remembered window
    // size as it was.
    if (target) SDL_QueryTexture(target, NULL, NULL, &ow, &oh);
    else {
        SDL_GetRendererOutputSize(r, &ow, &oh);
        screenW = ow, screenH = oh;
    }
    SDL_BlendMode m = SDL_BLENDMODE_NONE;
    if (t) {
        SDL_QueryTexture(t, NULL, NULL, &tw, &th);
        // A copy blends by its texture's own mode, a plain fill by the renderer's draw mode; a
        // clear keeps NONE.
        SDL_GetTextureBlendMode(t, &m);
    } else if (!clearing) SDL_GetRenderDrawBlendMode(r, &m);
    SDL_FRect all = {0, 0, (float)ow, (float)oh};
    if (!d) d = &all;
    // Only the part inside the target counts. A 1382x778 layer at (-51, -29) on 1280x720 is cut to
    // 0..1280 by 0..720, which is 921600 pixels or one screen. A draw wholly outside adds a copy
    // but no pixels.
    const float x0 = d->x < 0 ? 0 : d->x, y0 = d->y < 0 ? 0 : d->y;
    const float x1 = d->x + d->w > ow ? ow : d->x + d->w, y1 = d->y + d->h > oh ? oh : d->y + d->h;
    const double a = x1 > x0 && y1 > y0 ? (double)(x1 - x0) * (y1 - y0) : 0;
    Row* row = NULL;
    for (int i = 0; i < nrows && !row; ++i)
        if (rows[i].w == tw && rows[i].h == th && rows[i].mode == (int)m && rows[i].offscreen == (target != NULL)) row = &rows[i];
    // A new combination takes the next free row; once all 1024 are in use, further combinations
    // are dropped.
    if (!row && nrows < 1024) row = &rows[nrows++], *row = (Row){tw, th, (int)m, target != NULL, 0, 0, 0, 0};
    if (!row) return;
    row->pixels += a, row->copies++, row->turned += turned;
    if (scaled) row->scaled += a;
}

// Compares the source size, or the whole texture's when s is null, with the destination size
// rounded to whole pixels: 64 drawn at 63.6 rounds to 64 and is not scaled.
static int Scaled(SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
    int sw = 0, sh = 0;
    if (s) sw = s->w, sh = s->h;
    else SDL_QueryTexture(t, NULL, NULL, &sw, &sh);
    return d && (sw != (int)(d->w + 0.5f) || sh != (int)(d->h + 0.5f));
}
static SDL_FRect F(const SDL_Rect* r) { return (SDL_FRect){(float)r->x, (float)r->y, (float)r->w, (float)r->h}; }
// RTLD_NEXT looks past this library for SDL's own function; a plain lookup could find the wrapper
// again and recurse without end. The static pointer keeps the result for later calls. It expands
// to a declaration and a statement, so it belongs at the top of a function body.
#define REAL(name, type) \
    static type real; \
    if (!real) real = (type)dlsym(RTLD_NEXT, name)
typedef int (*CopyFn)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
typedef int (*CopyFFn)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
typedef int (*CopyExFn)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double, const SDL_Point*, SDL_RendererFlip);
typedef int (*CopyExFFn)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*, SDL_RendererFlip);
typedef int (*FillFn)(SDL_Renderer*, const SDL_Rect*);
typedef int (*FillFFn)(SDL_Renderer*, const SDL_FRect*);
typedef void (*PresentFn)(SDL_Renderer*);
typedef int (*ClearFn)(SDL_Renderer*);

// SDL's own calls between these (RenderCopy calls RenderCopyF) are counted once.
int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
    REAL("SDL_RenderCopy", CopyFn);
    SDL_FRect f = d ? F(d) : (SDL_FRect){0};
    // Tallied before the real call, with a null d passed on as null so that Tally takes the whole
    // target.
    if (!depth) Tally(r, t, d ? &f : NULL, Scaled(t, s, d ? &f : NULL), 0);
    depth++;
    int v = real(r, t, s, d);
    depth--;
    return v;
}
int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d) {
    REAL("SDL_RenderCopyF", CopyFFn);
    if (!depth) Tally(r, t, d, Scaled(t, s, d), 0);
    depth++;
    int v = real(r, t, s, d);
    depth--;
    return v;
}
int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d, double a, const SDL_Point* c,
                     SDL_RendererFlip flip) {
    REAL("SDL_RenderCopyEx", CopyExFn);
    SDL_FRect f = d ? F(d) : (SDL_FRect){0};
    // Any angle other than 0 counts as turned; a flip alone does not. The area is still that of
    // the unturned rectangle.
    if (!depth) Tally(r, t, d ? &f : NULL, Scaled(t, s, d ? &f : NULL), a != 0);
    depth++;
    int v = real(r, t, s, d, a, c, flip);
    depth--;
    return v;
}
int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_FRect* d, double a,
                      const SDL_FPoint* c, SDL_RendererFlip flip) {
    REAL("SDL_RenderCopyExF", CopyExFFn);
    if (!depth) Tally(r, t, d, Scaled(t, s, d), a != 0);
    depth++;
    int v = real(r, t, s, d, a, c, flip);
    depth--;
    return v;
}
int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* d) {
    REAL("SDL_RenderFillRect", FillFn);
    SDL_FRect f = d ? F(d) : (SDL_FRect){0};
    if (!depth) Tally(r, NULL, d ? &f : NULL, 0, 0);
    depth++;
    int v = real(r, d);
    depth--;
    return v;
}
int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* d) {
    REAL("SDL_RenderFillRectF", FillFFn);
    if (!depth) Tally(r, NULL, d, 0, 0);
    depth++;
    int v = real(r, d);
    depth--;
    return v;
}
// A clear writes every pixel, whatever the blend mode: counted as an unblended fill.
int SDL_RenderClear(SDL_Renderer* r) {
    REAL("SDL_RenderClear", ClearFn);
    // Raised just around the tally, so that later fills read the draw blend mode again.
    clearing = 1;
    if (!depth) Tally(r, NULL, NULL, 0, 0);
    clearing = 0;
    depth++;
    int v = real(r);
    depth--;
    return v;
}

static void Write(void) {
    const char* path = getenv("PIXELCOUNT_OUT");
    FILE* f = path ? fopen(path, "w") : stderr;
    // The same frames that Tally let through: written after present 500 with a skip of 100, the
    // sums are divided by 400.
    const double frames = presents - skip, screen = (double)screenW * screenH;
    if (!f || frames <= 0) return;
    double copied = 0, blended = 0;
    fprintf(f, "%ld frames of %dx%d; per frame:\n", (long)frames, screenW, screenH);
    fprintf(f, "%-11s %-6s %-9s %9s %8s %8s %8s\n", "texture", "blend", "into", "screens", "copies", "scaled", "turned");
    for (int i = 0; i < nrows; ++i) {
        const Row* w = &rows[i];
        // Rows averaging under one pixel a frame are left out of the lines and of the totals
        // below.
        if (w->pixels / frames < 1) continue;
        char size[24];
        if (w->w) snprintf(size, sizeof size, "%dx%d", w->w, w->h);
        else snprintf(size, sizeof size, "(fill)");
        fprintf(f, "%-11s %-6s %-9s %9.3f %8.1f %8.3f %8.1f\n", size, w->mode == SDL_BLENDMODE_NONE ? "none" : "blend",
                w->offscreen ? "texture" : "screen", w->pixels / frames / screen, w->copies / frames,
                w->scaled / frames / screen, w->turned / frames);
        // Picks the total to add to by blend mode. Draws into textures stay out, since they do not
        // write to the window: one full clear and one full blended layer give copied 1.000 and
        // blended 1.000.
        if (!w->offscreen) *(w->mode == SDL_BLENDMODE_NONE ? &copied : &blended) += w->pixels / frames / screen;
    }
    fprintf(f, "onto the screen: copied %.3f screens, blended %.3f\n", copied, blended);
    if (f != stderr) fclose(f);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    REAL("SDL_RenderPresent", PresentFn);
    // Raised after the frame's draws were tallied, and before Write, which needs this frame in its
    // count.
    ++presents;
    real(r);
    const char* at = getenv("PIXELCOUNT_AT");
    // presents passes each number once, so the table is written a single time.
    if (at && presents == atol(at)) Write();
}
