// Draws a skeleton's animations and the jungle backdrop into PNG files, with SDL's software
// renderer and no window, so art can be checked by eye on any machine:
//   skeleton_preview <out-dir> [skeleton-name]
// writes <out-dir>/scene.png (backdrop, ground tiles and a few poses), one strip of frames per
// animation, <out-dir>/anim_<name>.png, and those strips stacked in <out-dir>/sheet_<n>.png.
//   skeleton_preview <out-dir> --world [pixels-a-unit]
// writes every world object at its size in the game (100 pixels a unit unless given), the hero
// beside them, one picture a sprite folder: <out-dir>/world_<Folder>.png (skeletons by the folder
// of their pictures, sprites that no skeleton uses on their own), and <out-dir>/mounts.png with the
// hero riding each mount.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/data/Resources.h"
#include "platform/anim/Skeleton.h"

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

struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(Vector2 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

// Where the pictures of one pose reach, in skeleton space.
void AddPose(Bounds& b, const SkeletonInstance& s) {
    for (const auto& item : s.DrawList())
        for (Vector2 uv : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) b.Add(item.transform.Apply(uv));
}

// The setup pose and a few instants of every animation.
Bounds AllPoses(const std::shared_ptr<const SkeletonData>& data) {
    Bounds b;
    SkeletonInstance setup(data);
    AddPose(b, setup);
    for (const auto& anim : data->Animations())
        for (int i = 0; i <= 8; ++i) {
            SkeletonInstance s(data);
            s.Play(anim.name, false);
            s.Update(anim.duration * i / 8);
            AddPose(b, s);
        }
    return b;
}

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
        if (name == "hero") {
            for (const Pose& p : poses) {
                SkeletonInstance s(data);
                if (!s.Play(p.animation, true)) continue;
                s.Update(p.time);
                c.Skeleton(s, {p.x, p.y}, cam);
            }
        } else {
            // Any other skeleton beside the hero for scale: its setup pose and each animation a
            // third of the way in, the setup pose's lowest point on the floor.
            if (auto hero = SkeletonData::Load("hero")) c.Skeleton(SkeletonInstance(hero), {-8.5f, -3}, cam);
            const Bounds all = AllPoses(data);
            Bounds setup;
            AddPose(setup, SkeletonInstance(data));
            const float width = std::max(all.maxX - all.minX, 0.4f) + 0.3f;
            float x = -7.5f - all.minX;
            for (int i = -1; i < int(data->Animations().size()) && x < 9; ++i, x += width) {
                SkeletonInstance s(data);
                if (i >= 0) {
                    s.Play(data->Animations()[i].name, false);
                    s.Update(data->Animations()[i].duration / 3);
                }
                c.Skeleton(s, {x, -3 - std::min(setup.minY, 0.0f)}, cam);
            }
        }
        ok &= c.Save(outDir + "/scene.png");
    }

    // One strip per animation: frames from its start to its end (a loop's last frame repeats its
    // first), ground line at 0, a mark at the hero's height of 1.2 units. The scale fits the largest
    // pose of any animation into a frame. The strips are also stacked into sheets of a few rows.
    const int frames = 6, rowsPerSheet = 6, frameW = 300, stripW = frames * frameW, stripH = 400;
    const Bounds all = AllPoses(data);
    const float spanX = std::max(all.maxX - all.minX, 0.5f) * 1.1f;
    const float spanY = std::max(all.maxY, 0.5f) - std::min(all.minY, 0.0f);
    const float ppu = std::min({400.0f, frameW / spanX, (stripH - 40) / spanY});
    const float step = frameW / ppu;
    const float midY = (std::max(all.maxY, 0.5f) + std::min(all.minY, 0.0f)) / 2;
    const auto& animations = data->Animations();
    for (size_t first = 0; first < animations.size(); first += rowsPerSheet) {
        const int rows = int(std::min<size_t>(rowsPerSheet, animations.size() - first));
        Canvas sheet(stripW, rows * stripH);
        sheet.Clear(225, 232, 220);
        for (int row = 0; row < rows; ++row) {
            const SkeletonAnimationData& anim = animations[first + row];
            Canvas strip(stripW, stripH);
            for (Canvas* c : {&strip, &sheet}) {
                const float firstX = -(all.minX + all.maxX) / 2;
                Camera cam{firstX + (frames - 1) * step / 2, midY, ppu, c->Width(), c->Height()};
                cam.centerY += (c == &sheet ? row - (rows - 1) * 0.5f : 0) * stripH / cam.pixelsPerUnit;
                if (c == &strip) c->Clear(225, 232, 220);
                c->Clip(c == &sheet ? SDL_Rect{0, row * stripH, stripW, stripH} : SDL_Rect{0, 0, stripW, stripH});
                c->Line(cam.ToScreen({firstX - step, 0}), cam.ToScreen({firstX + frames * step, 0}), 90, 70, 40);
                c->Line(cam.ToScreen({firstX - step, 1.2f}), cam.ToScreen({firstX + frames * step, 1.2f}), 160, 160,
                        200);
                for (int i = 0; i < frames; ++i) {
                    SkeletonInstance s(data);
                    s.Play(anim.name, false);
                    s.Update(anim.duration * i / (frames - 1));
                    c->Skeleton(s, {firstX + i * step, 0}, cam);
                }
            }
            ok &= strip.Save(outDir + "/anim_" + anim.name + ".png");
        }
        ok &= sheet.Save(outDir + "/sheet_" + std::to_string(first / rowsPerSheet + 1) + ".png");
    }
    return ok ? 0 : 1;
}

