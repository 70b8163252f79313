/*
 * Builds a level piece from a Tiled map as a tree of game objects with colliders, components and
 * art. Build works in two passes: a Checker goes over the whole map and settles tag, layer and
 * trigger for each object in a Planned record, then BuildGround and BuildThing create objects from
 * those records. Since nothing is created before the check succeeds, a faulty map leaves no
 * half-built piece behind. Planned records point into the map and the static tables, so the map
 * must stay alive until Build returns.
 */
#include "world/PieceLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "core/EnumFields.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "player/EffectorPassThrough.h"
#include "world/Enemy.h"
#include "world/Item.h"
#include "world/Obstacle.h"
#include "world/WorldArt.h"

namespace {
using nlohmann::json;

// These two names serve twice: as the object layers the Checker accepts in a map and as the
// parents that Build creates under the piece's root.
constexpr const char* kGroundLayer = "Ground";
constexpr const char* kObjectsLayer = "Objects";

// How a kind of ground looks: a strip along its top (drawn `raise` above the collider's
// top, where the picture's own edge lies lower) and a fill below the strip.
struct GroundLook {
    const char* top = nullptr;
    // World units, and also the height of the whole picture: TopStrip divides by it to find which
    // part to show.
    float topHeight = 0;
    float raise = 0;
    // Null means no fill, as for planks; a look with neither top nor fill draws nothing.
    const char* fill = nullptr;
    const char* sortingLayer = "Ground";
};

// The tag, layer and trigger here are defaults that an object's own properties override in
// Checker::Common.
struct GroundKind {
    const char* type;
    const char* tag;
    const char* layer;
    bool trigger;
    GroundLook look;
};

// The Trigger row has an empty tag on purpose of the check in Common: such an object must bring
// its own. Its empty look keeps it invisible.
const GroundKind kGroundKinds[] = {
    {"Ground", "Ground", "Ground-Force", false,
     {"Sprites/Ground/grass_top.svg", 1, 0, "Sprites/Ground/dirt.svg", "Ground"}},
    // The plank's picture leaves a sliver clear above the wood.
    {"OneWay", "Ground", "Ground", false, {"Sprites/Ground/platform_wood.svg", 0.4f, 0.04f, nullptr, "Ground"}},
    // The surface picture's waterline lies 0.3 below its top edge; water is drawn over the hero.
    {"Water", "Water", "Water", false,
     {"Sprites/Ground/water_surface.svg", 1, 0.3f, "Sprites/Ground/water.svg", "Effects"}},
    {"Wall", "Ground", "Default", false, {nullptr, 0, 0, "Sprites/Ground/stone_wall.svg", "Ground"}},
    {"Trigger", "", "Default", true, {}},
};

// A river's own tile has its top edge at the water line; deeper water below it.
const GroundLook kRiverLook{"Sprites/Obstacles/river.svg", 1.7f, 0, "Sprites/Ground/water.svg", "Effects"};

// Exact, case-sensitive match; null tells the Checker to report an unknown type.
const GroundKind* FindGroundKind(const std::string& type) {
    for (const GroundKind& k : kGroundKinds)
        if (type == k.type) return &k;
    return nullptr;
}

enum class Thing { Item, Obstacle, Enemy };

struct ThingKind {
    const char* type;
    Thing thing;
    // The property that names the kind inside this group, such as itemType. CheckThing requires
    // it, and BuildThing uses its value as the name of an unnamed object.
    const char* kindField;
    const char* tag;
    const char* layer;
    bool trigger;
    Color marker;  // tint of the stand-in picture
    const char* sortingLayer;
};

// Items are triggers by default, obstacles and enemies are solid. Vines differ from the obstacle
// row, and CheckThing swaps in their layer and trigger.
const ThingKind kThingKinds[] = {
    {"Item", Thing::Item, "itemType", "Item", "Item", true, {1.0f, 0.84f, 0.2f, 0.9f}, "Items"},
    {"Obstacle", Thing::Obstacle, "obstacleType", "Untagged", "Obstacle", false, {0.62f, 0.52f, 0.4f, 0.9f},
     "Default"},
    {"Enemy", Thing::Enemy, "enemyType", "Untagged", "Enemy", false, {0.86f, 0.25f, 0.22f, 0.9f}, "Default"},
};

const ThingKind* FindThingKind(const std::string& type) {
    for (const ThingKind& k : kThingKinds)
        if (type == k.type) return &k;
    return nullptr;
}

// Asked while checking, so that BuildThing only meets kind names that convert to an enum value.
bool KnownKind(Thing thing, const std::string& name) {
    switch (thing) {
        case Thing::Item: return FromName<ItemType>(name).has_value();
        case Thing::Obstacle: return FromName<ObstacleType>(name).has_value();
        case Thing::Enemy: return FromName<EnemyType>(name).has_value();
    }
    return false;
}

const char* ShapeName(TiledShape s) {
    switch (s) {
        case TiledShape::Rectangle: return "a rectangle";
        case TiledShape::Point: return "a point";
        case TiledShape::Ellipse: return "an ellipse";
        case TiledShape::Polygon: return "a polygon";
        case TiledShape::Polyline: return "a polyline";
        case TiledShape::Tile: return "a tile object";
        case TiledShape::Text: return "a text object";
    }
    return "a shape";
}

// Positive when b points counter-clockwise from a, zero when they are parallel.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1. OutlineArt relies on the sign,
// OutlineFault on the size.
float SignedArea(const std::vector<Vector2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
    return twice / 2;
}

// Each segment must have its ends strictly on opposite sides of the other. Segments that merely
// touch, or lie on one line, do not count as crossing.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Why an outline cannot be a solid, or nothing when it can.
std::optional<std::string> OutlineFault(const std::vector<Vector2>& p) {
    if (p.size() < 3) return "a polygon needs at least three points";
    if (std::fabs(SignedArea(p)) < 1e-4f) return "the polygon's points enclose no area";
    const size_t n = p.size();
    // Starting at i + 2 skips the next edge, which shares a point with this one. With four points
    // the pairs compared are 0-2 and 1-3, while 0-3 is left out as neighbours.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                return "the polygon's outline crosses itself (edges " + std::to_string(i + 1) + " and " +
                       std::to_string(j + 1) + ")";
        }
    return std::nullopt;
}

