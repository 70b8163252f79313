/*
 * Turns the XML text of a map into a TiledMap and converts its pixel positions to world units.
 * Load fetches the text and hands it to Parse, which runs one Reader over it. The Reader takes the
 * map's attributes, properties and tilesets first and the layers last, because tile ids in layers
 * and objects are checked against the tilesets already stored. A reading method that returns false
 * has left its message in error_, and its callers pass the false straight up to Parse, which then
 * drops the half-filled map. The World* position methods go through ToWorld, which centres x and
 * turns y upwards.
 */
#include "platform/data/TiledMap.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

namespace {
// A stored tile id keeps four flags in its top bits and the id in the low 28: 0x80000005 is tile 5
// flipped in x. kIdMask must stay the exact complement of the four flags, or a flag would leak
// into the id.
constexpr uint32_t kFlipX = 0x80000000u;
constexpr uint32_t kFlipY = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;
constexpr uint32_t kRotatedHex = 0x10000000u;
constexpr uint32_t kIdMask = 0x0FFFFFFFu;

// The result is a view into the caller's characters and must not outlive them. The casts are
// needed because isspace is undefined for negative char values, which bytes above 0x7F can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Accepts text only if the whole of it is one number in the range of T: "12" passes, while "12px",
// an empty string and an overflowing value give nullopt. With an unsigned T a minus sign is
// refused too, so tile ids cannot wrap round.
template <typename T>
std::optional<T> ParseNumber(std::string_view s) {
    s = Trim(s);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars reads "inf" and "nan" as numbers, which would spread through later position
        // arithmetic.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Empty text is an unset colour and gives clear, not an error. "#80FF0000" yields alpha 128/255,
// about 0.5, and full red; the six-digit "FF0000" is the same red, opaque. The '#' may be left
// out.
std::optional<Color> ParseColor(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return Color::Clear();
    if (s.front() == '#') s.remove_prefix(1);
    // At most eight hex digits get through, so the value fits the 32 bits of v.
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    auto channel = [&](int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.0f; };
    // Tiled writes #AARRGGBB, alpha first.
    const float a = s.size() == 8 ? channel(24) : 1.0f;
    return Color{channel(16), channel(8), channel(0), a};
}

// A property without a type attribute arrives here as an empty string and counts as a string. An
// unknown type gives nullopt, which Properties reports as a fault instead of guessing.
std::optional<TiledPropertyType> ParsePropertyType(std::string_view s) {
    if (s.empty() || s == "string") return TiledPropertyType::String;
    if (s == "int") return TiledPropertyType::Int;
    if (s == "float") return TiledPropertyType::Float;
    if (s == "bool") return TiledPropertyType::Bool;
    if (s == "color") return TiledPropertyType::Color;
    if (s == "file") return TiledPropertyType::File;
    if (s == "object") return TiledPropertyType::Object;
    return std::nullopt;
}

// A path written in a file, relative to that file, as a resource name.
std::string Resolve(const std::string& fromFile, const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_absolute()) return p.lexically_normal().generic_string();
    // Works on the path text alone, without touching the disk: "maps/a.tmx" with "../tiles/t.tsx"
    // gives "tiles/t.tsx". generic_string keeps forward slashes on every platform, so a name comes
    // out the same everywhere.
    return (fs::path(fromFile).parent_path() / p).lexically_normal().generic_string();
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Reads one map; the first fault stops it and is kept, with where it was found, in `error`.
class Reader {
public:
    // The file name does two jobs: it starts the error messages and is the base for relative
    // tileset and image paths.
    explicit Reader(std::string file) : file_(std::move(file)) {}
    const std::string& Error() const { return error_; }

    bool ReadMap(std::string_view text, TiledMap& map) {
        pugi::xml_document doc;
        if (!LoadXml(text, file_, doc)) return false;
        pugi::xml_node root = doc.child("map");
        if (!root) return Fail(file_, "", "no <map> element");
        const std::string where = "map";
        map.source = file_;
        // A map without this attribute keeps the default set in TiledMap.
        if (auto o = root.attribute("orientation")) map.orientation = o.value();
        if (!Int(root, "width", map.width, where, true) || !Int(root, "height", map.height, where, true) ||
            !Int(root, "tilewidth", map.tileWidth, where, true) ||
            !Int(root, "tileheight", map.tileHeight, where, true))
            return false;
        if (map.width < 0 || map.height < 0 || map.tileWidth <= 0 || map.tileHeight <= 0)
            return Fail(file_, where, "size must be positive");
        // as_int gives 0 for a missing attribute, so such a map counts as finite. Infinite maps
        // store their tiles in chunks, which TileLayer does not read.
        if (root.attribute("infinite").as_int() != 0)
            return Fail(file_, where, "infinite maps are not supported (uncheck 'Infinite' in the map properties)");
        if (!Properties(root, map.properties, where)) return false;
        for (pugi::xml_node ts : root.children("tileset"))
            if (!MapTileset(ts, map)) return false;
        // GidInTileset looks tiles up through map_, so it must be set before Layers runs and after
        // the last tileset is stored. It borrows the caller's map and does not own it.
        map_ = &map;
        return Layers(root, map, 0, 0);
    }

private:
    std::string file_;
    std::string error_;
    const TiledMap* map_ = nullptr;

    // Returns false so that a caller can report and leave in one statement. The parts join as
    // "a.tmx: map: missing attribute 'width'"; an empty `where` drops the middle part.
    bool Fail(const std::string& file, const std::string& where, const std::string& what) {
        error_ = file + (where.empty() ? "" : ": " + where) + ": " + what;
        return false;
    }

    // Takes the file label as a parameter because an external tileset passes one that names both
    // the map and the tileset. load_buffer copies the text, so doc does not depend on it
    // afterwards.
    bool LoadXml(std::string_view text, const std::string& file, pugi::xml_document& doc) {
        pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
        if (r) return true;
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(r.offset, 0));
        const auto line = 1 + std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n');
        return Fail(file, "", "bad XML at line " + std::to_string(line) + ": " + r.description());
    }

    // A missing optional attribute leaves `out` untouched, so the default in the struct stands.
    // One that is present but malformed fails even when it is optional.
    template <typename T>
    bool Number(pugi::xml_node node, const char* attr, T& out, const std::string& where, bool required,
                const char* kind) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) return required ? Fail(file_, where, std::string("missing attribute '") + attr + "'") : true;
        auto v = ParseNumber<T>(a.value());
        if (!v)
            return Fail(file_, where,
                        std::string("attribute '") + attr + "' is not " + kind + ": " + Quoted(a.value()));
        out = *v;
        return true;
    }
    bool Int(pugi::xml_node n, const char* attr, int& out, const std::string& where, bool required = false) {
        return Number(n, attr, out, where, required, "an integer");
    }
    bool Float(pugi::xml_node n, const char* attr, float& out, const std::string& where, bool required = false) {
        return Number(n, attr, out, where, required, "a number");
    }
    // Starts from 1 because a missing attribute means visible; a value other than 0 counts as
    // visible as well.
    bool Visible(pugi::xml_node n, bool& out, const std::string& where) {
        int v = 1;
        if (!Int(n, "visible", v, where)) return false;
        out = v != 0;
        return true;
    }

    // Appends to `out`, which must start empty for the duplicate check to concern this owner
    // alone. An element without <properties> gives an empty range, so the loop does not run and
    // the result is success.
    bool Properties(pugi::xml_node owner, TiledProperties& out, const std::string& where) {
        for (pugi::xml_node p : owner.child("properties").children("property")) {
            TiledProperty prop;
            prop.name = p.attribute("name").value();
            if (prop.name.empty()) return Fail(file_, where, "a property has no name");
            const std::string at = "property " + Quoted(prop.name) + " of " + where;
            // Readers take the first copy, a builder may take another: one copy only.
            if (out.Has(prop.name)) return Fail(file_, at, "given twice");
            const std::string typeName = p.attribute("type").value();
            auto type = ParsePropertyType(typeName);
            if (!type) return Fail(file_, at, "unsupported type " + Quoted(typeName));
            prop.type = *type;
            pugi::xml_attribute value = p.attribute("value");
            // Multi-line strings are written as the element's text.
            if (value) prop.text = value.value();
            else if (prop.type == TiledPropertyType::String) prop.text = p.text().get();
            else return Fail(file_, at, "missing attribute 'value'");
            switch (prop.type) {
                // An object property holds the id of the object it refers to, so it is parsed like
                // an int. A double stores a 32-bit int exactly, so GetInt gets the same value
                // back.
                case TiledPropertyType::Int:
                case TiledPropertyType::Object: {
                    auto v = ParseNumber<int>(prop.text);
                    if (!v) return Fail(file_, at, "not an integer: " + Quoted(prop.text));
                    prop.number = *v;
                    break;
                }
                case TiledPropertyType::Float: {
                    auto v = ParseNumber<double>(prop.text);
                    if (!v) return Fail(file_, at, "not a number: " + Quoted(prop.text));
                    prop.number = *v;
                    break;
                }
                case TiledPropertyType::Bool:
                    if (prop.text == "true" || prop.text == "1") prop.boolValue = true;
                    else if (prop.text == "false" || prop.text == "0") prop.boolValue = false;
                    else return Fail(file_, at, "not true or false: " + Quoted(prop.text));
                    break;
                case TiledPropertyType::Color: {
                    auto c = ParseColor(prop.text);
                    if (!c) return Fail(file_, at, "not a colour (#AARRGGBB): " + Quoted(prop.text));
                    prop.color = *c;
                    break;
                }
                case TiledPropertyType::String:
                case TiledPropertyType::File:
                    break;
            }
            out.list.push_back(std::move(prop));
        }
        return true;
    }

    // Handles both forms of tileset. firstgid belongs to the map and is read from its node in
    // either case; the rest comes from the same node when embedded, or from the root of the file
    // named by `source`.
    bool MapTileset(pugi::xml_node node, TiledMap& map) {
        TiledTileset ts;
        const char* label = node.attribute(node.attribute("source") ? "source" : "name").value();
        const std::string where = "tileset " + Quoted(label);
        if (!Number(node, "firstgid", ts.firstGid, where, true, "an integer")) return false;
        // TilesetFor relies on this strictly rising order to find the owner of a tile id. An id of
        // 0 is reserved for "no tile", so no tileset may start there.
        if (ts.firstGid == 0 || (!map.tilesets.empty() && ts.firstGid <= map.tilesets.back().firstGid))
            return Fail(file_, where, "firstgid must be above 0 and above the previous tileset's");
        if (pugi::xml_attribute src = node.attribute("source")) {
            // Set before Tileset runs, which uses it to name the tileset in its messages.
            ts.source = Resolve(file_, src.value());
            auto text = Resources::ReadText(ts.source);
            if (!text) return Fail(file_, "tileset " + Quoted(ts.source), "cannot be read");
            pugi::xml_document doc;
            if (!LoadXml(*text, file_ + ": tileset " + ts.source, doc)) return false;
            pugi::xml_node root = doc.child("tileset");
            if (!root) return Fail(file_, "tileset " + Quoted(ts.source), "no <tileset> element");
            // Passes the tileset's own name as the base for its image: "a.png" in "tiles/t.tsx"
            // becomes "tiles/a.png", wherever the map lies. An embedded tileset uses the map's
            // file instead.
            if (!Tileset(root, ts.source, ts)) return false;
        } else if (!Tileset(node, file_, ts)) {
            return false;
        }
        map.tilesets.push_back(std::move(ts));
        return true;
    }

    bool Tileset(pugi::xml_node node, const std::string& definedIn, TiledTileset& ts) {
        ts.name = node.attribute("name").value();
        const std::string where = "tileset " + Quoted(ts.source.empty() ? ts.name : ts.source);
        // The two tile sizes are required. The other four stay 0 when absent, and a tileCount of 0
        // makes GidInTileset skip its upper bound.
        if (!Int(node, "tilewidth", ts.tileWidth, where, true) || !Int(node, "tileheight", ts.tileHeight, where, true) ||
            !Int(node, "tilecount", ts.tileCount, where) || !Int(node, "columns", ts.columns, where) ||
            !Int(node, "spacing", ts.spacing, where) || !Int(node, "margin", ts.margin, where))
            return false;
        if (!Properties(node, ts.properties, where)) return false;
        // Looks at direct children only, so an <image> inside a <tile> is not picked up and
        // `image` stays empty for such a tileset.
        if (pugi::xml_node image = node.child("image")) {
            if (!image.attribute("source")) return Fail(file_, where, "<image> has no 'source'");
            ts.image = Resolve(definedIn, image.attribute("source").value());
            if (!Int(image, "width", ts.imageWidth, where) || !Int(image, "height", ts.imageHeight, where))
                return false;
        }
        // These ids count from 0 inside the tileset; the matching global id is firstGid plus the
        // id, so tile 4 of a tileset starting at 101 is 105 in a layer.
        for (pugi::xml_node t : node.children("tile")) {
            TiledTile tile;
            if (!Int(t, "id", tile.id, where + " tile", true)) return false;
            const std::string at = where + " tile " + std::to_string(tile.id);
            tile.type = t.attribute(t.attribute("class") ? "class" : "type").value();
            if (!Properties(t, tile.properties, at)) return false;
            ts.tiles.push_back(std::move(tile));
        }
        return true;
    }

    // Walks the layers in drawing order; group layers are flattened, their offsets summed.
    bool Layers(pugi::xml_node parent, TiledMap& map, float offsetX, float offsetY, int depth = 0) {
        constexpr int kMaxGroupDepth = 32;  // far past any piece: a broken or hostile file
        for (pugi::xml_node node : parent.children()) {
            const std::string kind = node.name();
            // Other children, such as <tileset> and <properties>, are passed over without an
            // error.
            if (kind != "layer" && kind != "objectgroup" && kind != "group") continue;
            const std::string where = "layer " + std::string(node.attribute("id").value()) + " " +
                                      Quoted(node.attribute("name").value());
            float ox = 0, oy = 0;
            if (!Float(node, "offsetx", ox, where) || !Float(node, "offsety", oy, where)) return false;
            if (kind == "group") {
                // Top-level layers are at depth 0, so 32 nested groups pass and a 33rd fails. The
                // limit bounds the recursion and with it the stack use.
                if (depth >= kMaxGroupDepth)
                    return Fail(file_, where, "groups nested more than " + std::to_string(kMaxGroupDepth) + " deep");
                // The sums go down by value, so siblings do not affect each other: an object group
                // at offset 10 inside a group at 5 shifts its objects by 15.
                if (!Layers(node, map, offsetX + ox, offsetY + oy, depth + 1)) return false;
            } else if (kind == "layer") {
                if (!TileLayer(node, where, map)) return false;
            } else if (!ObjectGroup(node, where, offsetX + ox, offsetY + oy, map)) {
                return false;
            }
        }
        return true;
    }

    // Checks one raw id, flags included, against the stored tilesets; 0 is an empty cell and
    // passes. With firstGid 101 and tileCount 50, ids 101 to 150 pass and 151 fails, unless a
    // later tileset begins there. An id below the first tileset's start finds no tileset at all.
    bool GidInTileset(uint32_t raw, const std::string& where) {
        const uint32_t id = raw & kIdMask;
        if (id == 0) return true;
        const TiledTileset* ts = map_->TilesetFor(id);
        if (!ts || (ts->tileCount > 0 && id >= ts->firstGid + static_cast<uint32_t>(ts->tileCount)))
            return Fail(file_, where, "tile " + std::to_string(id) + " is in no tileset");
        return true;
    }

    bool TileLayer(pugi::xml_node node, const std::string& where, TiledMap& map) {
        TiledTileLayer layer;
        layer.name = node.attribute("name").value();
        if (!Int(node, "id", layer.id, where) || !Int(node, "width", layer.width, where, true) ||
            !Int(node, "height", layer.height, where, true) || !Visible(node, layer.visible, where) ||
            !Float(node, "opacity", layer.opacity, where) || !Properties(node, layer.properties, where))
            return false;
        if (layer.width < 0 || layer.height < 0) return Fail(file_, where, "size must not be negative");
        pugi::xml_node data = node.child("data");
        if (!data) return Fail(file_, where, "no <data>");
        const std::string encoding = data.attribute("encoding").value();
        if (encoding != "csv")
            return Fail(file_, where,
                        "unsupported tile encoding " + Quoted(encoding.empty() ? "xml" : encoding) +
                            " (set the map's tile layer format to CSV)");
        if (data.attribute("compression")) return Fail(file_, where, "compressed CSV is not supported");
        const std::string_view csv = data.text().get();
        size_t start = 0;
        // The <= gives the text after the last comma its own turn, even when it is empty; substr
        // allows a start equal to the size. After that turn start is size + 1 and the loop ends.
        while (start <= csv.size()) {
            size_t comma = csv.find(',', start);
            if (comma == std::string_view::npos) comma = csv.size();
            std::string_view cell = Trim(csv.substr(start, comma - start));
            // A blank cell is forgiven at the very end only: "1,2," holds two tiles, and an empty
            // <data> none. In "1,,2" the blank cell is not last, so it goes to ParseNumber and is
            // reported.
            if (!cell.empty() || comma != csv.size()) {
                auto gid = ParseNumber<uint32_t>(cell);
                if (!gid)
                    return Fail(file_, where,
                                "tile " + std::to_string(layer.gids.size()) + " is not a tile id: " + Quoted(cell));
                if (!GidInTileset(*gid, where)) return false;
                // Stored raw, because At decodes the flags when a cell is asked for.
                layer.gids.push_back(*gid);
            }
            start = comma + 1;
        }
        // At indexes gids from width and height without looking at its size, so a layer of 3 by 2
        // must hold exactly 6 entries. The casts come before the product so that it is not
        // computed in int.
        const size_t expected = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
        if (layer.gids.size() != expected)
            return Fail(file_, where,
                        "has " + std::to_string(layer.gids.size()) + " tiles, expected " + std::to_string(expected));
        map.tileLayers.push_back(std::move(layer));
        return true;
    }

    // Splits "0,0 16,0 16,8" at the spaces into three points, each cut at its first comma.
    // Repeated spaces give empty pairs, which are skipped; a pair without a comma or with a bad
    // number fails. The coordinates stay relative to the object.
    bool Points(pugi::xml_node shape, std::vector<Vector2>& out, const std::string& where) {
        const std::string_view text = shape.attribute("points").value();
        size_t start = 0;
        while (start < text.size()) {
            size_t space = text.find(' ', start);
            if (space == std::string_view::npos) space = text.size();
            std::string_view pair = text.substr(start, space - start);
            start = space + 1;
            if (pair.empty()) continue;
            size_t comma = pair.find(',');
            auto x = comma == std::string_view::npos ? std::nullopt : ParseNumber<float>(pair.substr(0, comma));
            auto y = comma == std::string_view::npos ? std::nullopt : ParseNumber<float>(pair.substr(comma + 1));
            if (!x || !y) return Fail(file_, where, "bad point " + Quoted(pair) + " in " + shape.name());
            out.push_back({*x, *y});
        }
        if (out.size() < 2) return Fail(file_, where, std::string(shape.name()) + " needs at least two points");
        return true;
    }

    bool ObjectGroup(pugi::xml_node node, const std::string& where, float offsetX, float offsetY, TiledMap& map) {
        TiledObjectGroup group;
        group.name = node.attribute("name").value();
        if (!Int(node, "id", group.id, where) || !Visible(node, group.visible, where) ||
            !Properties(node, group.properties, where))
            return false;
        for (pugi::xml_node o : node.children("object")) {
            TiledObject obj;
            obj.name = o.attribute("name").value();
            const char* id = o.attribute("id").value();
            // Uses the id as written, since the label is needed before the id is parsed and must
            // also serve when it is missing.
            const std::string at = "object " + std::string(*id ? id : "?") +
                                   (obj.name.empty() ? "" : " " + Quoted(obj.name)) + " in " + where;
            // An object made from a template leaves values out and keeps them in the template's
            // file, which is not read here.
            if (o.attribute("template"))
                return Fail(file_, at, "object templates are not supported (detach the template)");
            obj.type = o.attribute(o.attribute("class") ? "class" : "type").value();
            if (!Int(o, "id", obj.id, at, true) || !Float(o, "x", obj.x, at, true) || !Float(o, "y", obj.y, at, true) ||
                !Float(o, "width", obj.width, at) || !Float(o, "height", obj.height, at) ||
                !Float(o, "rotation", obj.rotation, at) || !Visible(o, obj.visible, at))
                return false;
            if (obj.width < 0 || obj.height < 0) return Fail(file_, at, "size must not be negative");
            // The offset goes into the anchor alone. Points are relative to the anchor and so move
            // with it; adding the offset there too would count it twice.
            obj.x += offsetX;
            obj.y += offsetY;
            // The first match decides the shape, and gid comes before the child elements. An
            // object that matches no branch keeps the default shape, Rectangle.
            if (pugi::xml_attribute gid = o.attribute("gid")) {
                auto raw = ParseNumber<uint32_t>(gid.value());
                if (!raw) return Fail(file_, at, "attribute 'gid' is not a tile id: " + Quoted(gid.value()));
                if (!GidInTileset(*raw, at)) return false;
                obj.gid = TiledGid::Decode(*raw);
                obj.shape = TiledShape::Tile;
            } else if (o.child("point")) {
                obj.shape = TiledShape::Point;
            } else if (o.child("ellipse")) {
                obj.shape = TiledShape::Ellipse;
            } else if (pugi::xml_node poly = o.child("polygon")) {
                obj.shape = TiledShape::Polygon;
                if (!Points(poly, obj.points, at)) return false;
                // Points accepts two, which is enough for a polyline but encloses no area.
                if (obj.points.size() < 3) return Fail(file_, at, "polygon needs at least three points");
            } else if (pugi::xml_node line = o.child("polyline")) {
                obj.shape = TiledShape::Polyline;
                if (!Points(line, obj.points, at)) return false;
            } else if (o.child("text")) {
                obj.shape = TiledShape::Text;
            }
            if (!Properties(o, obj.properties, at)) return false;
            group.objects.push_back(std::move(obj));
        }
        map.objectGroups.push_back(std::move(group));
        return true;
    }
};

