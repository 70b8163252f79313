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

// What an entry is found by: a file's bytes (their hash and length), the density it was
// rasterised at, and, for a picture made from that one (a copy at the size it is drawn), a
// hash of how it was made.
struct ArtKey {
    uint64_t contentHash = 0;
    uint64_t contentSize = 0;
    int density = 1;
    uint32_t variant = 0;  // 0: the rasterised picture itself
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

ArtKey KeyOf(const std::vector<unsigned char>& bytes, int density);
// The key of a picture made from `key`'s in the way `how` names (every input that changes its pixels).
ArtKey VariantOf(const ArtKey& key, const std::string& how);
bool Load(const ArtKey& key, const std::function<uint32_t*(int, int)>& into);
// `argb`: width x height words, rows from the top.
bool Store(const ArtKey& key, const uint32_t* argb, int width, int height);
}  // namespace ArtCache