// Far beyond any piece (they are tens of units long). The outline art fills a shape with
// narrow columns and a collider's triangulation grows with the square of its points, so a
// shape thousands of units wide or with thousands of points would never finish building.
constexpr float kMaxReach = 500;  // from the piece's middle, either way
constexpr size_t kMaxPoints = 256;

// The %g format drops trailing zeros, so a message says 500 and not 500.000000.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Everything about one object that the build needs, settled while checking.
struct Planned {
    // Points into the TiledMap being built, so a record must not outlive it. Of the next two
    // pointers one is set, by CheckGround or by CheckThing.
    const TiledObject* object = nullptr;
    const GroundKind* ground = nullptr;
    const ThingKind* thing = nullptr;
    std::string tag;
    int layer = 0;
    bool trigger = false;
};

// Holds the first problem found in a map. The checks return false as soon as one fails, and the
// callers pass that false straight up to Build.
class Checker {
public:
    explicit Checker(const TiledMap& map) : map_(map) {}

    bool Fail(const std::string& what) {
        // Only the first message is kept. Returning false lets a check report and leave in one
        // statement.
        if (error_.empty()) error_ = map_.source + ": " + what;
        return false;
    }
    bool Fail(const TiledObject& o, const std::string& what) {
        // Produces text such as "object 7 'ledge': needs a 'tag'", to which the other Fail adds
        // the map's source.
        std::string who = "object " + std::to_string(o.id);
        if (!o.name.empty()) who += " '" + o.name + "'";
        return Fail(who + ": " + what);
    }
    const std::string& Error() const { return error_; }

