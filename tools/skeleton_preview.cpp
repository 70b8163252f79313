// Draws a skeleton's animations and the jungle backdrop into PNG files, with SDL's software
// renderer and no window, so art can be checked by eye on any machine:
//   skeleton_preview <out-dir> [skeleton-name]
// writes <out-dir>/scene.png (backdrop, ground tiles and a few poses), one strip of frames per
// animation, <out-dir>/anim_<name>.png, and those strips stacked in <out-dir>/sheet_<n>.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "platform/Image.h"
#include "platform/Skeleton.h"

namespace {
// World units to canvas pixels: y up in the world, down on the canvas.
struct Camera {
    float centerX = 0, centerY = 0, pixelsPerUnit = 100;
    int width = 0, height = 0;
    SDL_FPoint ToScreen(Vector2 p) const {
        return {(p.x - centerX) * pixelsPerUnit + width * 0.5f, height * 0.5f - (p.y - centerY) * pixelsPerUnit};
    }
};

class Canvas {
public:
    Canvas(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~Canvas() {
        for (auto& [key, t] : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

    void Clear(Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderClear(renderer_);
    }
    void Clip(SDL_Rect r) { SDL_RenderSetClipRect(renderer_, &r); }
    void Line(SDL_FPoint a, SDL_FPoint b, Uint8 r, Uint8 g, Uint8 bl, Uint8 alpha = 255) {
        SDL_SetRenderDrawColor(renderer_, r, g, bl, alpha);
        SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
    }

    // The unit square of the picture, mapped through `toWorld` and the camera.
    void Draw(const std::string& image, const Affine2& toWorld, const Camera& cam) {
        const Vector2 o = toWorld.Apply({0, 0});
        const float wPx = (toWorld.Apply({1, 0}) - o).Length() * cam.pixelsPerUnit;
        const float hPx = (toWorld.Apply({0, 1}) - o).Length() * cam.pixelsPerUnit;
        SDL_Texture* tex = Texture(image, std::max(1, int(std::lround(wPx))), std::max(1, int(std::lround(hPx))));
        if (!tex) return;
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = cam.ToScreen(toWorld.Apply(uv[i]));
            v[i].color = {255, 255, 255, 255};
            v[i].tex_coord = {uv[i].x, 1 - uv[i].y};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
    }
    // A picture drawn axis-aligned with its bottom-left corner at (x, y), w x h world units.
    // A plain copy: the software renderer's triangles smear textures whose corners lie far
    // off the canvas, which would fake seams in the backdrop.
    void Place(const std::string& image, float x, float y, float w, float h, const Camera& cam) {
        // Whole-pixel edges, so tiles side by side neither overlap nor leave a gap.
        const SDL_FPoint a = cam.ToScreen({x, y + h}), b = cam.ToScreen({x + w, y});
        const int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
        const int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
        SDL_Texture* tex = Texture(image, std::max(1, x1 - x0), std::max(1, y1 - y0));
        if (!tex) return;
        const SDL_FRect dst{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    }

    void Skeleton(const SkeletonInstance& s, Vector2 at, const Camera& cam) {
        const Affine2 place = Affine2::Make(at.x, at.y, 0);
        for (const auto& item : s.DrawList()) Draw(item.attachment->image, place * item.transform, cam);
    }

    bool Save(const std::string& path) {
        SDL_RenderPresent(renderer_);
        if (IMG_SavePNG(surface_, path.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
            return false;
        }
        std::printf("wrote %s\n", path.c_str());
        return true;
    }

private:
    SDL_Texture* Texture(const std::string& image, int w, int h) {
        const std::string key = image + "@" + std::to_string(w) + "x" + std::to_string(h);
        if (auto it = textures_.find(key); it != textures_.end()) return it->second;
        SDL_Texture* tex = nullptr;
        if (auto pixels = Image::Decode(image, w, h)) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->rgba.data(), pixels->width, pixels->height,
                                                                32, pixels->width * 4, SDL_PIXELFORMAT_RGBA32);
            tex = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
        textures_[key] = tex;
        return tex;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::string, SDL_Texture*> textures_;
};

// The three backdrop layers fill the view's height; each is drawn twice, shifted so the
// seam between two copies falls inside the picture.
void Backdrop(Canvas& c, const Camera& cam, float seamX) {
    const float viewH = cam.height / cam.pixelsPerUnit;
    const float layerW = viewH * 1920.0f / 1080.0f;
    const float bottom = cam.centerY - viewH / 2;
    const char* layers[] = {"Sprites/Background/far.svg", "Sprites/Background/middle.svg",
                            "Sprites/Background/near.svg"};
    for (int i = 0; i < 3; ++i) {
        const float seam = seamX + i * 1.5f;
        c.Place(layers[i], seam - layerW, bottom, layerW, viewH, cam);
        c.Place(layers[i], seam, bottom, layerW, viewH, cam);
    }
}

// A strip of ground like the pieces lay out: floor top at y -3, a river, a one-way platform,
// a stone wall and a vine.
void Ground(Canvas& c, const Camera& cam) {
    const std::string g = "Sprites/Ground/";
    for (int x = -10; x < 10; ++x) {
        if (x >= 2 && x < 5) {  // the river
            c.Place(g + "water_surface.svg", float(x), -4, 1, 1, cam);
            c.Place(g + "water.svg", float(x), -5, 1, 1, cam);
            continue;
        }
        c.Place(g + "grass_top.svg", float(x), -4, 1, 1, cam);
        c.Place(g + "dirt.svg", float(x), -5, 1, 1, cam);
    }
    for (int x = -6; x < -2; ++x) c.Place(g + "platform_wood.svg", float(x), -1.4f, 1, 0.4f, cam);
    for (int y = -3; y < -1; ++y) c.Place(g + "stone_wall.svg", 7, float(y), 1, 1, cam);
    for (int y = 1; y < 5; ++y) c.Place(g + "vine.svg", 0.3f, float(y), 0.4f, 1, cam);
}

int Run(const std::string& outDir, const std::string& name) {
    auto data = SkeletonData::Load(name);
    if (!data) return 1;
    std::filesystem::create_directories(outDir);
    bool ok = true;

    {
        Canvas c(1920, 1080);
        Camera cam{0, 0, 108, c.Width(), c.Height()};
        c.Clear(0, 0, 0);
        Backdrop(c, cam, -2.0f);
        Ground(c, cam);
        struct Pose {
            const char* animation;
            float time, x, y;
        };
        const Pose poses[] = {{"idle", 0.2f, -8, -3},  {"run", 0.1f, -6.5f, -3}, {"run", 0.3f, -5, -3},
                              {"jump_up", 0.15f, -1.5f, -2.6f}, {"jump", 0.2f, -3.5f, -0.9f},
                              {"fly", 0.3f, 1.5f, -1.2f},  {"Surfing", 0.2f, 3.2f, -3.3f},
                              {"swing", 0.2f, 0.5f, 0.2f}, {"jump_down", 0.1f, 6, -2.9f}};
        for (const Pose& p : poses) {
            SkeletonInstance s(data);
            if (!s.Play(p.animation, true)) continue;
            s.Update(p.time);
            c.Skeleton(s, {p.x, p.y}, cam);
        }
        ok &= c.Save(outDir + "/scene.png");
    }

    // One strip per animation: frames across its duration, ground line at 0, a mark at 1.2 units.
    // The strips are also stacked into sheets of a few rows, to look at many at once.
    const int frames = 6, rowsPerSheet = 6, stripW = frames * 300, stripH = 400;
    const auto& animations = data->Animations();
    for (size_t first = 0; first < animations.size(); first += rowsPerSheet) {
        const int rows = int(std::min<size_t>(rowsPerSheet, animations.size() - first));
        Canvas sheet(stripW, rows * stripH);
        sheet.Clear(225, 232, 220);
        for (int row = 0; row < rows; ++row) {
            const SkeletonAnimationData& anim = animations[first + row];
            Canvas strip(stripW, stripH);
            for (Canvas* c : {&strip, &sheet}) {
                Camera cam{frames * 1.5f / 2 - 0.75f, 0.8f, 200, c->Width(), c->Height()};
                cam.centerY += (c == &sheet ? row - (rows - 1) * 0.5f : 0) * stripH / cam.pixelsPerUnit;
                if (c == &strip) c->Clear(225, 232, 220);
                c->Clip(c == &sheet ? SDL_Rect{0, row * stripH, stripW, stripH} : SDL_Rect{0, 0, stripW, stripH});
                c->Line(cam.ToScreen({-1, 0}), cam.ToScreen({frames * 1.5f, 0}), 90, 70, 40);
                c->Line(cam.ToScreen({-1, 1.2f}), cam.ToScreen({frames * 1.5f, 1.2f}), 160, 160, 200);
                // Animations played once show their last frame too.
                const bool once = anim.name.rfind("die", 0) == 0 || anim.name.rfind("jump_", 0) == 0;
                for (int i = 0; i < frames; ++i) {
                    SkeletonInstance s(data);
                    s.Play(anim.name, !once);
                    s.Update(anim.duration * i / (once ? frames - 1 : frames));
                    c->Skeleton(s, {i * 1.5f, 0}, cam);
                }
            }
            ok &= strip.Save(outDir + "/anim_" + anim.name + ".png");
        }
        ok &= sheet.Save(outDir + "/sheet_" + std::to_string(first / rowsPerSheet + 1) + ".png");
    }
    return ok ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out-dir> [skeleton-name]\n", argv[0]);
        return 2;
    }
    return Run(argv[1], argc > 2 ? argv[2] : "hero");
}
