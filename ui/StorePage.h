#pragma once
// Opens an address of the platform store (the game's page). Until the platform can open
// addresses this only logs the address.
#include <string>

void OpenStorePage(const std::string& url);