    // Tag, layer and trigger, from the properties over the kind's defaults.
    bool Common(const TiledObject& o, const char* tag, const char* layer, bool trigger, Planned& out) {
        const TiledProperties& p = o.properties;
        // Property types are tested before the values are read below, so a wrongly typed one is
        // reported as such instead of being mistaken for a missing one.
        for (const char* text : {"tag", "layer"})
            if (const TiledProperty* prop = p.Find(text); prop && prop->type != TiledPropertyType::String)
                return Fail(o, std::string("property '") + text + "' must be a string");
        if (const TiledProperty* prop = p.Find("trigger"); prop && prop->type != TiledPropertyType::Bool)
            return Fail(o, "property 'trigger' must be a bool");
        out.object = &o;
        out.tag = p.GetString("tag", tag);
        // Reached by Trigger ground without a tag of its own, since its default is empty, and by
        // an object that sets an empty one.
        if (out.tag.empty()) return Fail(o, "needs a 'tag'");
        const std::string layerName = p.GetString("layer", layer);
        out.layer = Layers::NameToLayer(layerName);
        if (out.layer < 0) return Fail(o, "unknown layer '" + layerName + "'");
        out.trigger = p.GetBool("trigger", trigger);
        return true;
    }

    bool Bounds(const TiledObject& o) {
        // Comes first, so an oversized point list is refused before it is converted.
        if (o.points.size() > kMaxPoints)
            return Fail(o, "has " + std::to_string(o.points.size()) + " points; a shape may have at most " +
                               std::to_string(kMaxPoints));
        std::vector<Vector2> reach = map_.WorldPoints(o);
        // The corners of the object's box join its points, so shapes given by width and height are
        // held to the same limit.
        const Vector2 centre = map_.WorldCentre(o), half = map_.WorldSize(o) / 2;
        reach.push_back(centre - half);
        reach.push_back(centre + half);
        // The comparison is written as "not within" so that a NaN coordinate fails too; a plain
        // "greater than" test would let it through.
        for (Vector2 p : reach)
            if (!(std::fabs(p.x) <= kMaxReach && std::fabs(p.y) <= kMaxReach))
                return Fail(o, "reaches (" + Number(p.x) + ", " + Number(p.y) + "), more than " + Number(kMaxReach) +
                                   " units from the piece's middle");
        return true;
    }

    // A shape that does not suit its role breaks out of the switch to the shared message at the
    // end. Polylines are for ground only, ellipses and points for things only, rectangles and
    // polygons for both.
    bool Shape(const TiledObject& o, bool thing) {
        switch (o.shape) {
            case TiledShape::Rectangle:
                if (o.width <= 0 || o.height <= 0) return Fail(o, "a rectangle needs a width and a height");
                return true;
            case TiledShape::Polygon:
                if (auto fault = OutlineFault(o.points)) return Fail(o, *fault);
                return true;
            case TiledShape::Polyline:
                if (thing) break;
                if (o.points.size() < 2) return Fail(o, "a polyline needs at least two points");
                // Repeated points would make an edge without a direction, which OutlineArt could
                // not turn into a strip. The limit is on the squared length, so points closer than
                // 0.01 count as repeated. With i = 1 the message names point 1, counted from one.
                for (size_t i = 1; i < o.points.size(); ++i)
                    if ((o.points[i] - o.points[i - 1]).SqrLength() < 1e-4f)
                        return Fail(o, "the polyline repeats point " + std::to_string(i));
                return true;
            case TiledShape::Ellipse:
                if (!thing) break;
                // Only the width matters: the collider is a circle with that diameter, and the
                // height is ignored.
                if (o.width <= 0) return Fail(o, "an ellipse needs a width");
                return true;
            case TiledShape::Point:
                if (!thing) break;
                return true;
            default: break;
        }
        return Fail(o, std::string(ShapeName(o.shape)) + " cannot be " +
                           (thing ? "an item, obstacle or enemy" : "ground") + " here");
    }