// A mount (or what the hero wears) and where the hero's origin sits on it, in the mount's space.
struct Ride {
    const char* mount;
    const char* animation;
    const char* heroAnimation;
    Vector2 hero;
    bool heroOnTop;  // drawn over the mount
};
const Ride kRides[] = {
    {"skateboard", "ground", "windsurfing", {0, 0.22f}, true},
    {"flying_carpet", "flying", "flying_carpet", {0, 0.1f}, true},
    {"rhino", "run", "monkey_riding", {0.05f, 0.62f}, true},
    {"bird", "fly", "monkey_riding_bird", {0, -1.2f}, false},
    {"shield", "idle", "run", {0, -0.62f}, false},
    {"magnet_aura", "idle", "run", {0, -0.62f}, false},
};

// One thing to lay out: a skeleton in its setup pose or a lone picture at its own size.
struct Thing {
    std::shared_ptr<const SkeletonData> skeleton;
    std::string image;
    Bounds bounds;
};

// "Sprites/Enemies/mole/head.svg" -> "Enemies".
std::string FolderOf(const std::string& image) {
    const size_t a = image.find('/'), b = image.find('/', a + 1);
    return a == std::string::npos || b == std::string::npos ? "" : image.substr(a + 1, b - a - 1);
}

int World(const std::string& outDir, float ppu) {
    namespace fs = std::filesystem;
    fs::create_directories(outDir);
    auto hero = SkeletonData::Load("hero");
    std::map<std::string, std::vector<Thing>> folders;
    std::set<std::string> used;
    for (const auto& file : Resources::List("Skeletons", ".json")) {
        const std::string name = fs::path(file).stem().string();
        if (name == "hero") continue;
        auto data = SkeletonData::Load(name);
        if (!data || data->Attachments().empty()) continue;
        for (const auto& a : data->Attachments()) used.insert(a.image);
        Thing t{data, "", {}};
        AddPose(t.bounds, SkeletonInstance(data));
        folders[FolderOf(data->Attachments().front().image)].push_back(t);
    }
    for (const char* folder : {"Items", "Obstacles", "Enemies", "Mounts", "Effects"}) {
        const fs::path dir = fs::path(Resources::Root()) / "Sprites" / folder;
        std::error_code ec;
        std::vector<std::string> images;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".svg")
                images.push_back("Sprites/" + fs::relative(e.path(), Resources::Root()).generic_string().substr(8));
        std::sort(images.begin(), images.end());
        for (const auto& image : images) {
            if (used.count(image)) continue;
            auto img = Image::Decode(image);
            if (!img) continue;
            Thing t{nullptr, image, {}};
            t.bounds.Add({-img->width / 200.0f, 0});
            t.bounds.Add({img->width / 200.0f, img->height / 100.0f});
            folders[folder].push_back(t);
        }
    }

    bool ok = true;
    const float gap = 0.3f, width = 1920 / ppu;
    for (const auto& [folder, things] : folders) {
        // Rows left to right, the hero first in each; every thing's lowest point on the row's line.
        struct Placed {
            const Thing* thing;
            float x, y;
        };
        std::vector<Placed> placed;
        std::vector<float> rowHeights;
        float x = 1.0f, rowH = 1.2f;
        std::vector<Placed> row;
        float top = 0;
        auto flush = [&] {
            for (auto& p : row) p.y = top + rowH;
            placed.insert(placed.end(), row.begin(), row.end());
            rowHeights.push_back(top + rowH);
            top += rowH + 0.5f;
            row.clear();
            x = 1.0f, rowH = 1.2f;
        };
        for (const Thing& t : things) {
            const float w = t.bounds.maxX - t.bounds.minX, h = t.bounds.maxY - t.bounds.minY;
            if (x + w > width && !row.empty()) flush();
            row.push_back({&t, x - t.bounds.minX, 0});
            rowH = std::max(rowH, h);
            x += w + gap;
        }
        if (!row.empty()) flush();
        const float height = top + 0.2f;
        Canvas c(int(width * ppu), int(height * ppu));
        Camera cam{width / 2, -height / 2, ppu, c.Width(), c.Height()};
        c.Clear(225, 232, 220);
        for (float base : rowHeights) {
            c.Line(cam.ToScreen({0, -base}), cam.ToScreen({width, -base}), 90, 70, 40);
            if (hero) c.Skeleton(SkeletonInstance(hero), {0.45f, -base}, cam);
        }
        for (const Placed& p : placed) {
            const Vector2 at{p.x, -p.y - p.thing->bounds.minY};
            if (p.thing->skeleton) {
                c.Skeleton(SkeletonInstance(p.thing->skeleton), at, cam);
            } else {
                const Bounds& b = p.thing->bounds;
                c.Place(p.thing->image, at.x + b.minX, at.y + b.minY, b.maxX - b.minX, b.maxY - b.minY, cam);
            }
        }
        ok &= c.Save(outDir + "/world_" + folder + ".png");
    }

    // The hero on each mount through one cycle of its animation.
    if (hero) {
        const int frames = 4;
        const float cellW = 2.4f, cellH = 2.6f, ppuM = 120;
        Canvas c(int(frames * cellW * ppuM), int(std::size(kRides) * cellH * ppuM));
        c.Clear(225, 232, 220);
        Camera cam{frames * cellW / 2, -float(std::size(kRides)) * cellH / 2, ppuM, c.Width(), c.Height()};
        for (size_t r = 0; r < std::size(kRides); ++r) {
            const Ride& ride = kRides[r];
            auto mount = SkeletonData::Load(ride.mount);
            if (!mount) continue;
            const float baseY = -(r + 1.0f) * cellH + 0.7f;
            c.Line(cam.ToScreen({0, baseY}), cam.ToScreen({frames * cellW, baseY}), 90, 70, 40);
            for (int i = 0; i < frames; ++i) {
                SkeletonInstance m(mount), h(hero);
                m.Play(ride.animation, true);
                h.Play(ride.heroAnimation, true);
                const float t = i * 0.13f;
                m.Update(t);
                h.Update(t);
                const Vector2 at{(i + 0.5f) * cellW, baseY + (std::string(ride.mount) == "bird" ? 1.3f : 0)};
                if (!ride.heroOnTop) c.Skeleton(h, at + ride.hero, cam);
                c.Skeleton(m, at, cam);
                if (ride.heroOnTop) c.Skeleton(h, at + ride.hero, cam);
            }
        }
        ok &= c.Save(outDir + "/mounts.png");
    }
    return ok ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out-dir> [skeleton-name | --world [pixels-a-unit]]\n", argv[0]);
        return 2;
    }
    if (argc > 2 && std::string(argv[2]) == "--world") return World(argv[1], argc > 3 ? std::stof(argv[3]) : 100);
    return Run(argv[1], argc > 2 ? argv[2] : "hero");
}
