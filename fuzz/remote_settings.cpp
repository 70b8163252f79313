// The remote settings answer (also what the store caches of it, and the designer's file).
#include "FuzzSupport.h"
#include "platform/services/desktop/WebRemoteSettings.h"

FUZZ_TARGET({
    nlohmann::json into = nlohmann::json::object();
    if (WebRemoteSettings::Apply(std::string(text), "the fuzz answer", into)) (void)into.dump();
})
