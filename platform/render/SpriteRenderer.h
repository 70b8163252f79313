#pragma once
// Draws a texture on its object: tinted, mirrored, sized in world units (by default the
// texture's pixels at 100 per unit), about a pivot, in a sorting layer and order. In
// tiled mode the texture repeats at its own size across `size` (ground strips, parallax).
// The texture coordinates can scroll: by the renderer's own `uvOffset`, plus the offset
// and repeat of a shared material when it has one.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/Material.h"
#include "platform/engine/Object.h"
#include "platform/render/Renderable.h"

class Texture;

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public ComponentT<SpriteRenderer>, public Renderable {
public:
    std::string sprite;                  // texture resource name; empty draws nothing
    Color color = Color::White();        // tint and alpha
    bool flipX = false;
    bool flipY = false;
    Vector2 size = {0, 0};               // world units; 0 on an axis takes the texture's size
    Vector2 pivot = {0.5f, 0.5f};        // fraction of size, from the bottom-left
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 uvOffset;                    // texture repeats
    std::shared_ptr<Material> sharedMaterial;  // may be null

    Texture* texture() const;            // null when `sprite` is empty
    Vector2 worldSize() const;           // size after defaults, before the transform's scale
    int sortingLayer() const;            // index in SortingLayers
    Rect uvRect() const;                 // the part of the texture drawn, in repeats

    RenderSortKey sortKey() const override;
    void Draw(RenderContext& context) override;

    void OnEnable() override { StartDrawing(); }
    void OnDisable() override { StopDrawing(); }
    // Fields: sprite, color, flipX, flipY, size, pivot, sortingLayerName, sortingOrder,
    // drawMode ("simple" or "tiled"), uvOffset, material (name of a shared material).
    void ReadFields(const nlohmann::json& j) override;

private:
    mutable Transient<Texture*> texture_;
    mutable Transient<std::string> textureName_;
    mutable Transient<std::string> layerName_;
    mutable Transient<int> layer_;
};
