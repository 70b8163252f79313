/*
 * Checks how later copies in a draw list cut down the first one. A table gives the copies in draw
 * order and the boxes that should remain of the first. One loop runs the rows through
 * Occlusion::Hide and compares the result. Copies after the first are expected to stay whole, so
 * no row may cover one of them by a later opaque copy.
 */
#include <gtest/gtest.h>

#include "platform/render/Occlusion.h"

namespace {
// The first copy, with the later ones drawn over it, keeps `parts` (or stays whole).
struct HideCase {
    const char* what;
    std::vector<CoverCopy> copies;
    bool whole;
    // Compared in order as well as by value, so the sequence in which Hide emits the strips
    // matters. Empty with `whole` false means nothing is left to draw.
    std::vector<PixelBox> parts;
};

CoverCopy Opaque(PixelBox b) { return {b, true, true, false}; }
CoverCopy SeeThrough(PixelBox b) { return {b, false, true, false}; }
CoverCopy Scaled(PixelBox b) { return {b, false, false, false}; }

// Boxes are left, top, right, bottom. A cover {20, 30, 60, 70} inside {0, 0, 100, 100} leaves
// full-width strips for rows 0-30 and 70-100, then sides limited to rows 30-70, so no pixel is
// drawn twice.
const HideCase kCases[] = {
    {"under a later opaque copy: left out", {SeeThrough({10, 10, 50, 50}), Opaque({0, 0, 100, 100})}, false, {}},
    {"under a later see-through copy: drawn", {Opaque({10, 10, 50, 50}), SeeThrough({0, 0, 100, 100})}, true, {}},
    {"two opaque tiles that meet hide what spans both",
     {SeeThrough({10, 10, 130, 50}), Opaque({0, 0, 72, 72}), Opaque({72, 0, 144, 72})}, false, {}},
    {"tiles laid in rows and columns join into one cover",
     {SeeThrough({5, 5, 139, 139}), Opaque({0, 0, 72, 72}), Opaque({72, 0, 144, 72}), Opaque({0, 72, 72, 144}),
      Opaque({72, 72, 144, 144})},
     false,
     {}},
    {"the ground over the lower part of a layer: the rows above are drawn",
     {SeeThrough({0, 0, 200, 100}), Opaque({-10, 60, 300, 120})}, false, {{0, 0, 200, 60}}},
    {"a cover inside: the rows above and below and the sides",
     {SeeThrough({0, 0, 100, 100}), Opaque({20, 30, 60, 70})},
     false,
     {{0, 0, 100, 30}, {0, 70, 100, 100}, {0, 30, 20, 70}, {60, 30, 100, 70}}},
    {"a scaled copy is not cut", {Scaled({0, 0, 200, 100}), Opaque({-10, 60, 300, 120})}, true, {}},
    {"lines are never left out", {{{10, 10, 50, 50}, false, false, true}, Opaque({0, 0, 100, 100})}, true, {}},
};

TEST(OcclusionTest, LaterOpaqueCopiesHideWhatIsUnderThem) {
    for (const HideCase& c : kCases) {
        std::vector<VisibleCopy> visible;
        std::vector<PixelBox> parts;
        Occlusion::Hide(c.copies, visible, parts);
        ASSERT_EQ(visible.size(), c.copies.size()) << c.what;
        EXPECT_EQ(visible[0].whole, c.whole) << c.what;
        if (c.whole) continue;
        // A cut copy's boxes are a run of `count` entries starting at `first` in the shared
        // vector.
        std::vector<PixelBox> got(parts.begin() + visible[0].first, parts.begin() + visible[0].first + visible[0].count);
        EXPECT_EQ(got, c.parts) << c.what;
        for (size_t i = 1; i < visible.size(); ++i) EXPECT_TRUE(visible[i].whole) << c.what << ": nothing hides what is drawn after it";
    }
}
}  // namespace
