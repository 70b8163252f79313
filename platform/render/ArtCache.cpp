/*
 * Keeps each picture as one file: a fixed header, then the raw 32-bit pixels. KeyOf hashes the
 * source bytes into a key and VariantOf derives further keys from it; the key gives both the file
 * name and the header fields that a read must match. Load learns the size from the header, asks
 * the caller for memory of that size and only then reads and checks the pixels. All calls share
 * one folder string, and while it is empty Load and Store return false without touching the disk.
 */
#include "platform/render/ArtCache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'Z', 'A', 'R', 'T', '\r', '\n', 4, 0};  // the last two: format version
// Written and read as raw memory, so the field order and widths are the file format (48 bytes, no
// gaps). A change of layout needs a new version in kMagic, so that old entries are refused.
struct Header {
    char magic[8];
    uint64_t contentHash;
    uint64_t contentSize;
    uint32_t density;
    uint32_t width;
    uint32_t height;
    uint32_t variant;  // 0 in entries of the picture itself, so those kept before variants still hold
    uint64_t pixelHash;
};

// `h` lets a hash go on from an earlier result, which chains several buffers into one value; with
// no bytes it comes back unchanged.
uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A damage check, not a defence: Fletcher-style running sums (the second weighs each pixel
// by its place) in eight runs that the compiler turns into vector adds. The multiply chain
// that was here took 8 % of a start.
uint64_t HashPixels(const uint32_t* pixels, size_t count) {
    constexpr int kRuns = 8;
    uint64_t sum[kRuns] = {}, weighted[kRuns] = {};
    size_t i = 0;
    for (; i + kRuns <= count; i += kRuns)
        for (int k = 0; k < kRuns; ++k) {
            // Within a run, pixels a then b give sum a + b but weighted 2a + b, so swapping two
            // different pixels shows.
            sum[k] += pixels[i + k];
            weighted[k] += sum[k];
        }
    // The rest goes into run 0: of 10 pixels, the last two follow pixel 0 there.
    for (; i < count; ++i) {
        sum[0] += pixels[i];
        weighted[0] += sum[0];
    }
    return Fnv1a(weighted, sizeof weighted, Fnv1a(sum, sizeof sum));
}

}  // namespace

std::string ArtCache::DefaultFolder() {
    // Only an absolute path counts; an empty or relative one falls through to HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/Zumbora/art";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/Zumbora/art";
    return "";
}