    bool CheckGround(const TiledObject& o, Planned& out) {
        const GroundKind* kind = FindGroundKind(o.type);
        if (!kind) return Fail(o, "unknown ground type '" + o.type + "' (Ground, OneWay, Water, Wall or Trigger)");
        out.ground = kind;
        // Bounds must run before Shape: it caps the number of points, and the outline test in
        // Shape compares edges pair by pair, so its cost grows with the square of that number.
        return Bounds(o) && Shape(o, false) && Common(o, kind->tag, kind->layer, kind->trigger, out);
    }

    bool CheckThing(const TiledObject& o, Planned& out) {
        const ThingKind* kind = FindThingKind(o.type);
        if (!kind) return Fail(o, "unknown type '" + o.type + "' (Item, Obstacle or Enemy)");
        out.thing = kind;
        const TiledProperty* field = o.properties.Find(kind->kindField);
        if (!field || field->text.empty()) return Fail(o, std::string("needs '") + kind->kindField + "'");
        if (!KnownKind(kind->thing, field->text))
            return Fail(o, std::string("'") + kind->kindField + "' is '" + field->text + "', which is not a kind");
        // Vines get their own layer and act as triggers by default. They must be rectangles
        // because BuildThing hangs them from the middle of their top edge, found from the height.
        const bool vines = kind->thing == Thing::Obstacle && field->text == "Vines";
        if (vines && o.shape != TiledShape::Rectangle) return Fail(o, "a vine must be a rectangle");
        return Bounds(o) && Shape(o, true) && Common(o, kind->tag, vines ? "Vines" : kind->layer, vines || kind->trigger, out);
    }

    bool Map(std::vector<Planned>& ground, std::vector<Planned>& things) {
        if (map_.orientation != "orthogonal") return Fail("the map must be orthogonal, is " + map_.orientation);
        if (map_.width <= 0 || map_.height <= 0) return Fail("the map has no size");
        if (const TiledProperty* len = map_.properties.Find("groundLength")) {
            // Written as "not greater than zero" so that NaN is refused along with zero and
            // negative numbers.
            if ((len->type != TiledPropertyType::Float && len->type != TiledPropertyType::Int) || !(len->number > 0))
                return Fail("map property 'groundLength' must be a positive number");
        }
        // The reach is 500 to either side, so a piece may be 1000 units long. This covers both a
        // given groundLength and the map's own width.
        if (const float length = PieceLoader::LengthOf(map_); !(length <= 2 * kMaxReach))
            return Fail("the piece is " + Number(length) + " units long; at most " + Number(2 * kMaxReach));
        // The Ground layer must exist, though it may be empty; Objects may be missing altogether.
        if (!map_.FindObjectGroup(kGroundLayer)) return Fail("there is no object layer 'Ground'");
        for (const TiledObjectGroup& g : map_.objectGroups) {
            const bool isGround = g.name == kGroundLayer;
            // An unknown layer is an error, so a misspelt name cannot make its objects vanish
            // unnoticed.
            if (!isGround && g.name != kObjectsLayer)
                return Fail("object layer '" + g.name + "' is not read; use 'Ground' or 'Objects'");
            for (const TiledObject& o : g.objects) {
                Planned p;
                // Several groups with the same name are joined into one list, in file order, which
                // is also the order of building.
                if (!(isGround ? CheckGround(o, p) : CheckThing(o, p))) return false;
                (isGround ? ground : things).push_back(p);
            }
        }
        return true;
    }

private:
    const TiledMap& map_;
    std::string error_;
};