// Tiled's rotation is clockwise on a y-down screen, which is the ordinary rotation in map pixels.
Vector2 Rotate(Vector2 v, float degrees) {
    // At 90 degrees {1, 0} becomes {0, 1}: from right to down on a screen whose y grows downwards,
    // which is clockwise there.
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A linear search that gives the first item of that name, or null. The pointer leads into the
// vector, so it is valid only until the vector is changed or destroyed.
template <typename T, typename Name>
const T* FindByName(const std::vector<T>& items, std::string_view name, Name nameOf) {
    for (const T& item : items)
        if (nameOf(item) == name) return &item;
    return nullptr;
}
}  // namespace

// The lambda spells out its reference return type because a deduced one would copy the name for
// each item compared.
const TiledProperty* TiledProperties::Find(std::string_view name) const {
    return FindByName(list, name, [](const TiledProperty& p) -> const std::string& { return p.name; });
}
std::string TiledProperties::GetString(std::string_view name, const std::string& fallback) const {
    const TiledProperty* p = Find(name);
    return p ? p->text : fallback;
}
int TiledProperties::GetInt(std::string_view name, int fallback) const {
    const TiledProperty* p = Find(name);
    if (!p || (p->type != TiledPropertyType::Int && p->type != TiledPropertyType::Object)) return fallback;
    return static_cast<int>(p->number);
}
// Takes an int as well, so a whole number typed as int in the map still serves as a float. An
// object id is not a quantity and gives the fallback.
float TiledProperties::GetFloat(std::string_view name, float fallback) const {
    const TiledProperty* p = Find(name);
    if (!p || (p->type != TiledPropertyType::Float && p->type != TiledPropertyType::Int)) return fallback;
    return static_cast<float>(p->number);
}
// Does not convert: an int property of 1 gives the fallback, not true.
bool TiledProperties::GetBool(std::string_view name, bool fallback) const {
    const TiledProperty* p = Find(name);
    return p && p->type == TiledPropertyType::Bool ? p->boolValue : fallback;
}
Color TiledProperties::GetColor(std::string_view name, Color fallback) const {
    const TiledProperty* p = Find(name);
    return p && p->type == TiledPropertyType::Color ? p->color : fallback;
}

