#pragma once
// Decodes a picture asset (PNG, or SVG rasterised at its own or a given size) into RGBA
// pixels in memory, with no window or renderer. A file that cannot be read or decoded gives
// nothing and one error line naming it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct ImagePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha

    Color At(int x, int y) const;  // clear outside the picture
};

namespace Image {
// width/height 0: the picture's own size. A sized request only applies to SVG.
std::optional<ImagePixels> Decode(const std::string& name, int width = 0, int height = 0);
}  // namespace Image