// The properties as component fields: typed values, and "Name.x" / "Name.y" pairs as [x, y].
json FieldsOf(const TiledProperties& props) {
    json j = json::object();
    for (const TiledProperty& p : props.list) {
        switch (p.type) {
            case TiledPropertyType::Int:
            // The reader keeps numbers as floating point; the cast makes these whole numbers in
            // the JSON.
            case TiledPropertyType::Object: j[p.name] = static_cast<long long>(p.number); break;
            case TiledPropertyType::Float: j[p.name] = p.number; break;
            case TiledPropertyType::Bool: j[p.name] = p.boolValue; break;
            default: j[p.name] = p.text; break;
        }
    }
    // A second pass adds pairs beside the single entries: "Offset.x" = 1 and "Offset.y" = 2 also
    // give "Offset": [1, 2]. A missing y becomes 0, while a y without an x makes no pair.
    for (const TiledProperty& p : props.list) {
        const size_t dot = p.name.rfind('.');
        if (dot == std::string::npos || p.name.substr(dot) != ".x") continue;
        const std::string base = p.name.substr(0, dot);
        const TiledProperty* y = props.Find(base + ".y");
        j[base] = json::array({p.number, y ? y->number : 0.0});
    }
    return j;
}

// Adds a child with a tiled sprite, so the picture repeats over the given size instead of
// stretching. The position is relative to the parent, and the pivot says which point of the sprite
// sits there.
SpriteRenderer* Art(GameObject* parent, const char* name, const char* sprite, Vector2 at, Vector2 size, Vector2 pivot,
                    const char* sortingLayer, int order) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition({at, 0});
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = size;
    r->pivot = pivot;
    r->sortingLayerName = sortingLayer;
    r->sortingOrder = order;
    return r;
}

// Outline art goes under rectangle art, so a slope's strip that reaches into the floor it
// stands on disappears under the floor's own top.
constexpr int kOutlineOrder = -2;

// A top strip `height` tall hanging from `left`, its top-left corner, showing the picture's upper part.
void TopStrip(GameObject* g, const GroundLook& look, Vector2 left, float length, float height, float degrees,
              int order) {
    // The pivot is the top-left corner, so the strip hangs below its start and turns about it. One
    // order higher than the fill, it covers the seam between them.
    SpriteRenderer* r = Art(g, "Top", look.top, left, {length, height}, {0, 1}, look.sortingLayer, order + 1);
    // Skips the lower part of the picture when the strip is cut short: a 0.5 strip of a picture 1
    // high starts halfway up, a full strip at 0.
    r->uvOffset.y = 1 - height / look.topHeight;
    r->gameObject()->transform().SetLocalRotation(degrees);
}

// A rectangle centred on its object: the top strip over its top edge, the fill below it.
void RectangleArt(GameObject* g, const GroundLook& look, Vector2 size) {
    const float top = size.y / 2;
    float fillTop = top;
    if (look.top) {
        // Water 2 high has its top at 1 and is raised by 0.3: the strip is min(1, 2.3) = 1 high,
        // runs from 1.3 down to 0.3, and the fill takes the remaining 1.3. Ground only 0.5 high
        // gets a 0.5 strip and no fill.
        const float strip = std::min(look.topHeight, size.y + look.raise);
        TopStrip(g, look, {-size.x / 2, top + look.raise}, size.x, strip, 0, 0);
        fillTop = top + look.raise - strip;
    }
    if (look.fill && fillTop > -size.y / 2 + 1e-3f)
        Art(g, "Fill", look.fill, {0, fillTop}, {size.x, fillTop + size.y / 2}, {0.5f, 1}, look.sortingLayer, 0);
}

