#pragma once
// Named drawing layers, back to front. The list is the settings' "sortingLayers";
// the built-in list is used when it is missing or malformed.
#include <string>
#include <vector>

namespace SortingLayers {
// Position in the list; an unknown name logs once and counts as "Default".
int IndexOf(const std::string& name);
const std::vector<std::string>& Names();
void Reload();  // read the settings again (tests)
}  // namespace SortingLayers
