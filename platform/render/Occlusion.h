#pragma once
// Which parts of a frame's copies a later opaque copy hides. A software renderer (or a GPU
// emulated on the CPU) pays for every pixel it writes, and a backdrop layer under the ground
// or under a nearer opaque layer is written for nothing; so is the clear under a full-screen
// picture. Pure geometry: no back-end, so it can be tested alone.
#include <vector>

// Pixels [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

// One copy as the pass sees it, in drawing order.
struct CoverCopy {
    PixelBox box;             // every pixel it may write
    bool opaque = false;      // writes every pixel of `box` fully opaque
    bool divisible = false;   // texels map one to one onto pixels: any part of it may be copied alone
    bool keep = false;        // never left out (outlines and lines, whose pixels are not their box)
};

// What is left of each copy: `whole`, or the `count` parts starting at `first` in the parts
// list (no parts: wholly hidden).
struct VisibleCopy {
    bool whole = true;
    int first = 0, count = 0;
};

namespace Occlusion {
// Most parts one copy is cut into; beyond, the rest is drawn as it is.
constexpr int kMaxParts = 8;
void Hide(const std::vector<CoverCopy>& copies, std::vector<VisibleCopy>& visible, std::vector<PixelBox>& parts);
}  // namespace Occlusion