// An outline relative to its object: top strips along the edges that face up, and the
// inside filled with narrow columns that stay under those strips.
void OutlineArt(GameObject* g, const GroundLook& look, const std::vector<Vector2>& points, bool closed) {
    const size_t n = points.size();
    // The normal computed below points right of the direction of travel, which is outside only for
    // counter-clockwise outlines; this factor flips it for clockwise ones.
    const float winding = closed && SignedArea(points) < 0 ? -1.0f : 1.0f;
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; look.top && i < edges; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % n];
        const Vector2 d = b - a;
        const Vector2 outward = Vector2{d.y, -d.x}.Normalized() * winding;
        // Skips undersides, walls and slopes steeper than about 72 degrees. An open line has no
        // outside, so its edges all get a strip.
        if (closed && outward.y < 0.3f) continue;
        // Going from left to right keeps the angle within 90 degrees either way, so the strip
        // hangs below its edge instead of standing upside down on it.
        if (b.x < a.x) std::swap(a, b);
        const Vector2 along = b - a;
        const float degrees = std::atan2(along.y, along.x) * Mathf::Rad2Deg;
        // Thin, so that it does not hang far below a slope with nothing under it.
        const float height = std::min(look.topHeight, 0.5f);
        TopStrip(g, look, a + Vector2{0, look.raise}, along.Length(), height, degrees, kOutlineOrder);
    }
    // An open line encloses nothing to fill.
    if (!closed || !look.fill) return;
    constexpr float kColumn = 0.25f;
    float minX = points[0].x, maxX = points[0].x;
    for (Vector2 p : points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    // Columns are 0.25 wide, the last one cut off at the right end; the small margin avoids a
    // sliver column from rounding.
    for (float x0 = minX; x0 < maxX - 1e-3f; x0 += kColumn) {
        const float x1 = std::min(maxX, x0 + kColumn), mid = (x0 + x1) / 2;
        // Crossings of the column's middle line, each with how far the edge climbs across the column.
        std::vector<std::pair<float, float>> ys;
        for (size_t i = 0; i < n; ++i) {
            const Vector2 a = points[i], b = points[(i + 1) % n];
            // Counting one end as inclusive makes a corner that lies exactly on the middle line
            // count once, which keeps crossings in pairs. It also skips vertical edges, so the
            // division below never meets zero.
            if ((a.x <= mid) == (b.x <= mid)) continue;
            const float t = (mid - a.x) / (b.x - a.x);
            // The second number is the rise over half a column: an edge at 45 degrees over a 0.25
            // column gives 0.125.
            ys.push_back({a.y + t * (b.y - a.y), std::fabs((b.y - a.y) / (b.x - a.x)) * (x1 - x0) / 2});
        }
        std::sort(ys.begin(), ys.end());
        // After sorting, the shape is solid between the first and second crossing, empty up to the
        // third, and so on, which handles hollows in the outline.
        for (size_t k = 0; k + 1 < ys.size(); k += 2) {
            // Lowering the top by the half-column rise keeps the flat column's corners from
            // sticking out above a slope.
            const float bottom = ys[k].first, top = ys[k + 1].first - ys[k + 1].second;
            if (top - bottom < 1e-3f) continue;
            // The extra 0.02 of width overlaps neighbouring columns, so no gap shows between them.
            Art(g, "Fill", look.fill, {mid, top}, {x1 - x0 + 0.02f, top - bottom}, {0.5f, 1}, look.sortingLayer,
                kOutlineOrder);
        }
    }
}

std::vector<Vector2> LocalPoints(const TiledMap& map, const TiledObject& o, Vector2 origin) {
    std::vector<Vector2> pts = map.WorldPoints(o);
    for (Vector2& p : pts) p -= origin;
    return pts;
}

