// Keyed language tables (LanguagesVersion2/*.xml).
#include "FuzzSupport.h"
#include "localization/Language.h"

FUZZ_TARGET({ Language::ReadXML(std::string(text), "Fuzz.xml"); })
