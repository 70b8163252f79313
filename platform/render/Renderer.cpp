#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderable.h"
#include "platform/render/Screen.h"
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
void Add(Renderable* r) { List().push_back(r); }
void Remove(Renderable* r) { std::erase(List(), r); }
size_t Count() { return List().size(); }

std::vector<Renderable*> DrawOrder() {
    std::vector<Renderable*> out;
    for (const Keyed& k : Sorted()) out.push_back(k.r);
    return out;
}

RenderStats Render(RenderTarget& target) {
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
    context.Clear(camera->backgroundColor);
    // A renderable may hide others while drawing; draw from a copy of the order.
    for (const Keyed& k : Sorted()) {
        if (!k.r->isDrawing()) continue;
        k.r->Draw(context);
        ++context.stats().renderables;
    }
    UI::Draw(target.native(), target.width(), target.height());  // the interface over the world
    return context.stats();
}
}  // namespace Renderer
