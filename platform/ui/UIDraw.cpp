#include "platform/ui/UIDraw.h"

#include "platform/render/SoftBlit.h"

#include <cmath>
#include <vector>

namespace {
struct Scaled {
    SDL_Texture* source = nullptr;  // what it was made from: a new upload means a new copy
    SDL_Texture* copy = nullptr;
    unsigned long long lastUsed = 0;
    int draws = 0;  // since made
    SoftBlit::Ink ink;  // of `copy` once it is readable
    void Destroy() {
        if (copy) SDL_DestroyTexture(copy);
        copy = nullptr;
        ink = {};
    }
};
// A copy not drawn for two seconds goes (a popup closed, a bar resized).
UIFrameCache<Scaled>& C() {
    static UIFrameCache<Scaled> c(120);
    return c;
}

// Parts of a picture and where they go in a copy.
struct Piece {
    SDL_Rect src, dst;
};

// The `pieces` of `texture` drawn into a new w x h texture, alpha kept as it is; the rest clear.
SDL_Texture* MakeCopy(SDL_Renderer* r, SDL_Texture* texture, int w, int h, const Piece* pieces, int n) {
    SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(texture, &mode);
    if (SDL_SetRenderTarget(r, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    for (int i = 0; i < n; ++i) SDL_RenderCopy(r, texture, &pieces[i].src, &pieces[i].dst);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(r, previous);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

// The entry's copy made (again when its source was uploaded anew), and made readable by our
// own blits once drawn again (a part whose size changes every frame, tweened, is not worth
// moving).
void Prepare(Scaled& e, SDL_Renderer* r, SDL_Texture* texture, int w, int h, const Piece* pieces, int n) {
    if (e.source != texture || !e.copy) {
        e.Destroy();
        e.copy = MakeCopy(r, texture, w, h, pieces, n);
        e.source = texture;
        e.draws = 0;
    }
    if (e.copy && ++e.draws == 2) {
        e.copy = SoftBlit::Readable(r, e.copy);
        e.ink = SoftBlit::InkOf(e.copy);
    }
}

template <class T>
void AppendBytes(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The texels of a tw x th picture that (u0, v0)-(u1, v1) cover, v running down. Every draw of a
// picture part rounds them this way, so a 9-slice drawn as one copy takes its parts' texels.
SDL_Rect TexelsOf(float u0, float v0, float u1, float v1, int tw, int th) {
    return {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
            static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
}
}  // namespace

namespace UIDraw {
SDL_Color ToSDL(Color c, float alpha) {
    auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

namespace {
// The pixels an upright quad covers: edges on whole pixels, so parts that meet (a 9-slice's)
// share them with no seam between.
SDL_FRect UprightPixels(const Affine2D& toScreen, Rect local, int screenHeight) {
    const Vector2 lo = toScreen.Apply({local.x, local.y});
    const Vector2 hi = toScreen.Apply({local.x + local.width, local.y + local.height});
    const float x0 = std::round(lo.x), x1 = std::round(hi.x);
    const float y0 = std::round(static_cast<float>(screenHeight) - hi.y);
    const float y1 = std::round(static_cast<float>(screenHeight) - lo.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// `src` of `texture` at the screen pixels `dst`, tinted by `color`.
void Copy(const UIDrawContext& ctx, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color,
          const SoftBlit::Ink* ink) {
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    if (ctx.software && SoftBlit::Copy(ctx.renderer, texture, src, dst, color.r, color.g, color.b, color.a, blend, ink))
        return;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(ctx.renderer, texture, &src, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}
}  // namespace

bool UprightSize(const Affine2D& m, Rect local, int screenHeight, int& w, int& h) {
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
    // The size Quad draws it at: rounding the size instead of the edges is a pixel off for
    // about half the positions, and then every frame is a rescale.
    const SDL_FRect px = UprightPixels(m, local, screenHeight);
    w = static_cast<int>(px.w);
    h = static_cast<int>(px.h);
    return w > 0 && h > 0;
}

void SpriteQuad(const UIDrawContext& ctx, const std::string& name, SDL_Texture* texture, const Affine2D& toScreen,
                Rect whole, float u0, float v0, float u1, float v1, Rect crop, SDL_Color color) {
    const Rect part{whole.x + crop.x * whole.width, whole.y + crop.y * whole.height, crop.width * whole.width,
                    crop.height * whole.height};
    // Texture coordinates of the cropped part, within (u0, v0)-(u1, v1); v runs down.
    auto U = [&](float f) { return u0 + (u1 - u0) * f; };
    auto V = [&](float f) { return v1 + (v0 - v1) * f; };
    int w = 0, h = 0, tw = 0, th = 0;
    if (!ctx.software || !texture || color.a == 0 || !UprightSize(toScreen, whole, ctx.height, w, h) ||
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) {
        Quad(ctx, texture, toScreen, part, U(crop.x), V(crop.y + crop.height), U(crop.x + crop.width), V(crop.y), color);
        return;
    }
    const SDL_Rect src = TexelsOf(u0, v0, u1, v1, tw, th);
    if (src.w <= 0 || src.h <= 0) return;
    if (src.w == w && src.h == h) {
        Quad(ctx, texture, toScreen, part, U(crop.x), V(crop.y + crop.height), U(crop.x + crop.width), V(crop.y), color);
        return;
    }
    // The picture part, then the size it is scaled to; built in place, as this runs for most
    // widgets every frame.
    static std::string family, key;
    family.assign(name);
    family += '\x1f';
    AppendBytes(family, src);
    key.assign(family);
    key += '>';
    AppendBytes(key, w);
    AppendBytes(key, h);
    Scaled& e = C().Use(ctx.renderer, key, family, w, h);
    const Piece whole1{src, {0, 0, w, h}};
    Prepare(e, ctx.renderer, texture, w, h, &whole1, 1);
    const float cu0 = crop.x, cu1 = crop.x + crop.width, cv0 = 1 - (crop.y + crop.height), cv1 = 1 - crop.y;
    if (e.copy) Quad(ctx, e.copy, toScreen, part, cu0, cv0, cu1, cv1, color, e.ink.Empty() ? nullptr : &e.ink);
    else Quad(ctx, texture, toScreen, part, U(crop.x), V(crop.y + crop.height), U(crop.x + crop.width), V(crop.y), color);
}

void Sliced(const UIDrawContext& ctx, const std::string& name, SDL_Texture* texture, const Affine2D& toScreen,
            const float xs[4], const float ys[4], const float us[4], const float vs[4], SDL_Color color) {
    auto partByPart = [&] {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (part.width > 0 && part.height > 0)
                    SpriteQuad(ctx, name, texture, toScreen, part, us[i], vs[j + 1], us[i + 1], vs[j], kAll, color);
            }
    };
    Uint32 format = 0;
    int tw = 0, th = 0;
    const bool upright = toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0;
    // Parts of a picture uploaded in the screen's format (opaque) are not blended: left to them.
    if (!ctx.software || !texture || color.a == 0 || !upright ||
        SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return partByPart();
    // The pixels and texels each part would be drawn with alone.
    Piece pieces[9];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (!(part.width > 0 && part.height > 0)) continue;
            const SDL_FRect px = UprightPixels(toScreen, part, ctx.height);
            if (px.w <= 0 || px.h <= 0) continue;  // drawn alone, it shows nothing either
            const SDL_Rect src = TexelsOf(us[i], vs[j + 1], us[i + 1], vs[j], tw, th);
            if (src.w <= 0 || src.h <= 0) return partByPart();
            pieces[n++] = {src, {static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.w),
                                 static_cast<int>(px.h)}};
        }
    if (n == 0) return;
    // One copy of the whole is the same pixels only where the parts tile it, none over another.
    SDL_Rect box = pieces[0].dst;
    long long area = 0;
    for (int k = 0; k < n; ++k) {
        SDL_UnionRect(&box, &pieces[k].dst, &box);
        area += static_cast<long long>(pieces[k].dst.w) * pieces[k].dst.h;
        for (int l = 0; l < k; ++l)
            if (SDL_HasIntersection(&pieces[k].dst, &pieces[l].dst)) return partByPart();
    }
    if (area != static_cast<long long>(box.w) * box.h) return partByPart();
    // Built in place, as SpriteQuad's keys are: this runs for every panel every frame.
    static std::string family, key;
    family.assign(name);
    family += "\x1f" "9";
    for (int k = 0; k < n; ++k) {
        pieces[k].dst.x -= box.x;
        pieces[k].dst.y -= box.y;
        AppendBytes(family, pieces[k].src);
    }
    key.assign(family);
    key += '>';
    for (int k = 0; k < n; ++k) AppendBytes(key, pieces[k].dst);
    Scaled& e = C().Use(ctx.renderer, key, family, box.w, box.h);
    Prepare(e, ctx.renderer, texture, box.w, box.h, pieces, n);
    if (!e.copy) return partByPart();
    const SDL_FRect at{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                       static_cast<float>(box.h)};
    Copy(ctx, e.copy, {0, 0, box.w, box.h}, at, color, e.ink.Empty() ? nullptr : &e.ink);
}

void EndFrame() { C().EndFrame(); }
void ReleaseTextures(SDL_Renderer* renderer) { C().Release(renderer); }

void Triangles(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, const Vector2* positions,
               const Vector2* uvs, int vertexCount, const int* indices, int indexCount, SDL_Color color) {
    if (!ctx.renderer || vertexCount <= 0 || indexCount <= 0 || color.a == 0) return;
    static std::vector<SDL_Vertex> verts;  // reused: the UI draws many small batches a frame
    verts.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vector2 p = toScreen.Apply(positions[i]);
        verts[i].position = {p.x, static_cast<float>(ctx.height) - p.y};
        verts[i].color = color;
        verts[i].tex_coord = uvs ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
    }
    if (!texture) SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, texture, verts.data(), vertexCount, indices, indexCount);
}

void Quad(const UIDrawContext& ctx, SDL_Texture* texture, const Affine2D& toScreen, Rect local, float u0, float v0,
          float u1, float v1, SDL_Color color, const SoftBlit::Ink* ink) {
    if (!ctx.renderer || color.a == 0) return;
    // Scaled to nothing (a widget tweened in from zero): no pixel to draw, and on the software
    // renderer even empty triangles cost as much as a large copy.
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0 || local.width == 0 || local.height == 0) return;
    // Most widgets are upright rectangles: a plain copy is many times cheaper than
    // triangles on the software renderer of headless runs, and no dearer elsewhere.
    if (toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0) {
        const SDL_FRect dst = UprightPixels(toScreen, local, ctx.height);
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!texture) {
            if (ctx.software && SoftBlit::Fill(ctx.renderer, dst, color.r, color.g, color.b, color.a, SDL_BLENDMODE_BLEND))
                return;
            SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(ctx.renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(ctx.renderer, &dst);
            return;
        }
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
            const SDL_Rect src = TexelsOf(u0, v0, u1, v1, tw, th);
            if (src.w <= 0 || src.h <= 0) return;
            Copy(ctx, texture, src, dst, color, ink);
            return;
        }
    }
    const Vector2 pos[4] = {{local.x, local.y + local.height},
                            {local.x + local.width, local.y + local.height},
                            {local.x + local.width, local.y},
                            {local.x, local.y}};
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Triangles(ctx, texture, toScreen, pos, uv, 4, idx, 6, color);
}
}  // namespace UIDraw