// Places the object and gives it its collider; returns the shape's points for outline art.
std::vector<Vector2> Shape(const TiledMap& map, const Planned& p, GameObject* g) {
    const TiledObject& o = *p.object;
    Collider2D* collider = nullptr;
    std::vector<Vector2> points;
    if (o.shape == TiledShape::Polygon || o.shape == TiledShape::Polyline) {
        // Polygons and polylines sit at their own map position with points relative to it. The
        // other shapes sit at their centre and are rotated, and return an empty list.
        const Vector2 origin = map.ToWorld({o.x, o.y});
        g->transform().SetLocalPosition({origin, 0});
        points = LocalPoints(map, o, origin);
        if (o.shape == TiledShape::Polygon) {
            auto* c = g->AddComponent<PolygonCollider2D>();
            c->SetPoints(points);
            collider = c;
        } else {
            auto* c = g->AddComponent<EdgeCollider2D>();
            c->SetPoints(points);
            collider = c;
        }
    } else {
        g->transform().SetLocalPosition({map.WorldCentre(o), 0});
        g->transform().SetLocalRotation(map.WorldRotation(o));
        const Vector2 size = map.WorldSize(o);
        // A point matches neither branch and gets no collider, hence the null test below.
        if (o.shape == TiledShape::Rectangle) {
            auto* c = g->AddComponent<BoxCollider2D>();
            c->SetSize(size);
            collider = c;
        } else if (o.shape == TiledShape::Ellipse) {
            auto* c = g->AddComponent<CircleCollider2D>();
            c->SetRadius(size.x / 2);
            collider = c;
        }
    }
    if (collider) collider->SetIsTrigger(p.trigger);
    return points;
}

GameObject* NewObject(GameObject* parent, const Planned& p, const std::string& fallbackName) {
    GameObject* g = GameObject::Create(p.object->name.empty() ? fallbackName : p.object->name, parent);
    g->tag = p.tag;
    g->layer = p.layer;
    return g;
}

void BuildGround(const TiledMap& map, const Planned& p, GameObject* parent) {
    const TiledObject& o = *p.object;
    GameObject* g = NewObject(parent, p, o.type);
    const std::vector<Vector2> points = Shape(map, p, g);
    // Only this type gets the effector and its helper; tags and layers set in the map have no say
    // in it.
    if (o.type == "OneWay") {
        g->AddComponent<PlatformEffector2D>();
        g->AddComponent<EffectorPassThrough>();
    }
    const GroundLook& look = p.ground->look;
    if (!look.top && !look.fill) return;
    // Polylines pass false for closed, which gives them strips but no fill.
    if (o.shape == TiledShape::Rectangle) RectangleArt(g, look, map.WorldSize(o));
    else OutlineArt(g, look, points, o.shape == TiledShape::Polygon);
}

void Marker(GameObject* g, const TiledMap& map, const Planned& p) {
    const TiledObject& o = *p.object;
    const bool round = o.shape == TiledShape::Ellipse || o.shape == TiledShape::Point;
    Vector2 size = o.shape == TiledShape::Point ? Vector2{0.4f, 0.4f} : map.WorldSize(o);
    Vector2 at;
    // A polygon's object sits at its map position, not at its middle, so the marker is moved to
    // the centre of the bounding box. Points (0,0), (2,0), (2,1) give size 2 by 1 at (1, 0.5).
    if (o.shape == TiledShape::Polygon) {
        const std::vector<Vector2> pts = LocalPoints(map, o, map.ToWorld({o.x, o.y}));
        Vector2 lo = pts[0], hi = pts[0];
        for (Vector2 q : pts) lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        size = hi - lo;
        at = (lo + hi) / 2;
    }
    // Matches the circle collider, which uses the width alone.
    if (o.shape == TiledShape::Ellipse) size.y = size.x;
    SpriteRenderer* r = Art(g, "Graphics", round ? "Sprites/World/marker_round.svg" : "Sprites/World/marker.svg", at,
                            size, {0.5f, 0.5f}, p.thing->sortingLayer, 0);
    r->drawMode = SpriteDrawMode::Simple;
    r->color = p.thing->marker;
}

// Enemies that move carry their own body; the behaviour makes it kinematic or dynamic.
bool EnemyMoves(EnemyType t) {
    // A moving enemy type missing from this list is built without a Rigidbody2D.
    return t == EnemyType::Native || t == EnemyType::RollingStone || t == EnemyType::Wave ||
           t == EnemyType::Gorilla || t == EnemyType::GorillaBack;
}

