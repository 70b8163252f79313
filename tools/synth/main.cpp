// zumbora_synth RECIPES.json OUTDIR
// Renders every clip of the recipe file into OUTDIR as NAME.wav and lists them in OUTDIR/sounds.txt
// ("name seconds loop" per line). Exits non-zero when any recipe is broken, so the build says so.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <sstream>

#include "synth/Recipe.h"
#include "synth/Wav.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zumbora_synth RECIPES.json OUTDIR\n");
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    const std::string recipePath = argv[1];
    const fs::path outDir = argv[2];
    auto fail = [](const std::string& line) { std::fprintf(stderr, "zumbora_synth: %s\n", line.c_str()); };

    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        fail("cannot read " + recipePath);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        fail(recipePath + ": not valid JSON: " + e.what());
        return 1;
    }

    std::vector<std::string> errors;
    const auto recipes = synth::LoadRecipes(doc, errors);
    for (const auto& e : errors) fail(recipePath + ": " + e);

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        fail("cannot create " + outDir.string() + ": " + ec.message());
        return 1;
    }

    std::ostringstream list;
    list << "# name seconds loop\n";
    std::set<std::string> written;
    double seconds = 0.0;
    uintmax_t bytes = 0;
    // Clips are independent: render them side by side, write them in recipe order.
    struct Result {
        std::optional<synth::Rendered> clip;
        std::string error;
    };
    std::vector<synth::ClipPeak> peaks;
    std::vector<std::future<Result>> jobs;
    for (const auto& recipe : recipes)
        jobs.push_back(std::async(std::launch::async, [&recipe] {
            Result r;
            r.clip = synth::RenderClip(recipe, r.error);
            return r;
        }));
    for (size_t i = 0; i < recipes.size(); ++i) {
        const auto& recipe = recipes[i];
        auto [clip, error] = jobs[i].get();
        const fs::path path = outDir / (recipe.name + ".wav");
        if (!clip || !synth::WriteWav(path.string(), clip->samples, clip->rate, error)) {
            fail(error);
            errors.push_back(error);
            continue;
        }
        written.insert(path.filename().string());
        peaks.push_back({clip->name, clip->loop, synth::Peak(clip->samples)});
        seconds += clip->Seconds();
        bytes += 44 + clip->samples.size() * 2;
        char line[160];
        std::snprintf(line, sizeof line, "%s %.3f %s\n", clip->name.c_str(), clip->Seconds(), clip->loop ? "yes" : "no");
        list << line;
    }

    if (errors.empty())
        if (std::string mix = synth::CheckMixHeadroom(peaks); !mix.empty()) {
            fail(recipePath + ": " + mix);
            errors.push_back(mix);
        }

    // sounds.txt is the build's mark of a finished set: leave none after a failure, so the
    // next build runs again instead of taking the broken set as up to date. The last good
    // file of a broken clip stays.
    if (!errors.empty()) {
        fs::remove(outDir / "sounds.txt", ec);
        std::fprintf(stderr, "zumbora_synth: %zu problem(s); sounds.txt not written\n", errors.size());
        return 1;
    }

    // A clip renamed or dropped from the recipes must not linger as a stale file.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(outDir, ec))
        if (entry.path().extension() == ".wav" && !written.count(entry.path().filename().string()))
            stale.push_back(entry.path());
    for (const auto& path : stale) fs::remove(path, ec);
    std::ofstream listFile(outDir / "sounds.txt", std::ios::trunc);
    listFile << list.str();
    listFile.close();
    if (!listFile) {
        fail("cannot write " + (outDir / "sounds.txt").string());
        return 1;
    }

    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("zumbora_synth: %zu clips, %.1f s of audio, %.1f MB, in %.2f s\n", written.size(), seconds,
                bytes / 1048576.0, took);
    return 0;
}