// The values fill TiledGid by position, so they must follow its field order. 0xA0000003 gives id 3
// with flipX and flipDiagonal set.
TiledGid TiledGid::Decode(uint32_t raw) {
    return {raw & kIdMask, (raw & kFlipX) != 0, (raw & kFlipY) != 0, (raw & kFlipDiagonal) != 0,
            (raw & kRotatedHex) != 0};
}

// Cells lie row by row: in a layer 10 wide, (3, 2) is index 2 * 10 + 3 = 23. The bounds test must
// come first, since x = 10 would otherwise land in the next row.
TiledGid TiledTileLayer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return TiledGid::Decode(gids[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
}

const TiledObject* TiledObjectGroup::Find(std::string_view objectName) const {
    return FindByName(objects, objectName, [](const TiledObject& o) -> const std::string& { return o.name; });
}

// A failed read is logged and reported here, as no Reader exists yet; faults in the content are
// left to Parse.
std::optional<TiledMap> TiledMap::Load(const std::string& resourceName, std::string* error) {
    auto text = Resources::ReadText(resourceName);
    if (!text) {
        const std::string e = resourceName + ": cannot be read";
        Log::Error(e);
        if (error) *error = e;
        return std::nullopt;
    }
    return Parse(*text, resourceName, error);
}

std::optional<TiledMap> TiledMap::Parse(std::string_view text, const std::string& name, std::string* error) {
    Reader reader(name);
    TiledMap map;
    if (reader.ReadMap(text, map)) {
        // Clears the message on success, so a string reused over several loads does not keep an
        // old error.
        if (error) error->clear();
        return map;
    }
    Log::Error(reader.Error());
    if (error) *error = reader.Error();
    return std::nullopt;
}

const TiledObjectGroup* TiledMap::FindObjectGroup(std::string_view name) const {
    return FindByName(objectGroups, name, [](const TiledObjectGroup& g) -> const std::string& { return g.name; });
}
const TiledTileLayer* TiledMap::FindTileLayer(std::string_view name) const {
    return FindByName(tileLayers, name, [](const TiledTileLayer& l) -> const std::string& { return l.name; });
}
// Keeps the last tileset that starts at or below the id, which is right only while firstGid rises
// through the list. With starts 1, 101 and 201, id 150 gives the second. The tileset's end is not
// checked here; GidInTileset does that while reading.
const TiledTileset* TiledMap::TilesetFor(uint32_t gid) const {
    gid &= kIdMask;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& ts : tilesets)
        if (ts.firstGid <= gid) found = &ts;
    return found;
}

