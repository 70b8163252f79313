#include "platform/render/RenderContext.h"

#include <SDL.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Occlusion.h"
#include "platform/render/SoftBlit.h"
#include "platform/render/SoftRotate.h"
#include "platform/render/Texture.h"

// One back-end call kept while replaying, with the texture state it is made with.
struct BackEndCopy {
    enum class Kind : uint8_t { Copy, Clear, Rect, Line } kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};  // Line: from (x, y) to (w, h)
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{255, 255, 255, 255};  // a copy's colour and alpha mods; else the draw colour
    bool opaque = false;  // every pixel written fully opaque
    bool filled = false;
};

namespace {
// The back-end call of one kept copy, or of the part `to` of it (texels one to one on pixels).
void Issue(SDL_Renderer* renderer, const BackEndCopy& c, const SDL_Rect& src, const SDL_FRect& dst) {
    if (c.angle == 0 && c.flip == SDL_FLIP_NONE &&
        SoftBlit::Copy(renderer, c.texture, src, dst, c.color.r, c.color.g, c.color.b, c.color.a, c.blend))
        return;
    if ((c.angle != 0 || c.flip != SDL_FLIP_NONE) &&
        SoftRotate::Copy(renderer, c.texture, src, dst, c.angle, c.flip, c.color.r, c.color.g, c.color.b, c.color.a,
                         c.blend))
        return;
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    SDL_SetTextureBlendMode(c.texture, c.blend);
    if (c.angle == 0 && c.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, c.texture, &src, &dst);
    else SDL_RenderCopyExF(renderer, c.texture, &src, &dst, c.angle, nullptr, c.flip);
}

void IssueOther(SDL_Renderer* renderer, const BackEndCopy& c) {
    if (c.kind == BackEndCopy::Kind::Rect && c.filled &&
        SoftBlit::Fill(renderer, c.dst, c.color.r, c.color.g, c.color.b, c.color.a, SDL_BLENDMODE_BLEND))
        return;
    SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
    switch (c.kind) {
        case BackEndCopy::Kind::Clear: SDL_RenderClear(renderer); break;
        case BackEndCopy::Kind::Rect:
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            if (c.filled) SDL_RenderFillRectF(renderer, &c.dst);
            else SDL_RenderDrawRectF(renderer, &c.dst);
            break;
        case BackEndCopy::Kind::Line:
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderDrawLineF(renderer, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
            break;
        case BackEndCopy::Kind::Copy: break;
    }
}

bool Whole(float v) { return v == std::floor(v) && std::fabs(v) < (1 << 24); }

// How the hiding pass sees a kept call.
CoverCopy CoverOf(const BackEndCopy& c, int width, int height) {
    CoverCopy out;
    switch (c.kind) {
        case BackEndCopy::Kind::Clear:
            out.box = {0, 0, width, height};
            out.opaque = true;
            return out;
        case BackEndCopy::Kind::Rect:
        case BackEndCopy::Kind::Line: out.keep = true; return out;
        case BackEndCopy::Kind::Copy: break;
    }
    const SDL_FRect& d = c.dst;
    if (c.angle != 0) {
        // Turned about its centre: everything it may touch is within its diagonal.
        const float reach = 0.5f * std::sqrt(d.w * d.w + d.h * d.h) + 1;
        const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
        out.box = {static_cast<int>(std::floor(cx - reach)), static_cast<int>(std::floor(cy - reach)),
                   static_cast<int>(std::ceil(cx + reach)), static_cast<int>(std::ceil(cy + reach))};
        return out;
    }
    const bool exact = Whole(d.x) && Whole(d.y) && Whole(d.w) && Whole(d.h);
    // A rectangle off whole pixels may touch every pixel it reaches into.
    out.box = {static_cast<int>(std::floor(d.x)) - (exact ? 0 : 1), static_cast<int>(std::floor(d.y)) - (exact ? 0 : 1),
               static_cast<int>(std::ceil(d.x + d.w)) + (exact ? 0 : 1),
               static_cast<int>(std::ceil(d.y + d.h)) + (exact ? 0 : 1)};
    out.opaque = exact && c.opaque && c.color.a == 255;
    out.divisible = exact && c.src.w == static_cast<int>(d.w) && c.src.h == static_cast<int>(d.h);
    return out;
}
}  // namespace

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// One run of texture along an axis: a share [t0, t1] of the quad and the texels it shows.
struct Span {
    float t0, t1;
    int src, len;
};

// Cuts the range [start, start + length) of texture repeats at every whole repeat, each
// part showing its texels of a texture `texels` wide. Texel edges are whole numbers, so
// the quad's shares are taken from the rounded edges: the picture keeps its scale.
// `downward` counts texels from the top while the coordinate runs up (v).
void Split(float start, float length, int texels, bool downward, std::vector<Span>& out) {
    out.clear();
    const double end = static_cast<double>(start) + length;
    for (double k = std::floor(start); k < end; k += 1) {
        const double a = std::max<double>(start, k), b = std::min(end, k + 1);
        int c0 = static_cast<int>(std::lround((a - k) * texels));
        int c1 = static_cast<int>(std::lround((b - k) * texels));
        if (c1 <= c0) continue;
        const float t0 = static_cast<float>((k + static_cast<double>(c0) / texels - start) / length);
        const float t1 = static_cast<float>((k + static_cast<double>(c1) / texels - start) / length);
        if (downward) out.push_back({t0, t1, texels - c1, c1 - c0});
        else out.push_back({t0, t1, c0, c1 - c0});
    }
}

// A copy of `src` to `dst` region by region (see InkRegion), each through `copy(from, to,
// blend, opaque)`. Opaque regions need no blending unless the whole draw is see-through
// (`solid` false). Scaled, a region's edges map through the same scale, so regions that
// meet still meet.
template <class CopyFn>
void CopyInkOnly(const SDL_Rect& src, const SDL_Rect& dst, const std::vector<InkRegion>& regions, bool solid,
                 CopyFn copy) {
    const bool same = dst.w == src.w && dst.h == src.h;
    const float sx = static_cast<float>(dst.w) / src.w, sy = static_cast<float>(dst.h) / src.h;
    for (const InkRegion& r : regions) {
        const int x0 = std::max(r.x0, src.x), x1 = std::min(r.x1, src.x + src.w);
        const int y0 = std::max(r.y0, src.y), y1 = std::min(r.y1, src.y + src.h);
        if (x1 <= x0 || y1 <= y0) continue;
        const bool opaque = r.opaque && solid;
        const SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
        if (same) {
            const SDL_FRect to{static_cast<float>(dst.x + x0 - src.x), static_cast<float>(dst.y + y0 - src.y),
                               static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
            copy(from, to, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, opaque);
        } else {
            const float left = dst.x + (x0 - src.x) * sx, top = dst.y + (y0 - src.y) * sy;
            const SDL_FRect to{left, top, dst.x + (x1 - src.x) * sx - left, dst.y + (y1 - src.y) * sy - top};
            copy(from, to, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, opaque);
        }
    }
}

// A piece's pixel interval along one axis, [lo, hi).
struct PixelSpan {
    int lo, hi;
};

// The pixel intervals of `spans` along one axis, `at(t)` giving the pixel of the quad's share t.
// Edges are rounded, not positions and sizes apart, so neighbouring pieces meet exactly. A
// picture made at the drawn size (a repeat `repeatPixels` wide, within a pixel of its `texels`)
// is laid texel for texel instead: a piece is never a rounding pixel wider than its texels,
// which would have the back-end rescale the whole piece. Each piece still starts at its own
// rounded edge, or a pixel before it where that would leave a gap, so repeats do not drift.
template <class At>
void PixelEdges(const std::vector<Span>& spans, float repeatPixels, int texels, At at, std::vector<PixelSpan>& out) {
    out.clear();
    if (spans.empty()) return;
    if (std::fabs(repeatPixels - texels) < 1) {
        const bool forward = at(1) >= at(0);
        int end = static_cast<int>(std::lround(at(spans.front().t0)));
        for (const Span& s : spans) {
            const int rounded = static_cast<int>(std::lround(at(s.t0)));
            const int start = forward ? std::min(rounded, end) : std::max(rounded, end);
            end = forward ? start + s.len : start - s.len;
            out.push_back({std::min(start, end), std::max(start, end)});
        }
        return;
    }
    for (const Span& s : spans) {
        const int a = static_cast<int>(std::lround(at(s.t0))), b = static_cast<int>(std::lround(at(s.t1)));
        out.push_back({std::min(a, b), std::max(a, b)});
    }
}

// Below this many texels a picture is drawn whole on a GPU: splitting it would cost more calls than it saves.
constexpr int kInkAreaOnGpu = 256 * 256;

bool ReportOnce(const std::string& what) {
    static std::set<std::string> reported;
    return reported.insert(what).second;
}
}  // namespace

namespace {
bool Same(const Affine2D& a, const Affine2D& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
}  // namespace

bool DrawCommand::operator==(const DrawCommand& o) const {
    if (kind != o.kind || color != o.color) return false;
    switch (kind) {
        case Kind::Texture:
            return texture == o.texture && Same(toPixel, o.toPixel) && draw.size == o.draw.size &&
                   draw.pivot == o.draw.pivot && draw.tint == o.draw.tint && Same(draw.uv, o.draw.uv) &&
                   draw.flipX == o.draw.flipX && draw.flipY == o.draw.flipY;
        case Kind::Rect: return Same(rect, o.rect) && filled == o.filled;
        case Kind::Line: return from == o.from && to == o.to;
        case Kind::Clear: return true;
    }
    return false;
}

void RenderContext::Replay(const std::vector<DrawCommand>& commands) {
    std::vector<DrawCommand>* recording = recording_;
    recording_ = nullptr;
    static thread_local std::vector<BackEndCopy> kept;
    kept.clear();
    batch_ = &kept;
    for (const DrawCommand& c : commands) {
        switch (c.kind) {
            case DrawCommand::Kind::Texture: DrawTexturePixels(c.texture, c.toPixel, c.draw); break;
            case DrawCommand::Kind::Rect: DrawRect(c.rect, c.color, c.filled); break;
            case DrawCommand::Kind::Line: DrawLine(c.from, c.to, c.color); break;
            case DrawCommand::Kind::Clear: Clear(c.color); break;
        }
    }
    Flush();
    batch_ = nullptr;
    recording_ = recording;
}

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height, const Affine2D& worldToPixel)
    : renderer_(renderer), width_(width), height_(height), worldToPixel_(worldToPixel) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void RenderContext::Clear(Color c) {
    if (recording_) {
        DrawCommand& d = recording_->emplace_back();
        d.kind = DrawCommand::Kind::Clear;
        d.color = c;
        return;
    }
    BackEndCopy k;
    k.kind = BackEndCopy::Kind::Clear;
    k.color = {Channel(c.r), Channel(c.g), Channel(c.b), 255};
    if (batch_) batch_->push_back(k);
    else IssueOther(renderer_, k);
}

void RenderContext::DrawTexture(Texture* texture, const Affine2D& world, const TextureDraw& draw) {
    DrawTexturePixels(texture, worldToPixel_ * world, draw);
}

void RenderContext::DrawTexturePixels(Texture* texture, const Affine2D& localToPixel, const TextureDraw& d) {
    if (recording_) {
        DrawCommand& c = recording_->emplace_back();
        c.kind = DrawCommand::Kind::Texture;
        c.texture = texture;
        c.toPixel = localToPixel;
        c.draw = d;
        return;
    }
    if (!texture || d.tint.a <= 0 || d.uv.width <= 0 || d.uv.height <= 0) return;
    if (std::fabs(d.size.x) < 1e-6f || std::fabs(d.size.y) < 1e-6f) return;
    // Flips mirror about the pivot, which is the local origin.
    const Affine2D m = localToPixel * Affine2D{d.flipX ? -1.0f : 1.0f, 0, 0, d.flipY ? -1.0f : 1.0f, 0, 0};
    const float x0 = -d.pivot.x * d.size.x, y0 = -d.pivot.y * d.size.y;
    const float w = d.size.x, h = d.size.y;

    // Whole quad off screen: nothing to do.
    {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (Vector2 corner : {Vector2{x0, y0}, Vector2{x0 + w, y0}, Vector2{x0, y0 + h}, Vector2{x0 + w, y0 + h}}) {
            const Vector2 p = m.Apply(corner);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        if (maxX < 0 || maxY < 0 || minX > width_ || minY > height_) return;
    }

    // The back-end draws a rectangle rotated by an angle and mirrored along its own axes;
    // read those off the local x and local down directions in pixels.
    const Vector2 ex{m.a, m.b}, down{-m.c, -m.d};
    const float lenX = ex.Length(), lenY = down.Length();
    if (lenX < 1e-6f || lenY < 1e-6f) return;
    double angle = std::atan2(ex.y, ex.x) * Mathf::Rad2Deg;
    const float texDownX = -ex.y / lenX, texDownY = ex.x / lenX;  // the picture's down once rotated
    bool flipH = false;
    bool flipV = texDownX * down.x + texDownY * down.y < 0;
    // Turned half a circle is the same as mirrored both ways, which the back-end blits without rotating.
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
        angle = 0;
        flipH = !flipH;
        flipV = !flipV;
    }
    if (std::fabs(angle) < 1e-3) angle = 0;
    const bool axisAligned = angle == 0 && std::fabs(m.b) < 1e-4f * lenX && std::fabs(m.c) < 1e-4f * lenY;

    SDL_Texture* tex = nullptr;
    int tw = texture->width(), th = texture->height();
    if (axisAligned) {
        // Rescaling every pixel every frame is what a CPU (or a GPU emulated on one) pays most
        // for; resample once instead.
        const int rw = static_cast<int>(std::lround(lenX * w / d.uv.width));
        const int rh = static_cast<int>(std::lround(lenY * h / d.uv.height));
        if (rw != tw || rh != th) {
            if (SDL_Texture* r = texture->Resampled(renderer_, rw, rh)) {
                tex = r;
                tw = rw;
                th = rh;
            }
        }
    }
    if (!tex) tex = texture->Native(renderer_);
    if (!tex) return;
    const long long pieces = static_cast<long long>(std::ceil(d.uv.width) + 1) * static_cast<long long>(std::ceil(d.uv.height) + 1);
    if (pieces > kMaxPieces) {
        if (ReportOnce("pieces:" + texture->name()))
            Log::Error("texture " + texture->name() + ": repeated " + std::to_string(pieces) +
                       " times in one draw, more than " + std::to_string(kMaxPieces) + "; not drawn");
        return;
    }

    // Opaque pictures drawn fully opaque and upright need no blending: a plain copy. Turned,
    // the corners around the picture must stay clear, not black.
    const bool solid = d.tint.a >= 1;
    const bool opaque = texture->isOpaque() && solid && axisAligned;
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    look_ = {Channel(d.tint.r), Channel(d.tint.g), Channel(d.tint.b), Channel(d.tint.a)};
    // Only the picture's ink is drawn: clear parts are skipped and opaque ones copied
    // plainly, which is most of what a backdrop layer costs.
    const std::vector<InkRegion>* ink = !texture->isOpaque() ? texture->RegionsOf(tex) : nullptr;
    const auto flip = static_cast<SDL_RendererFlip>((flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0));

    static thread_local std::vector<Span> us, vs;
    Split(d.uv.x, d.uv.width, tw, false, us);
    Split(d.uv.y, d.uv.height, th, true, vs);
    if (axisAligned) {
        // x follows u alone and y follows v alone: each axis's pixel edges are found once.
        static thread_local std::vector<PixelSpan> xs, ys;
        PixelEdges(us, lenX * w / d.uv.width, tw, [&](float t) { return m.Apply({x0 + t * w, y0}).x; }, xs);
        PixelEdges(vs, lenY * h / d.uv.height, th, [&](float t) { return m.Apply({x0, y0 + t * h}).y; }, ys);
        for (size_t j = 0; j < vs.size(); ++j) {
            const PixelSpan& py = ys[j];
            if (py.hi <= py.lo || py.hi <= 0 || py.lo >= height_) continue;
            for (size_t i = 0; i < us.size(); ++i) {
                const PixelSpan& px = xs[i];
                if (px.hi <= px.lo || px.hi <= 0 || px.lo >= width_) continue;
                const SDL_Rect src{us[i].src, vs[j].src, us[i].len, vs[j].len};
                const SDL_Rect dst{px.lo, py.lo, px.hi - px.lo, py.hi - py.lo};
                // Large pictures with clear parts are drawn by their inked regions alone (on any
                // back-end: a GPU emulated on the CPU pays for every covered pixel too).
                if (ink && flip == SDL_FLIP_NONE && (software_ || src.w * src.h >= kInkAreaOnGpu)) {
                    CopyInkOnly(src, dst, *ink, solid, [&](const SDL_Rect& from, const SDL_FRect& to, SDL_BlendMode mode,
                                                           bool opaqueRegion) {
                        Copy(tex, from, to, 0, SDL_FLIP_NONE, mode, opaqueRegion);
                    });
                    continue;
                }
                const SDL_FRect to{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                                   static_cast<float>(dst.h)};
                Copy(tex, src, to, 0, flip, blend, opaque);
            }
        }
        return;
    }
    for (const Span& v : vs) {
        const float ly0 = y0 + v.t0 * h, ly1 = y0 + v.t1 * h;
        for (const Span& u : us) {
            const float lx0 = x0 + u.t0 * w, lx1 = x0 + u.t1 * w;
            const SDL_Rect src{u.src, v.src, u.len, v.len};
            const Vector2 c = m.Apply({(lx0 + lx1) / 2, (ly0 + ly1) / 2});
            const float pw = (lx1 - lx0) * lenX, ph = (ly1 - ly0) * lenY;
            const float reach = 0.5f * std::sqrt(pw * pw + ph * ph);
            if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > width_ || c.y - reach > height_) continue;
            const SDL_FRect dst{c.x - std::fabs(pw) / 2, c.y - std::fabs(ph) / 2, std::fabs(pw), std::fabs(ph)};
            Copy(tex, src, dst, angle, flip, blend, false);
        }
    }
}