namespace {
std::string& FolderRef() {
    static std::string folder;
    return folder;
}

fs::path EntryPath(const ArtKey& k) {
    // The longest name is 58 characters (16 + 16 hex digits, an 11-character density, 8 hex
    // digits, separators and suffix), so it fits.
    char name[80];
    if (k.variant == 0)
        std::snprintf(name, sizeof name, "%016llx-%llx-%d.art", static_cast<unsigned long long>(k.contentHash),
                      static_cast<unsigned long long>(k.contentSize), k.density);
    else
        std::snprintf(name, sizeof name, "%016llx-%llx-%d-%08x.art", static_cast<unsigned long long>(k.contentHash),
                      static_cast<unsigned long long>(k.contentSize), k.density, k.variant);
    return fs::path(FolderRef()) / name;
}

// The entry's header when it repeats `key` in full and gives a sane size; false otherwise.
bool ReadHeader(std::ifstream& in, const ArtKey& key, Header& h) {
    // The size limits are checked before Load asks for memory, so a damaged header cannot demand a
    // huge buffer.
    return in.read(reinterpret_cast<char*>(&h), sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
           h.contentHash == key.contentHash && h.contentSize == key.contentSize &&
           h.density == static_cast<uint32_t>(key.density) && h.variant == key.variant && h.width != 0 &&
           h.height != 0 && h.width <= Texture::kMaxSize && h.height <= Texture::kMaxSize;
}
}  // namespace

namespace ArtCache {
const std::string& Folder() { return FolderRef(); }
void SetFolder(const std::string& folder) { FolderRef() = folder; }

bool Load(const std::vector<unsigned char>& bytes, int density, ArtPixels& out) {
    // `out` is resized once the header matches, so after a later failure it may hold a wrong or
    // partial picture.
    return Load(bytes, density, [&](int w, int h) {
        out.width = w;
        out.height = h;
        out.argb.resize(static_cast<size_t>(w) * h);
        return out.argb.data();
    });
}

bool Load(const std::vector<unsigned char>& bytes, int density, const std::function<uint32_t*(int, int)>& into) {
    return Load(KeyOf(bytes, density), into);
}

ArtKey KeyOf(const std::vector<unsigned char>& bytes, int density) {
    return {Fnv1a(bytes.data(), bytes.size()), bytes.size(), density, 0};
}

ArtKey VariantOf(const ArtKey& key, const std::string& how) {
    ArtKey k = key;
    // Starting from the parent's variant keeps a variant of a variant apart from one made directly
    // from the picture.
    const uint64_t h = Fnv1a(how.data(), how.size(), Fnv1a(&key.variant, sizeof key.variant));
    k.variant = static_cast<uint32_t>(h ^ (h >> 32));
    // 0 is reserved for the picture itself, so a hash that folds to 0 becomes 1.
    if (k.variant == 0) k.variant = 1;
    return k;
}

bool Load(const ArtKey& key, const std::function<uint32_t*(int, int)>& into) {
    if (FolderRef().empty()) return false;
    std::ifstream in(EntryPath(key), std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!ReadHeader(in, key, h)) return false;
    uint32_t* pixels = into(static_cast<int>(h.width), static_cast<int>(h.height));
    const size_t count = static_cast<size_t>(h.width) * h.height;
    // A short file fails the read, a longer one fails the end-of-file test, and the hash is taken
    // only over fully read pixels.
    return pixels && in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(count * 4)) &&
           in.peek() == std::char_traits<char>::eof() && HashPixels(pixels, count) == h.pixelHash;
}

bool Store(const std::vector<unsigned char>& bytes, int density, const ArtPixels& pixels) {
    // Negative sides count as 0. An empty picture passes this test but is refused by the overload
    // below.
    if (pixels.argb.size() != static_cast<size_t>(std::max(pixels.width, 0)) * std::max(pixels.height, 0)) return false;
    return Store(KeyOf(bytes, density), pixels.argb.data(), pixels.width, pixels.height);
}

bool Store(const ArtKey& key, const uint32_t* argb, int width, int height) {
    if (FolderRef().empty() || !argb || width <= 0 || height <= 0) return false;
    const size_t count = static_cast<size_t>(width) * height;
    static bool reported = false;
    auto fail = [&](const std::string& why) {
        if (!reported) Log::Error("art cache " + FolderRef() + ": " + why + "; art is rasterised at every start");
        reported = true;
        return false;
    };
    std::error_code ec;
    // An existing folder is no error, so a folder deleted while the program runs comes back at the
    // next store.
    fs::create_directories(FolderRef(), ec);
    if (ec) return fail("cannot be made (" + ec.message() + ")");
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.contentHash = key.contentHash;
    h.contentSize = key.contentSize;
    h.density = static_cast<uint32_t>(key.density);
    h.variant = key.variant;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.pixelHash = HashPixels(argb, count);
    const fs::path path = EntryPath(key);
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());  // two games starting at once write apart
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(argb), static_cast<std::streamsize>(count * 4));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // all.
        if (!out.flush()) {
            out.close();
            fs::remove(temp, ec);
            return fail("cannot be written (the disk may be full)");
        }
    }
    // The temporary file lies in the same folder, since a rename cannot cross file systems; it
    // replaces any older entry.
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail("cannot be written (" + ec.message() + ")");
    }
    return true;
}
}  // namespace ArtCache