// For a map of 1600 by 900 pixels, the bottom middle (800, 900) becomes (0, -5) and the top left
// (0, 0) becomes (-8, 4).
Vector2 TiledMap::ToWorld(Vector2 pixel) const {
    return {(pixel.x - PixelWidth() / 2) / kPixelsPerUnit, kBottomY + (PixelHeight() - pixel.y) / kPixelsPerUnit};
}

Vector2 TiledMap::WorldCentre(const TiledObject& o) const {
    Vector2 local;  // from the object's anchor to its centre, map pixels
    switch (o.shape) {
        case TiledShape::Rectangle:
        case TiledShape::Ellipse:
        case TiledShape::Text: local = {o.width / 2, o.height / 2}; break;
        // A tile object hangs from its bottom-left corner, and up is negative y in map pixels.
        case TiledShape::Tile: local = {o.width / 2, -o.height / 2}; break;
        case TiledShape::Point:
        case TiledShape::Polygon:
        case TiledShape::Polyline: break;
    }
    // The rotation turns about the anchor, so the offset is rotated before the anchor is added. A
    // 50 by 20 rectangle at (100, 200) has its centre at (125, 210) unrotated, and at (90, 225)
    // when turned by 90 degrees.
    return ToWorld(Vector2{o.x, o.y} + Rotate(local, o.rotation));
}

