#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

Color ImagePixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace Image {
std::optional<ImagePixels> Decode(const std::string& name, int width, int height) {
    auto bytes = Resources::ReadBytes(name);
    if (!bytes) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) {
        Log::Error("image " + name + ": " + SDL_GetError());
        return std::nullopt;
    }
    const bool svg = IMG_isSVG(rw);
    SDL_Surface* loaded = svg && width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!loaded) {
        Log::Error("image " + name + ": cannot be decoded: " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);  // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!surface) {
        Log::Error("image " + name + ": cannot be converted: " + SDL_GetError());
        return std::nullopt;
    }
    ImagePixels out;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * out.width * 4],
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(out.width) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    if (out.width == 0 || out.height == 0) {
        Log::Error("image " + name + ": has no pixels");
        return std::nullopt;
    }
    return out;
}
}  // namespace Image
