/*
 * Turns resource names into paths and reads the files behind them. PathOf picks between the main
 * root and the generated one; Open builds on it, ReadBytes on Open, and ReadText on ReadBytes, so
 * a failure is logged once, in Open, and passed up as an empty optional. Both roots are shared
 * state, and changing one affects later lookups only.
 */
#include "platform/data/Resources.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {
std::string& RootRef() {
    // Chosen once, at first use, and relative to the working directory; SetRoot can still replace
    // it afterwards.
    static std::string root = [] {
        if (fs::exists("assets/settings.json")) return std::string("assets");
        return std::string(ZUMBORA_SOURCE_ASSETS);
    }();
    return root;
}
std::string& GeneratedRef() {
    static std::string root =
#ifdef ZUMBORA_GENERATED_ASSETS
        ZUMBORA_GENERATED_ASSETS;
#else
        "";
#endif
    return root;
}
}  // namespace

namespace Resources {
void SetRoot(const std::string& dir) { RootRef() = dir; }
const std::string& Root() { return RootRef(); }
void SetGeneratedRoot(const std::string& dir) { GeneratedRef() = dir; }
std::string PathOf(const std::string& name) {
    fs::path primary = fs::path(RootRef()) / name;
    std::error_code ec;
    // The main root wins when both hold the name. When neither does, the main path is returned, so
    // Open's error names that one.
    if (!GeneratedRef().empty() && !fs::exists(primary, ec)) {
        fs::path generated = fs::path(GeneratedRef()) / name;
        if (fs::exists(generated, ec)) return generated.string();
    }
    return primary.string();
}

SDL_RWops* Open(const std::string& name) {
    const std::string path = PathOf(name);
    // A folder opens as a file on some systems and reports a size of 2^63 - 1.
    std::error_code ec;
    // Only a path that exists and is not a regular file is refused. One the filesystem cannot see
    // still goes to SDL, which can find it among Android's packed assets.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
        Log::Error("resource " + name + ": " + path + " is not a file");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) Log::Error("resource " + name + ": cannot open " + path);
    return rw;
}

std::optional<std::vector<unsigned char>> ReadBytes(const std::string& name) {
    SDL_RWops* rw = Open(name);
    if (!rw) return std::nullopt;
    std::vector<unsigned char> data;
    const Sint64 size = SDL_RWsize(rw);
    // An empty file, or one whose size SDL cannot tell, gives an empty vector rather than nullopt.
    if (size > 0) {
        data.resize(static_cast<size_t>(size));
        size_t got = SDL_RWread(rw, data.data(), 1, data.size());
        // A short read shrinks the buffer to the bytes that arrived, leaving no zero padding at
        // the end.
        data.resize(got);
    }
    SDL_RWclose(rw);
    return data;
}

std::optional<std::string> ReadText(const std::string& name) {
    auto bytes = ReadBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Exists(const std::string& name) {
    std::error_code ec;
    return fs::exists(PathOf(name), ec);
}

std::vector<std::string> List(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const std::string& root : {RootRef(), GeneratedRef()}) {
        if (root.empty()) continue;
        // With the error code passed in, a folder missing under one root gives an empty loop
        // instead of an exception.
        for (const auto& e : fs::directory_iterator(fs::path(root) / folder, ec)) {
            if (!e.is_regular_file()) continue;
            // The extension is compared with its dot, as in ".xml".
            if (!extension.empty() && e.path().extension() != extension) continue;
            names.push_back((fs::path(folder) / e.path().filename()).generic_string());
        }
        ec.clear();
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring duplicates, so the sort must come first; a file present under
    // both roots is then listed once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}
}  // namespace Resources