// A size is a distance, so it is scaled without ToWorld's shift and flip; rotation is not taken
// into account.
Vector2 TiledMap::WorldSize(const TiledObject& o) const { return {o.width / kPixelsPerUnit, o.height / kPixelsPerUnit}; }

// Turning y upwards reverses the sense of rotation. The test for 0 avoids returning negative zero.
float TiledMap::WorldRotation(const TiledObject& o) const { return o.rotation == 0 ? 0 : -o.rotation; }

std::vector<Vector2> TiledMap::WorldPoints(const TiledObject& o) const {
    std::vector<Vector2> local;
    switch (o.shape) {
        // Listed so that they run counter-clockwise once y points up.
        case TiledShape::Rectangle: local = {{0, o.height}, {o.width, o.height}, {o.width, 0}, {0, 0}}; break;
        case TiledShape::Tile: local = {{0, 0}, {o.width, 0}, {o.width, -o.height}, {0, -o.height}}; break;
        // Points keep the order of the file, so unlike the two cases above they may run either way
        // round.
        case TiledShape::Polygon:
        case TiledShape::Polyline: local = o.points; break;
        case TiledShape::Point:
        case TiledShape::Ellipse:
        case TiledShape::Text: break;
    }
    std::vector<Vector2> world;
    world.reserve(local.size());
    // Rotation is done in map pixels, before ToWorld flips y; the same angle applied afterwards
    // would turn the shape the other way.
    for (Vector2 p : local) world.push_back(ToWorld(Vector2{o.x, o.y} + Rotate(p, o.rotation)));
    return world;
}
