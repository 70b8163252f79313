/*
 * Turns an image's fields and laid-out geometry into UIDraw calls. Draw looks the sprite up in the
 * texture cache, optionally fits the rectangle to its proportions, then picks a path by fill
 * method: a nine-part picture, a cropped quad, or a triangle fan for a partial radial fill. The
 * fan is built in a unit square with y up and only then mapped to the rectangle and the texture.
 * ReadFields fills the same fields from JSON.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/Fields.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIRect.h"
#include "platform/render/Texture.h"

namespace {
// Where a ray from the centre of the unit square at `degrees` leaves it.
Vector2 OnSquare(float degrees) {
    // Scaling the direction so its longer component becomes 0.5 puts the point on an edge: 45
    // degrees gives the corner (1, 1), 0 degrees gives (1, 0.5). Cosine and sine are never both
    // zero, so the division holds.
    const float r = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(r), dy = std::sin(r);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

float OriginDegrees(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return 90;
        case FillOrigin::Left: return 180;
        // Default lands here too, so a radial fill with no origin starts at the bottom.
        default: return 270;  // bottom
    }
}

Rect FitAspect(Rect r, Vector2 native) {
    // A plain colour has no native size and keeps its rectangle; this also guards the divisions
    // below.
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float want = native.x / native.y;
    // Too wide, so height decides: a square sprite in 200 x 100 becomes 100 x 100, moved right by
    // 50.
    if (r.width / r.height > want) {
        const float w = r.height * want;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / want;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Unit-square points -> local positions and texture coordinates.
void DrawUnitPolygon(const UIDrawContext& ctx, SDL_Texture* tex, const UIGeometry& g, Rect r,
                     const std::vector<Vector2>& unit, const std::vector<int>& indices, SDL_Color color) {
    std::vector<Vector2> pos(unit.size()), uv(unit.size());
    for (size_t i = 0; i < unit.size(); ++i) {
        pos[i] = {r.x + unit[i].x * r.width, r.y + unit[i].y * r.height};
        // The unit square has y up and textures have v down, hence the flip.
        uv[i] = {unit[i].x, 1.0f - unit[i].y};
    }
    UIDraw::Triangles(ctx, tex, g.toScreen, pos.data(), uv.data(), static_cast<int>(pos.size()), indices.data(),
                      static_cast<int>(indices.size()), color);
}

void DrawRadial(const UIDrawContext& ctx, SDL_Texture* tex, const UIGeometry& g, Rect r, float amount,
                FillOrigin origin, bool clockwise, SDL_Color color) {
    const float start = OriginDegrees(origin);
    const float sweep = 360.0f * amount;
    const float dir = clockwise ? -1.0f : 1.0f;
    // The fan follows the square's edge, so corners inside the sweep are vertices too.
    std::vector<float> along{0};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Distance from the start to this corner, measured along the sweep. Adding 720 keeps
        // fmod's input positive, since the product can go down to -315. Clockwise from the top,
        // the corner at 45 gives (45 - 90) * -1 = 45.
        float d = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (d > 0 && d < sweep) along.push_back(d);
    }
    // Corners were tested by angle, not by sweep distance: counterclockwise from the bottom they
    // come as 135, 225, 315, 45. The fan needs them in order or its triangles would overlap.
    std::sort(along.begin(), along.end());
    along.push_back(sweep);
    std::vector<Vector2> unit{{0.5f, 0.5f}};
    for (float d : along) unit.push_back(OnSquare(start + dir * d));
    std::vector<int> idx;
    // Vertex 0 is the centre. A quarter from the top has edge points at 0, 45 and 90, which makes
    // two triangles.
    for (int i = 1; i + 1 < static_cast<int>(unit.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    DrawUnitPolygon(ctx, tex, g, r, unit, idx, color);
}

void DrawSliced(const UIDrawContext& ctx, const std::string& name, SDL_Texture* tex, const UIGeometry& g, Rect r,
                SliceBorder b, Vector2 native, SDL_Color color) {
    // Borders shrink together when the rectangle is smaller than they are.
    const float fx = b.left + b.right > r.width && b.left + b.right > 0 ? r.width / (b.left + b.right) : 1.0f;
    // Borders of 30 and 30 in a length of 40 scale by 2/3 to 20 each, leaving the middle part
    // empty.
    const float fy = b.bottom + b.top > r.height && b.bottom + b.top > 0 ? r.height / (b.bottom + b.top) : 1.0f;
    const float xs[4] = {r.x, r.x + b.left * fx, r.x + r.width - b.right * fx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.bottom * fy, r.y + r.height - b.top * fy, r.y + r.height};
    // Texture cuts use the unshrunk borders, so a small panel squeezes its corners instead of
    // cropping them. The caller ensures that `native` is above zero.
    const float us[4] = {0, b.left / native.x, 1 - b.right / native.x, 1};
    // Runs from 1 down to 0 because `ys` goes upwards.
    const float vs[4] = {1, 1 - b.bottom / native.y, b.top / native.y, 0};
    UIDraw::Sliced(ctx, name, tex, g.toScreen, xs, ys, us, vs, color);
}
}  // namespace

Vector2 UIImage::NativeSize() const {
    if (sprite.empty()) return {};
    const Texture* t = TextureCache::Get(sprite);
    return {static_cast<float>(t->width()), static_cast<float>(t->height())};
}

void UIImage::SetNativeSize() {
    auto* rect = GetComponent<UIRect>();
    const Vector2 n = NativeSize();
    if (!rect || n.x <= 0) return;
    // Only an axis whose two anchors coincide takes the sprite's size; a stretched axis is left
    // alone.
    if (rect->anchorMin.x == rect->anchorMax.x) rect->sizeDelta.x = n.x;
    if (rect->anchorMin.y == rect->anchorMax.y) rect->sizeDelta.y = n.y;
}

void UIImage::ReadFields(const nlohmann::json& j) {
    ReadGraphicFields(j);
    Fields::Read(j, "sprite", sprite);
    UIFields::ReadEnum(j, "fillMethod", fillMethod,
                       {{"None", FillMethod::None},
                        {"Horizontal", FillMethod::Horizontal},
                        {"Vertical", FillMethod::Vertical},
                        {"Radial360", FillMethod::Radial360}});
    UIFields::ReadEnum(j, "fillOrigin", fillOrigin,
                       {{"Left", FillOrigin::Left},
                        {"Right", FillOrigin::Right},
                        {"Bottom", FillOrigin::Bottom},
                        {"Top", FillOrigin::Top}});
    Fields::Read(j, "fillAmount", fillAmount);
    // Data may hold a number outside 0..1.
    fillAmount = Mathf::Clamp01(fillAmount);
    Fields::Read(j, "fillClockwise", fillClockwise);
    Fields::Read(j, "preserveAspect", preserveAspect);
    Fields::Read(j, "nativeSize", nativeSize);
    Fields::Note(j, "slice");
    if (auto it = j.find("slice"); it != j.end()) {
        const auto& v = *it;
        if (v.is_number()) {
            const float b = v.get<float>();
            slice = {b, b, b, b};
        } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); })) {
            // Same order as SliceBorder's members: left, bottom, right, top.
            slice = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
        } else {
            Log::Error("field 'slice': expected a border or [left, bottom, right, top]; keeping the default");
        }
    }
}

void UIImage::Draw(const UIDrawContext& ctx, const UIGeometry& g) {
    SDL_Texture* tex = nullptr;
    Vector2 native{};
    if (!sprite.empty()) {
        Texture* t = TextureCache::Get(sprite);  // a bad file shows as a magenta placeholder
        native = {static_cast<float>(t->width()), static_cast<float>(t->height())};
        tex = t->Native(ctx.renderer);
        // A null texture means a plain colour further down, so going on would paint a solid block
        // in place of the sprite.
        if (!tex) return;
    }
    Rect r = preserveAspect ? FitAspect(g.local, native) : g.local;
    const SDL_Color c = UIDraw::ToSDL(color, g.alpha);
    // The field is public and can be set without SetFillAmount, so it is clamped again.
    const float a = Mathf::Clamp01(fillAmount);
    switch (fillMethod) {
        case FillMethod::None:
            if (slice.Any() && tex && native.x > 0 && native.y > 0) DrawSliced(ctx, sprite, tex, g, r, slice, native, c);
            else UIDraw::SpriteQuad(ctx, sprite, tex, g.toScreen, r, 0, 0, 1, 1, UIDraw::kAll, c);
            return;
        case FillMethod::Horizontal: {
            if (a <= 0) return;
            const bool fromRight = fillOrigin == FillOrigin::Right;
            // Crop is a fraction from the lower-left: 0.25 from the right starts at 0.75 and is
            // 0.25 wide. Any origin but Right fills from the left.
            UIDraw::SpriteQuad(ctx, sprite, tex, g.toScreen, r, 0, 0, 1, 1, {fromRight ? 1 - a : 0, 0, a, 1}, c);
            return;
        }
        case FillMethod::Vertical: {
            if (a <= 0) return;
            const bool fromTop = fillOrigin == FillOrigin::Top;
            UIDraw::SpriteQuad(ctx, sprite, tex, g.toScreen, r, 0, 0, 1, 1, {0, fromTop ? 1 - a : 0, 1, a}, c);
            return;
        }
        case FillMethod::Radial360:
            if (a <= 0) return;
            // A full circle is the whole picture, so no fan is needed.
            if (a >= 1) UIDraw::SpriteQuad(ctx, sprite, tex, g.toScreen, r, 0, 0, 1, 1, UIDraw::kAll, c);
            else DrawRadial(ctx, tex, g, r, a, fillOrigin, fillClockwise, c);
            return;
    }
}
