#pragma once
// Named layers ("Player", "Ground", ...) by index 0-31. The list is in the
// settings asset ("layers"); the built-in list is used when it is missing.
#include <string>

namespace Layers {
int NameToLayer(const std::string& name);  // -1 when unknown
int Mask(std::initializer_list<const char*> names);
void Reload();
}  // namespace Layers
