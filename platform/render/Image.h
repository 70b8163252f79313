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
// A picture held in memory (a download); `what` names it in the error line.
std::optional<ImagePixels> DecodeMemory(const void* data, size_t size, const std::string& what);
// `pixels` as PNG file bytes; empty when they cannot be encoded.
std::vector<uint8_t> EncodePng(const ImagePixels& pixels);
// The part of `src` from (x, y) (pixels, rows from the top), w x h, clipped to the picture.
ImagePixels Crop(const ImagePixels& src, int x, int y, int w, int h);
}  // namespace Image
