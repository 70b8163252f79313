// Tiled pieces: parsed, then built into objects as a level lays them.
#include "FuzzSupport.h"
#include "platform/data/TiledMap.h"
#include "platform/engine/Object.h"
#include "world/PieceLoader.h"

FUZZ_TARGET({
    auto map = TiledMap::Parse(text, "Pieces/Fuzz.tmx");
    if (map) fuzz::InScene([&] { PieceLoader::Build(*map, GameObject::Create("Piece"), "Fuzz"); });
})
