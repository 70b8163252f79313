#pragma once
// Turns a ground piece, a Tiled map laid out as assets/Pieces/README.md says, into a
// template object tree for the level stream to copy: static colliders and the ground art
// over them from the object layer "Ground"; items, obstacles and enemies from "Objects".
// The whole map is checked before anything is built: a malformed piece gives no tree and
// one error line naming the file, the object and the fault.
#include <string>

#include "platform/data/TiledMap.h"

class GameObject;

namespace PieceLoader {
// World length of the piece: its map property "groundLength", else the map's width.
float LengthOf(const TiledMap& map);

// The template, named `name` (the file's stem when empty), under `parent` (a root of the
// scene being built when null); null when the map is malformed.
GameObject* Build(const TiledMap& map, GameObject* parent, const std::string& name = "",
                  std::string* error = nullptr);
// Reads the map resource, then builds it.
GameObject* Load(const std::string& resource, GameObject* parent, const std::string& name = "",
                 std::string* error = nullptr);
}  // namespace PieceLoader
