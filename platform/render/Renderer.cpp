#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/Camera.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderable.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/UI.h"

namespace {
// Never destroyed: renderables of scenes still loaded at exit leave it from their destructors.
std::vector<Renderable*>& List() {
    static auto* list = new std::vector<Renderable*>;
    return *list;
}
uint64_t gNextCreation = 1;

struct Keyed {
    RenderSortKey key;
    uint64_t creation;
    Renderable* r;
};

bool DrawsBefore(const Keyed& a, const Keyed& b) {
    if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    if (a.key.z != b.key.z) return a.key.z > b.key.z;  // farther first
    return a.creation < b.creation;
}

// The world as last drawn. A frame whose drawing calls are the same as the last frame's (a
// frozen screen: a popup or a pause over the stopped run, or anything that stands still) is
// drawn once more into a picture of the screen's size, and from then on that picture is
// copied and only the interface is drawn over it.
struct StillWorld {
    std::vector<DrawCommand> last;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    int width = 0, height = 0;
    unsigned long long textures = 0;  // the texture cache's generation the calls point into

    void Drop() {
        if (picture) SDL_DestroyTexture(picture);
        picture = nullptr;
    }
    bool Matches(const RenderTarget& target, const std::vector<DrawCommand>& now) const {
        return renderer == target.native() && width == target.width() && height == target.height() &&
               textures == TextureCache::Generation() && now == last;
    }
    // Draws `commands` into the picture; false when the renderer cannot draw into textures.
    bool Make(RenderContext& context, const RenderTarget& target, const std::vector<DrawCommand>& commands) {
        Drop();
        picture = SDL_CreateTexture(target.native(), target.pixelFormat(), SDL_TEXTUREACCESS_TARGET, target.width(),
                                    target.height());
        if (!picture) return false;
        if (SDL_SetRenderTarget(target.native(), picture) != 0) {
            Drop();
            return false;
        }
        context.Replay(commands);
        SDL_SetRenderTarget(target.native(), nullptr);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        return true;
    }
};

StillWorld& Still() {
    static auto* still = new StillWorld;  // never destroyed, like the list
    return *still;
}

std::vector<Keyed>& Sorted() {
    static std::vector<Keyed> keyed;
    keyed.clear();
    for (Renderable* r : List()) keyed.push_back({r->sortKey(), r->creationOrder(), r});
    std::sort(keyed.begin(), keyed.end(), DrawsBefore);
    return keyed;
}
}  // namespace

Renderable::Renderable() : creation_(gNextCreation++) {}
Renderable::Renderable(const Renderable&) : creation_(gNextCreation++) {}
Renderable::~Renderable() { StopDrawing(); }

void Renderable::StartDrawing() {
    if (drawing_) return;
    drawing_ = true;
    Renderer::Add(this);
}

void Renderable::StopDrawing() {
    if (!drawing_) return;
    drawing_ = false;
    Renderer::Remove(this);
}

namespace Renderer {
void ReleaseTextures(SDL_Renderer* renderer) {
    StillWorld& still = Still();
    if (still.renderer != renderer) return;
    still.Drop();
    still.last.clear();
    still.renderer = nullptr;
}

void Add(Renderable* r) { List().push_back(r); }
void Remove(Renderable* r) { std::erase(List(), r); }
size_t Count() { return List().size(); }

std::vector<Renderable*> DrawOrder() {
    std::vector<Renderable*> out;
    for (const Keyed& k : Sorted()) out.push_back(k.r);
    return out;
}

// Pictures not drawn for this long (a scene left behind, a popup closed) are let go, and
// decoded again (from the art cache) if they are drawn again: from the menus into a level
// they held about 30 MB. Checked once a second.
constexpr unsigned long long kKeepUndrawnFrames = 300;
constexpr unsigned long long kReleaseEvery = 60;

RenderStats Render(RenderTarget& target) {
    TextureCache::NextFrame();
    if (TextureCache::Frame() % kReleaseEvery == 0 && TextureCache::ReleaseUndrawn(kKeepUndrawnFrames) > 0) {
#if defined(__GLIBC__)
        malloc_trim(0);  // small pictures leave holes in the heap that would stay resident
#endif
    }
    Screen::Set(target.width(), target.height());
    Camera* camera = Camera::main();
    if (!camera) {
        static bool reported = false;
        if (!reported) Log::Error("render: no camera in the loaded scenes; the screen stays black");
        reported = true;
        RenderContext context(target.native(), target.width(), target.height(), {});
        context.Clear(Color::Black());
        UI::Draw(target.native(), target.width(), target.height());
        return context.stats();
    }
    RenderContext context(target.native(), target.width(), target.height(), camera->WorldToPixel());
    static std::vector<DrawCommand> commands;
    commands.clear();
    context.Record(&commands);
    context.Clear(camera->backgroundColor);
    // A renderable may hide others while drawing; draw from a copy of the order.
    for (const Keyed& k : Sorted()) {
        if (!k.r->isDrawing()) continue;
        k.r->Draw(context);
        ++context.stats().renderables;
    }
    context.Record(nullptr);
    StillWorld& still = Still();
    if (still.Matches(target, commands) && (still.picture || still.Make(context, target, commands))) {
        for (const DrawCommand& c : commands)  // shown, though through the kept picture
            if (c.texture) c.texture->MarkDrawn();
        SDL_RenderCopy(target.native(), still.picture, nullptr, nullptr);
        ++context.stats().copies;
    } else {
        still.Drop();
        context.Replay(commands);
        still.last.swap(commands);
        still.renderer = target.native();
        still.width = target.width();
        still.height = target.height();
        still.textures = TextureCache::Generation();
    }
    UI::Draw(target.native(), target.width(), target.height());  // the interface over the world
    return context.stats();
}
}  // namespace Renderer