// The order matters: ReadFields must run before the dressing, because the kind selects the look
// and the defaults only fill what the piece left out. It must also precede the tests of enemyType
// and obstacleType.
void BuildThing(const TiledMap& map, const Planned& p, GameObject* parent) {
    const TiledObject& o = *p.object;
    const std::string kindName = o.properties.GetString(p.thing->kindField);
    GameObject* g = NewObject(parent, p, kindName);
    const json fields = FieldsOf(o.properties);
    Shape(map, p, g);
    const Vector2 size = o.shape == TiledShape::Point ? Vector2{} : map.WorldSize(o);
    bool dressed = false;
    switch (p.thing->thing) {
        case Thing::Item: {
            auto* item = g->AddComponent<Item>();
            item->ReadFields(fields);
            dressed = WorldArt::DressItem(g, *item, size);
            break;
        }
        case Thing::Enemy: {
            auto* enemy = g->AddComponent<Enemy>();
            enemy->ReadFields(fields);
            if (EnemyMoves(enemy->enemyType)) g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            dressed = WorldArt::DressEnemy(g, *enemy, size);
            break;
        }
        case Thing::Obstacle: {
            auto* obstacle = g->AddComponent<Obstacle>();
            obstacle->ReadFields(fields);
            if (obstacle->obstacleType == ObstacleType::Vines) {
                // Hangs from its top: kinematic until the hero grabs it, then it swings there.
                g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
                // The object sits at the vine's centre, so half the height up is its top edge:
                // 1.85 for a vine 3.7 high.
                g->AddComponent<HingeJoint2D>()->SetAnchor({0, size.y / 2});
            }
            bool water = false;
            if (obstacle->obstacleType == ObstacleType::River && o.shape == TiledShape::Rectangle) {
                RectangleArt(GameObject::Create("Graphics", g), kRiverLook, size);
                water = true;
            }
            // The call comes first so that a river still gets its default sound and effect. It
            // returns false for rivers, whose look has no picture, and the water flag then
            // prevents a marker over the drawn tiles.
            dressed = WorldArt::DressObstacle(g, *obstacle, size) || water;
            break;
        }
    }
    if (!dressed) Marker(g, map, p);
}

// Names an unnamed piece after its file: "pieces/jungle.json" becomes "jungle".
std::string StemOf(const std::string& source) { return std::filesystem::path(source).stem().string(); }
}  // namespace

namespace PieceLoader {
// A positive groundLength property wins over the map's width. The Checker refuses other values,
// but this can also be called on an unchecked map, where they fall back to the width.
float LengthOf(const TiledMap& map) {
    const float own = map.properties.GetFloat("groundLength", 0);
    return own > 0 ? own : map.WorldWidth();
}

GameObject* Build(const TiledMap& map, GameObject* parent, const std::string& name, std::string* error) {
    Checker check(map);
    std::vector<Planned> ground, things;
    // A failed check logs the reason, copies it to error if given, and returns null before any
    // object exists.
    if (!check.Map(ground, things)) {
        Log::Error(check.Error() + "; the piece is left out");
        if (error) *error = check.Error();
        return nullptr;
    }
    // Clears text left from an earlier call, so an empty string means success.
    if (error) error->clear();
    GameObject* root = GameObject::Create(name.empty() ? StemOf(map.source) : name, parent);
    GameObject* groundRoot = GameObject::Create(kGroundLayer, root);
    for (const Planned& p : ground) BuildGround(map, p, groundRoot);
    GameObject* objectsRoot = GameObject::Create(kObjectsLayer, root);
    for (const Planned& p : things) BuildThing(map, p, objectsRoot);
    return root;
}

GameObject* Load(const std::string& resource, GameObject* parent, const std::string& name, std::string* error) {
    std::string why;
    auto map = TiledMap::Load(resource, &why);
    if (!map) {  // the reader has said why
        if (error) *error = why;
        return nullptr;
    }
    // The map is local to this function and lives until Build has returned, which is as long as
    // the Planned records need it.
    return Build(*map, parent, name, error);
}
}  // namespace PieceLoader
