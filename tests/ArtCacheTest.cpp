/*
 * Checks the on-disk picture cache: pixels stored under a key made from a file's bytes and a
 * density must come back unchanged, and any other request must miss. The fixture points the
 * process-wide cache folder at a scratch directory named after the process id, and the tests
 * store, damage and load entries there. Because that folder is static state, SetUp switches it and
 * TearDown puts the former one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/render/ArtCache.h"

namespace fs = std::filesystem;

namespace {
// A scratch cache folder and a small picture to keep in it.
struct ArtCacheTest : ::testing::Test {
    // Read while the fixture is constructed, before SetUp switches the folder, so TearDown can
    // restore it.
    std::string oldFolder = ArtCache::Folder();
    fs::path dir = fs::temp_directory_path() / ("zumbora-art-" + std::to_string(::getpid()));
    std::vector<unsigned char> svg{'<', 's', 'v', 'g', '/', '>'};
    ArtPixels pixels;

    void SetUp() override {
        fs::remove_all(dir);
        ArtCache::SetFolder(dir.string());
        pixels.width = 5;
        pixels.height = 3;
        // Fifteen different values for 5 x 3 pixels, 0x01020304, 0x02040608 and so on, so a
        // swapped or shifted pixel fails the comparison.
        for (uint32_t i = 0; i < 15; ++i) pixels.argb.push_back(0x01020304u * (i + 1));
    }
    void TearDown() override {
        ArtCache::SetFolder(oldFolder);
        fs::remove_all(dir);
    }
    // Lists the folder so that the tests need not know how entries are named. An empty folder
    // fails the count check and gives an empty path.
    fs::path OnlyEntry() const {
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e.path());
        EXPECT_EQ(entries.size(), 1u) << "one entry, no temporary file left";
        return entries.empty() ? fs::path() : entries[0];
    }
};
}  // namespace

TEST_F(ArtCacheTest, KeptPixelsComeBackForTheSameFileAndDensityOnly) {
    ArtPixels back;
    EXPECT_FALSE(ArtCache::Load(svg, 1, back)) << "nothing kept yet";
    ASSERT_TRUE(ArtCache::Store(svg, 1, pixels));
    ASSERT_TRUE(ArtCache::Load(svg, 1, back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.argb, pixels.argb);
    EXPECT_FALSE(ArtCache::Load(svg, 2, back)) << "another density";
    std::vector<unsigned char> edited = svg;
    // Same length as before, so a key built from the size alone would still hit.
    edited[1] = 'S';
    EXPECT_FALSE(ArtCache::Load(edited, 1, back)) << "the file changed";

    // A picture made from the file (its copy at a drawn size) is kept beside it, apart.
    const ArtKey copy = ArtCache::VariantOf(ArtCache::KeyOf(svg, 1), "copy 3x2");
    std::vector<uint32_t> small{1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(ArtCache::Store(copy, small.data(), 3, 2));
    std::vector<uint32_t> got;
    // Load passes the size and fills the returned memory, so got must not be resized until Load is
    // done.
    auto into = [&](int w, int h) {
        got.assign(static_cast<size_t>(w) * h, 0);
        return got.data();
    };
    ASSERT_TRUE(ArtCache::Load(copy, into));
    EXPECT_EQ(got, small);
    EXPECT_FALSE(ArtCache::Load(ArtCache::VariantOf(ArtCache::KeyOf(svg, 1), "copy 3x3"), into)) << "another recipe";
    ASSERT_TRUE(ArtCache::Load(svg, 1, back));
    EXPECT_EQ(back.argb, pixels.argb) << "the file's own entry is untouched";
}

TEST_F(ArtCacheTest, ADamagedOrForeignEntryIsNeverUsed) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"a pixel changed", [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites one byte in place; the size stays the same, so a size check would not
             // notice.
             f.seekp(-3, std::ios::end);
             f.put('\x7f');
         }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4); }},
        {"bytes added", [](const fs::path& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "x"; }},
        {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"another file's entry under this name", [this](const fs::path& p) {
             // A well-formed entry, but made from other bytes and renamed to the path of svg's
             // entry: its name alone must not be enough for a hit.
             std::vector<unsigned char> other{'<', 'x', '/', '>'};
             fs::remove(p);
             ArtCache::Store(other, 1, pixels);
             for (const auto& e : fs::directory_iterator(dir)) fs::rename(e.path(), p);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        ASSERT_TRUE(ArtCache::Store(svg, 1, pixels));
        c.damage(OnlyEntry());
        ArtPixels back;
        EXPECT_FALSE(ArtCache::Load(svg, 1, back)) << c.what;
        ASSERT_TRUE(ArtCache::Store(svg, 1, pixels)) << c.what << ": written afresh over it";
        EXPECT_TRUE(ArtCache::Load(svg, 1, back)) << c.what;
    }
}

TEST_F(ArtCacheTest, NoFolderMeansNoCache) {
    ArtCache::SetFolder("");
    EXPECT_FALSE(ArtCache::Store(svg, 1, pixels));
    ArtPixels back;
    EXPECT_FALSE(ArtCache::Load(svg, 1, back));
    // SetUp removed the scratch folder, so its absence shows that Store wrote nothing there.
    EXPECT_FALSE(fs::exists(dir));
}
