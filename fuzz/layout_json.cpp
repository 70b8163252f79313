// Screens, popups and scenes as JSON: checked and built.
#include "FuzzSupport.h"
#include "platform/ui/UI.h"

FUZZ_TARGET({ fuzz::InScene([&] { UI::LoadScreenText(std::string(text), "UI/fuzz.json", nullptr); }); })
