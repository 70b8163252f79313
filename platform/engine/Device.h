#pragma once
// Facts about the device the game runs on.
#include <string>

namespace Device {
// True when any network is reachable (carrier data or a local network). The settings
// key "networkOverride" ("reachable" / "none") replaces the device's answer (tests).
bool HasNetwork();

// The English name of the device's preferred language ("Czech", "English"), or ""
// when the platform cannot name it. A non-empty settings key "languageOverride"
// replaces the device's answer (tests, players who want another language).
std::string SystemLanguage();
}  // namespace Device
