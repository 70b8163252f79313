#pragma once
// Rasterised art kept on disk, so a second start does not rasterise the same SVG again.
// An entry is found by a hash of the file's bytes and the density it was made at, and is
// used only when its header repeats that key in full (bytes' hash and length, density),
// its size is sane and a checksum over its pixels holds; anything else is made afresh and
// written again. Entries are written to a temporary file and renamed, so a crash leaves no
// half entry. The folder is a cache: deleting it costs one slow start, nothing else.
#include <functional>
#include <string>
#include <vector>

#include <cstdint>

// Rasterised pixels, 0xAARRGGBB, rows from the top, no padding.
struct ArtPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

namespace ArtCache {
// The per-user cache folder for art: $XDG_CACHE_HOME/Zumbora/art, else ~/.cache/Zumbora/art
// ("" when neither is known).
std::string DefaultFolder();
// The folder in use; "" (the start: tests and tools touch no disk) when off. The game sets
// DefaultFolder at start-up. Created when first written.
const std::string& Folder();
void SetFolder(const std::string& folder);

// The pixels kept for `bytes` at `density`; false when there are none that can be trusted.
bool Load(const std::vector<unsigned char>& bytes, int density, ArtPixels& out);
// The same read straight into width x height words that `into` gives (null: not read); false
// when there are none that can be trusted (what was read into them is then not to be used).
bool Load(const std::vector<unsigned char>& bytes, int density, const std::function<uint32_t*(int, int)>& into);
// Keeps `pixels` for `bytes` at `density`; false, logged once, when it cannot.
bool Store(const std::vector<unsigned char>& bytes, int density, const ArtPixels& pixels);
}  // namespace ArtCache
