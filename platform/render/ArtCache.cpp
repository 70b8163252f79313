#include "platform/render/ArtCache.h"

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
struct Header {
    char magic[8];
    uint64_t contentHash;
    uint64_t contentSize;
    uint32_t density;
    uint32_t width;
    uint32_t height;
    uint32_t reserved;
    uint64_t pixelHash;
};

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
            sum[k] += pixels[i + k];
            weighted[k] += sum[k];
        }
    for (; i < count; ++i) {
        sum[0] += pixels[i];
        weighted[0] += sum[0];
    }
    return Fnv1a(weighted, sizeof weighted, Fnv1a(sum, sizeof sum));
}

}  // namespace

std::string ArtCache::DefaultFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/Zumbora/art";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/Zumbora/art";
    return "";
}

namespace {
std::string& FolderRef() {
    static std::string folder;
    return folder;
}

fs::path EntryPath(uint64_t contentHash, size_t contentSize, int density) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%zx-%d.art", static_cast<unsigned long long>(contentHash), contentSize,
                  density);
    return fs::path(FolderRef()) / name;
}
}  // namespace

namespace ArtCache {
const std::string& Folder() { return FolderRef(); }
void SetFolder(const std::string& folder) { FolderRef() = folder; }

bool Load(const std::vector<unsigned char>& bytes, int density, ArtPixels& out) {
    return Load(bytes, density, [&](int w, int h) {
        out.width = w;
        out.height = h;
        out.argb.resize(static_cast<size_t>(w) * h);
        return out.argb.data();
    });
}

bool Load(const std::vector<unsigned char>& bytes, int density, const std::function<uint32_t*(int, int)>& into) {
    if (FolderRef().empty()) return false;
    const uint64_t key = Fnv1a(bytes.data(), bytes.size());
    std::ifstream in(EntryPath(key, bytes.size(), density), std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.contentHash != key || h.contentSize != bytes.size() || h.density != static_cast<uint32_t>(density) ||
        h.width == 0 || h.height == 0 || h.width > Texture::kMaxSize || h.height > Texture::kMaxSize)
        return false;
    uint32_t* pixels = into(static_cast<int>(h.width), static_cast<int>(h.height));
    const size_t count = static_cast<size_t>(h.width) * h.height;
    return pixels && in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(count * 4)) &&
           in.peek() == std::char_traits<char>::eof() && HashPixels(pixels, count) == h.pixelHash;
}

bool Store(const std::vector<unsigned char>& bytes, int density, const ArtPixels& pixels) {
    if (FolderRef().empty() || pixels.width <= 0 || pixels.height <= 0 ||
        pixels.argb.size() != static_cast<size_t>(pixels.width) * pixels.height)
        return false;
    static bool reported = false;
    auto fail = [&](const std::string& why) {
        if (!reported) Log::Error("art cache " + FolderRef() + ": " + why + "; art is rasterised at every start");
        reported = true;
        return false;
    };
    std::error_code ec;
    fs::create_directories(FolderRef(), ec);
    if (ec) return fail("cannot be made (" + ec.message() + ")");
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.contentHash = Fnv1a(bytes.data(), bytes.size());
    h.contentSize = bytes.size();
    h.density = static_cast<uint32_t>(density);
    h.width = static_cast<uint32_t>(pixels.width);
    h.height = static_cast<uint32_t>(pixels.height);
    h.pixelHash = HashPixels(pixels.argb.data(), pixels.argb.size());
    const fs::path path = EntryPath(h.contentHash, bytes.size(), density);
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());  // two games starting at once write apart
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pixels.argb.data()), static_cast<std::streamsize>(pixels.argb.size() * 4));
        if (!out.flush()) {
            out.close();
            fs::remove(temp, ec);
            return fail("cannot be written (the disk may be full)");
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return fail("cannot be written (" + ec.message() + ")");
    }
    return true;
}
}  // namespace ArtCache
