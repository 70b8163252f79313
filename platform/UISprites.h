#pragma once
// UI art by resource name ("Sprites/UI/panel.svg", PNG or SVG), loaded once.
// SVGs are rasterised at the scale they are shown (rounded up to a half), so they
// stay sharp on large screens; their native size is the one the file declares.
// Textures belong to one renderer: ReleaseTextures before destroying it.
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace UISprites {
struct Info {
    bool ok = false;
    int width = 0;   // native size, pixels at canvas scale 1
    int height = 0;
};
// A missing or unreadable sprite logs one error and reads as not ok.
const Info& Get(const std::string& name);
SDL_Texture* Texture(SDL_Renderer* renderer, const std::string& name, float pixelScale);
void ReleaseTextures();
void Forget();  // drop everything loaded (tests that swap the assets)
}  // namespace UISprites
