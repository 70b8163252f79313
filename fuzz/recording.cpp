// Recorded input (--record / --replay files).
#include "FuzzSupport.h"
#include "app/InputRecord.h"

FUZZ_TARGET({ ParseRecording(std::string(text), "fuzz.rec"); })
