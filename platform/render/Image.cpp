/*
 * Turns encoded pictures into tightly packed RGBA bytes and back into PNG, with SDL surfaces as
 * the step between. Decode and DecodeMemory both wrap their bytes in a memory stream and hand it
 * to DecodeRW, which closes it and copies the pixels out before freeing the surface. The stream
 * only points at the source bytes, so these must stay alive until DecodeRW returns. EncodePng
 * reports failure by an empty result alone, without a log line.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

Color ImagePixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace Image {
namespace {
// Takes over `rw` and closes it; a null one is accepted, so callers can pass the result of opening
// a stream unchecked.
std::optional<ImagePixels> DecodeRW(SDL_RWops* rw, const std::string& what, int width, int height) {
    if (!rw) {
        Log::Error("image " + what + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The probe puts the stream back where it was, so the loader still reads from the start.
    const bool svg = IMG_isSVG(rw);
    SDL_Surface* loaded = svg && width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!loaded) {
        Log::Error("image " + what + ": cannot be decoded: " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);  // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!surface) {
        Log::Error("image " + what + ": cannot be converted: " + SDL_GetError());
        return std::nullopt;
    }
    ImagePixels out;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(surface);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4],
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(out.width) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (out.width == 0 || out.height == 0) {
        Log::Error("image " + what + ": has no pixels");
        return std::nullopt;
    }
    return out;
}
}  // namespace

std::optional<ImagePixels> Decode(const std::string& name, int width, int height) {
    auto bytes = Resources::ReadBytes(name);
    if (!bytes) return std::nullopt;
    return DecodeRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), name, width, height);
}

std::optional<ImagePixels> DecodeMemory(const void* data, size_t size, const std::string& what) {
    // SDL takes the length as an int, so anything larger must be refused before the cast.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        Log::Error("image " + what + ": " + (size ? "too large" : "is empty"));
        return std::nullopt;
    }
    return DecodeRW(SDL_RWFromConstMem(data, static_cast<int>(size)), what, 0, 0);
}

std::vector<uint8_t> EncodePng(const ImagePixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
        return {};
    // The surface borrows the caller's pixels without copying; saving only reads them, and freeing
    // the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()), pixels.width,
                                                        pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    // Deflate never grows data by much more than this: room for the worst case.
    std::vector<uint8_t> out(pixels.rgba.size() + pixels.rgba.size() / 8 + static_cast<size_t>(pixels.height) * 8 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    // The position after saving is the PNG's length, so it must be taken before the stream is
    // closed.
    const Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (!ok || size <= 0) return {};
    out.resize(static_cast<size_t>(size));
    return out;
}

ImagePixels Crop(const ImagePixels& src, int x, int y, int w, int h) {
    const int x0 = std::clamp(x, 0, src.width), y0 = std::clamp(y, 0, src.height);
    // Clamping the far edge to no less than the near one keeps sizes from going negative. In a
    // picture 100 wide, x = -10 with w = 30 gives columns 0 to 20, so 20 wide, not 30.
    const int x1 = std::clamp(x + std::max(0, w), x0, src.width), y1 = std::clamp(y + std::max(0, h), y0, src.height);
    ImagePixels out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int row = 0; row < out.height; ++row)
        std::memcpy(&out.rgba[static_cast<size_t>(row) * out.width * 4],
                    &src.rgba[(static_cast<size_t>(y0 + row) * src.width + x0) * 4], static_cast<size_t>(out.width) * 4);
    return out;
}
}  // namespace Image
