/*
 * Gathers a sprite's fields into one TextureDraw and hands it to the context with the object's
 * world transform. Size and texture coordinates are worked out on each draw, while sortKey gives
 * layer, order and z separately. Texture and layer lookups are cached beside the name they were
 * made for, so changing the public name field is enough to bring a new lookup.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/data/Fields.h"
#include "platform/render/RenderContext.h"
#include "platform/engine/Scene.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Texture.h"

REGISTER_COMPONENT(SpriteRenderer);

Texture* SpriteRenderer::texture() const {
    if (sprite.empty()) return nullptr;
    // A null texture is not kept as an answer: the next call asks TextureCache again.
    if (!*texture_ || *textureName_ != sprite) {
        *texture_ = TextureCache::Get(sprite);
        *textureName_ = sprite;
    }
    return *texture_;
}

Vector2 SpriteRenderer::worldSize() const {
    Vector2 s = size;
    // Each axis is filled on its own: size {2, 0} with a 3 x 1 texture gives {2, 1}. Without a
    // texture the axis stays 0.
    if (s.x == 0 || s.y == 0) {
        const Texture* t = texture();
        const Vector2 natural = t ? t->worldSize() : Vector2{};
        if (s.x == 0) s.x = natural.x;
        if (s.y == 0) s.y = natural.y;
    }
    return s;
}

int SpriteRenderer::sortingLayer() const {
    // An empty name would equal an empty cached one, so the second test sends it to the lookup
    // every time.
    if (*layerName_ != sortingLayerName || layerName_->empty()) {
        *layer_ = SortingLayers::IndexOf(sortingLayerName);
        *layerName_ = sortingLayerName;
    }
    return *layer_;
}

Rect SpriteRenderer::uvRect() const {
    Vector2 offset = uvOffset, repeats = {1, 1};
    if (sharedMaterial) {
        offset += sharedMaterial->mainTextureOffset;
        repeats = sharedMaterial->mainTextureScale;
    }
    if (drawMode == SpriteDrawMode::Tiled) {
        if (const Texture* t = texture()) {
            const Vector2 s = worldSize(), tile = t->worldSize();
            // A size 6 wide over a tile 2 wide repeats 3 times, multiplied by the material's
            // scale; fabs keeps a negative size from reversing the count.
            repeats = {repeats.x * std::fabs(s.x) / tile.x, repeats.y * std::fabs(s.y) / tile.y};
        }
    }
    return {offset.x, offset.y, repeats.x, repeats.y};
}

RenderSortKey SpriteRenderer::sortKey() const { return {sortingLayer(), sortingOrder, transform().position().z}; }

void SpriteRenderer::Draw(RenderContext& context) {
    Texture* t = texture();
    if (!t) return;
    TextureDraw d;
    d.size = worldSize();
    d.pivot = pivot;
    d.tint = color;
    d.uv = uvRect();
    d.flipX = flipX;
    d.flipY = flipY;
    context.DrawTexture(t, transform().World(), d);
}

void SpriteRenderer::ReadFields(const nlohmann::json& j) {
    Fields::Read(j, "sprite", sprite);
    Fields::Read(j, "color", color);
    Fields::Read(j, "flipX", flipX);
    Fields::Read(j, "flipY", flipY);
    Fields::Read(j, "size", size);
    Fields::Read(j, "pivot", pivot);
    Fields::Read(j, "sortingLayerName", sortingLayerName);
    Fields::Read(j, "sortingOrder", sortingOrder);
    Fields::Read(j, "uvOffset", uvOffset);
    std::string mode;
    Fields::Read(j, "drawMode", mode);
    // An empty mode keeps the current drawMode without logging.
    if (mode == "tiled") drawMode = SpriteDrawMode::Tiled;
    else if (mode == "simple") drawMode = SpriteDrawMode::Simple;
    else if (!mode.empty()) Log::Error("SpriteRenderer: drawMode '" + mode + "' is neither \"simple\" nor \"tiled\"; keeping " +
                                       (drawMode == SpriteDrawMode::Tiled ? "tiled" : "simple"));
    std::string material;
    Fields::Read(j, "material", material);
    if (!material.empty()) sharedMaterial = Material::Shared(material);
}
