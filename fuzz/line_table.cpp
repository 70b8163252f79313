// Numbered line tables (Languages/<n>/*.txt).
#include "FuzzSupport.h"
#include "localization/LineTable.h"

FUZZ_TARGET({ LineTable::Parse(text, "Fuzz.txt"); })
