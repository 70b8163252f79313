#pragma once
// Named resources under the assets folder ("Languages/en.xml", "settings.json").
// Reads go through SDL_RWops so the same calls read Android's packed assets.
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace Resources {
// Folder that names are resolved against. Defaults to the source tree's assets/
// (or ./assets next to the binary when that exists).
void SetRoot(const std::string& dir);
const std::string& Root();
// Names not found under the root are looked up here too: files our own tools make
// at build time (sounds) live in the build tree, not in the sources.
void SetGeneratedRoot(const std::string& dir);
std::string PathOf(const std::string& name);

// The whole file, or nothing (with an error line naming the file) when it cannot be read.
std::optional<std::string> ReadText(const std::string& name);
std::optional<std::vector<unsigned char>> ReadBytes(const std::string& name);
// The file opened for reading as it is needed (the caller closes it), or null with an error
// line naming it.
SDL_RWops* Open(const std::string& name);
bool Exists(const std::string& name);
// Names (relative to the root) of the files in a folder of the assets, sorted.
std::vector<std::string> List(const std::string& folder, const std::string& extension = "");
}  // namespace Resources