void RenderContext::Copy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip,
                         int blend, bool opaque) {
    BackEndCopy c;
    c.texture = tex;
    c.src = src;
    c.dst = dst;
    c.angle = angle;
    c.flip = static_cast<SDL_RendererFlip>(flip);
    c.blend = static_cast<SDL_BlendMode>(blend);
    c.color = {look_.r, look_.g, look_.b, look_.a};
    c.opaque = opaque;
    if (batch_) {
        batch_->push_back(c);
        return;
    }
    Issue(renderer_, c, src, dst);
    ++stats_.copies;
}

void RenderContext::Flush() {
    std::vector<BackEndCopy>& kept = *batch_;
    static thread_local std::vector<CoverCopy> covers;
    static thread_local std::vector<VisibleCopy> visible;
    static thread_local std::vector<PixelBox> parts;
    covers.clear();
    for (const BackEndCopy& c : kept) covers.push_back(CoverOf(c, width_, height_));
    Occlusion::Hide(covers, visible, parts);
    for (size_t i = 0; i < kept.size(); ++i) {
        const BackEndCopy& c = kept[i];
        const VisibleCopy& v = visible[i];
        if (c.kind != BackEndCopy::Kind::Copy) {
            if (v.whole) IssueOther(renderer_, c);
            continue;
        }
        if (v.whole) {
            Issue(renderer_, c, c.src, c.dst);
            ++stats_.copies;
            continue;
        }
        // Parts of a copy whose texels lie one to one on its pixels (mirrored if it is flipped).
        const PixelBox& box = covers[i].box;
        for (int k = v.first; k < v.first + v.count; ++k) {
            const PixelBox& p = parts[k];
            const int dx = c.flip & SDL_FLIP_HORIZONTAL ? box.x1 - p.x1 : p.x0 - box.x0;
            const int dy = c.flip & SDL_FLIP_VERTICAL ? box.y1 - p.y1 : p.y0 - box.y0;
            const SDL_Rect src{c.src.x + dx, c.src.y + dy, p.x1 - p.x0, p.y1 - p.y0};
            const SDL_FRect dst{static_cast<float>(p.x0), static_cast<float>(p.y0), static_cast<float>(p.x1 - p.x0),
                                static_cast<float>(p.y1 - p.y0)};
            Issue(renderer_, c, src, dst);
            ++stats_.copies;
        }
    }
    kept.clear();
}

void RenderContext::DrawRect(Rect r, Color c, bool filled) {
    if (recording_) {
        DrawCommand& d = recording_->emplace_back();
        d.kind = DrawCommand::Kind::Rect;
        d.rect = r;
        d.color = c;
        d.filled = filled;
        return;
    }
    const Vector2 a = WorldToPixel({r.x, r.y}), b = WorldToPixel({r.x + r.width, r.y + r.height});
    BackEndCopy k;
    k.kind = BackEndCopy::Kind::Rect;
    k.dst = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    k.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    k.filled = filled;
    if (batch_) batch_->push_back(k);
    else IssueOther(renderer_, k);
}

void RenderContext::DrawLine(Vector2 from, Vector2 to, Color c) {
    if (recording_) {
        DrawCommand& d = recording_->emplace_back();
        d.kind = DrawCommand::Kind::Line;
        d.from = from;
        d.to = to;
        d.color = c;
        return;
    }
    const Vector2 a = WorldToPixel(from), b = WorldToPixel(to);
    BackEndCopy k;
    k.kind = BackEndCopy::Kind::Line;
    k.dst = {a.x, a.y, b.x, b.y};
    k.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    if (batch_) batch_->push_back(k);
    else IssueOther(renderer_, k);
}
