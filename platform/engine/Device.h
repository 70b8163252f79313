#pragma once
// Facts about the device the game runs on.
#include <string>
#include <vector>

namespace Device {
// True when any network is reachable (carrier data or a local network). The settings
// key "networkOverride" ("reachable" / "none") replaces the device's answer (tests).
bool HasNetwork();

// The English name of the device's preferred language ("Czech", "English"), or ""
// when the platform cannot name it. A non-empty settings key "languageOverride"
// replaces the device's answer (tests, players who want another language).
std::string SystemLanguage();

// Opens an address in the browser or the store (SDL's URL opener) once a window is open;
// without one (headless runs, tests) the address is only logged. Either way it is
// recorded, most recent last, so tests and scripted runs can see what would have opened.
void OpenURL(const std::string& url);
void SetOpensURLs(bool open);  // set by the windowed app loop
const std::vector<std::string>& OpenedURLs();
void ClearOpenedURLs();
}  // namespace Device
