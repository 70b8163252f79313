#pragma once
// A Tiled map (TMX) read into plain data: tilesets (embedded or .tsx), CSV tile layers,
// object groups and typed custom properties. Reading never throws: a malformed map gives
// no map and one error line naming the file, the layer or object, and the fault.
// Positions stay in map pixels (y down); the World* helpers give world units (y up).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

enum class TiledPropertyType { String, Int, Float, Bool, Color, File, Object };

struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::String;
    std::string text;     // the value as written in the file
    double number = 0;    // int, float, object (the referenced object id; 0 = none)
    bool boolValue = false;
    Color color = Color::Clear();  // an unset colour property stays clear
};

// Lookups fall back when the property is missing or of a type that cannot give the value.
struct TiledProperties {
    std::vector<TiledProperty> list;

    const TiledProperty* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::string GetString(std::string_view name, const std::string& fallback = "") const;  // any type: its text
    int GetInt(std::string_view name, int fallback = 0) const;           // int, object
    float GetFloat(std::string_view name, float fallback = 0) const;     // float, int
    bool GetBool(std::string_view name, bool fallback = false) const;
    Color GetColor(std::string_view name, Color fallback = Color::Clear()) const;
};

// A global tile id as stored, split into the tile id and Tiled's flip bits.
struct TiledGid {
    uint32_t id = 0;  // 0 = no tile
    bool flipX = false, flipY = false, flipDiagonal = false, rotatedHex = false;
    static TiledGid Decode(uint32_t raw);
};

struct TiledTile {
    int id = 0;
    std::string type;
    TiledProperties properties;
};

struct TiledTileset {
    uint32_t firstGid = 1;
    std::string source;  // resource name of the .tsx; empty when embedded in the map
    std::string name;
    int tileWidth = 0, tileHeight = 0, tileCount = 0, columns = 0, spacing = 0, margin = 0;
    std::string image;   // resource name of the sheet, resolved against the file that named it
    int imageWidth = 0, imageHeight = 0;
    TiledProperties properties;
    std::vector<TiledTile> tiles;  // only tiles that carry a type or properties
};

struct TiledTileLayer {
    int id = 0;
    std::string name;
    int width = 0, height = 0;
    bool visible = true;
    float opacity = 1;
    TiledProperties properties;
    std::vector<uint32_t> gids;  // row by row, flip bits included

    TiledGid At(int x, int y) const;  // no tile outside the layer
};

enum class TiledShape { Rectangle, Point, Ellipse, Polygon, Polyline, Tile, Text };

struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  // "class" in Tiled 1.9 files, "type" before and since 1.10
    TiledShape shape = TiledShape::Rectangle;
    float x = 0, y = 0;  // map pixels, layer offsets applied; a tile object's x, y is its bottom-left
    float width = 0, height = 0;
    float rotation = 0;  // degrees, clockwise on screen, about (x, y)
    bool visible = true;
    TiledGid gid;        // tile objects only
    std::vector<Vector2> points;  // polygon / polyline, relative to (x, y)
    TiledProperties properties;
};

struct TiledObjectGroup {
    int id = 0;
    std::string name;
    bool visible = true;
    TiledProperties properties;
    std::vector<TiledObject> objects;

    const TiledObject* Find(std::string_view objectName) const;
};

struct TiledMap {
    // 100 map pixels make one world unit; a map's horizontal centre is world x 0 and its
    // bottom edge world y -5, so ground drawn at the same height from the bottom lines up
    // across maps of any height.
    static constexpr float kPixelsPerUnit = 100.0f;
    static constexpr float kBottomY = -5.0f;

    std::string source;  // resource name the map was read from
    std::string orientation = "orthogonal";
    int width = 0, height = 0, tileWidth = 0, tileHeight = 0;  // in tiles, tile size in pixels
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;       // in file order, ascending firstGid
    std::vector<TiledTileLayer> tileLayers;   // in drawing order, groups flattened
    std::vector<TiledObjectGroup> objectGroups;

    static std::optional<TiledMap> Load(const std::string& resourceName, std::string* error = nullptr);
    // `name` is used in errors and to resolve relative tileset and image paths.
    static std::optional<TiledMap> Parse(std::string_view text, const std::string& name,
                                         std::string* error = nullptr);

    const TiledObjectGroup* FindObjectGroup(std::string_view name) const;
    const TiledTileLayer* FindTileLayer(std::string_view name) const;
    const TiledTileset* TilesetFor(uint32_t gid) const;  // flip bits ignored; null when none holds it

    float PixelWidth() const { return static_cast<float>(width) * static_cast<float>(tileWidth); }
    float PixelHeight() const { return static_cast<float>(height) * static_cast<float>(tileHeight); }
    float WorldWidth() const { return PixelWidth() / kPixelsPerUnit; }
    float WorldHeight() const { return PixelHeight() / kPixelsPerUnit; }

    Vector2 ToWorld(Vector2 pixel) const;
    // Centre of a rectangle, ellipse or tile object; the anchor of a point, polygon or polyline.
    Vector2 WorldCentre(const TiledObject& object) const;
    Vector2 WorldSize(const TiledObject& object) const;
    float WorldRotation(const TiledObject& object) const;  // degrees, counter-clockwise
    // Corners of a rectangle or tile object, the points of a polygon or polyline, in world
    // units with rotation applied; empty for points and ellipses.
    std::vector<Vector2> WorldPoints(const TiledObject& object) const;
};
