// Level goals (Data/level_goals.json).
#include "FuzzSupport.h"
#include "core/TaskForLevel.h"

// Feeds each fuzz input to the level goal parser, discarding the result.
FUZZ_TARGET({ TaskForLevel::Parse(std::string(text), "Data/fuzz.json"); })
