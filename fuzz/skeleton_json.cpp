// Skeletons (Skeletons/*.json).
#include "FuzzSupport.h"
#include "platform/anim/Skeleton.h"

// Feeds each fuzz input to the skeleton parser, discarding the result.
FUZZ_TARGET({ SkeletonData::Parse(text, "Skeletons/fuzz.json"); })
