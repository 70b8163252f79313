// Level recipes (Levels/levels.json).
#include "FuzzSupport.h"
#include "core/LevelData.h"

FUZZ_TARGET({ LevelData::Parse(text, "Levels/fuzz.json"); })
