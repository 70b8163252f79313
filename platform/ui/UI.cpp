/*
 * Turns the shown canvases into one flat list of nodes plus one shared list of graphics, then
 * draws and hit-tests from those lists. LayoutFor starts a frame at each canvas root and walks
 * parents before children, so each node is stored with its final transform, inherited alpha and
 * flags. Draw runs through the list forwards and Hit backwards, so what is painted last is hit
 * first. The lists hold raw pointers and are rebuilt by each layout, so they should be read right
 * after one, as Raycast and Draw do.
 */
#include "platform/ui/UI.h"

#include <SDL.h>
#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/ui/Canvas.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIText.h"

// Registered here, next to UI::Draw, so that any program that draws UI can also
// build every widget from data (a static library drops files nothing refers to).
REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(UIRect);
REGISTER_COMPONENT(UIGroup);
REGISTER_COMPONENT(UIImage);
REGISTER_COMPONENT(UIText);
REGISTER_COMPONENT(UIPointerTarget);
REGISTER_COMPONENT(UISlider);
REGISTER_COMPONENT(UIAnimation);

namespace {
// Each node owns one contiguous slice of `graphics`, named by index and count. Indexes stay valid
// while the vector grows during the walk, and both lists must be cleared together.
struct LayoutState {
    std::vector<UINode> nodes;
    std::vector<UIGraphic*> graphics;
};
LayoutState& L() {
    static LayoutState s;
    return s;
}

// What a child inherits: its parent's rectangle in the parent's own space, the map from that space
// to screen pixels, and the group values multiplied or combined so far.
struct Frame {
    Rect local;
    Affine2D toScreen;
    float alpha;
    bool interactable, blocks;
    float canvasScale;
};

void Visit(GameObject* g, const Frame& parent, std::vector<UINode>& out);

void VisitChildren(GameObject* g, const Frame& f, std::vector<UINode>& out) {
    for (size_t i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        // Skipping the child skips its whole subtree, so a hidden popup costs nothing and cannot
        // be hit.
        if (c->activeSelf() && !c->IsDestroyPending()) Visit(c, f, out);
    }
}

// `g`'s graphics added to the layout's list; the index of the first.
int CollectGraphics(GameObject* g) {
    auto& all = L().graphics;
    const size_t first = all.size();
    g->AppendComponents(all);
    return static_cast<int>(first);
}

// Call it after `g`'s own graphics are collected and before any child's, since the count is
// whatever was added from `firstGraphic` on. The group changes `f` in place, which is how the
// children inherit it: alpha 0.5 inside alpha 0.5 draws at 0.25.
void Push(GameObject* g, int firstGraphic, Frame& f, std::vector<UINode>& out) {
    if (auto* group = g->GetComponent<UIGroup>(); group && group->enabled()) {
        f.alpha *= Mathf::Clamp01(group->alpha);
        f.interactable = f.interactable && group->interactable;
        f.blocks = f.blocks && group->blocksRaycasts;
    }
    const int count = static_cast<int>(L().graphics.size()) - firstGraphic;
    out.push_back({g, {f.local, f.toScreen, f.alpha, f.canvasScale}, f.interactable, f.blocks, firstGraphic, count});
}

void Visit(GameObject* g, const Frame& parent, std::vector<UINode>& out) {
    UIRect* r = g->GetComponent<UIRect>();
    const int firstGraphic = CollectGraphics(g);
    // Done before the rect's fields are read below, so a size set here counts in this same layout.
    if (r)
        for (size_t i = firstGraphic; i < L().graphics.size(); ++i)
            if (auto* image = dynamic_cast<UIImage*>(L().graphics[i]); image && image->nativeSize) image->SetNativeSize();
    // Objects without a UIRect fill their parent (grouping nodes).
    struct Values {
        // These defaults give the parent's rectangle back: anchors at its corners and nothing
        // added.
        Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchoredPosition{0, 0}, sizeDelta{0, 0};
    } lay;
    if (r) lay = {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
    const Rect& pr = parent.local;
    // Anchors are fractions of the parent, and sizeDelta is added to the span between them. In a
    // parent 200 wide, anchors 0 to 1 with sizeDelta -20 give 180; anchors both at 0.5 with
    // sizeDelta 80 give 80. A negative result becomes 0.
    const Vector2 lo{pr.x + lay.anchorMin.x * pr.width, pr.y + lay.anchorMin.y * pr.height};
    const Vector2 hi{pr.x + lay.anchorMax.x * pr.width, pr.y + lay.anchorMax.y * pr.height};
    const Vector2 size{std::max(0.0f, hi.x - lo.x + lay.sizeDelta.x), std::max(0.0f, hi.y - lo.y + lay.sizeDelta.y)};
    const Transform& t = g->transform();
    // The pivot's place in the parent. The transform's local position is added on top, so moving
    // it shifts the widget without touching its layout fields.
    const Vector2 at = Vector2{lo.x + (hi.x - lo.x) * lay.pivot.x, lo.y + (hi.y - lo.y) * lay.pivot.y} +
                       lay.anchoredPosition + t.localPosition().xy();
    Frame f = parent;
    // The rectangle is laid around the pivot as origin, so rotation and scale turn about it: width
    // 80 with pivot 0.5 runs from -40 to 40.
    f.local = {-lay.pivot.x * size.x, -lay.pivot.y * size.y, size.x, size.y};
    f.toScreen = parent.toScreen * Affine2D::TRS(at, t.localRotation(), t.localScale());
    if (r) r->SetComputed({f.local, f.toScreen, true});
    Push(g, firstGraphic, f, out);
    VisitChildren(g, f, out);
}

bool ToLocal(const Affine2D& m, Vector2 p, Vector2& out) {
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;  // scaled to nothing: nothing to hit
    out = m.Inverse().Apply(p);
    return true;
}
}  // namespace

namespace UILayout {
const std::vector<UINode>& Nodes() { return L().nodes; }
const std::vector<UIGraphic*>& Graphics() { return L().graphics; }

// Answers from the last layout. `interactable` is not consulted, so a widget that is not
// interactable still covers what lies behind it.
int Hit(Vector2 screenPx) {
    const auto& nodes = L().nodes;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const UINode& n = nodes[i];
        if (!n.blocksRaycasts) continue;
        Vector2 local;
        if (!ToLocal(n.geometry.toScreen, screenPx, local)) continue;
        for (auto* graphic : n.object->GetComponents<UIGraphic>())
            if (graphic->enabled() && graphic->raycastTarget && graphic->HitTest(n.geometry, local)) return i;
    }
    return -1;
}
}  // namespace UILayout

namespace {
// Black over whatever the world drew beyond the landscape band.
void DrawLetterboxBars(SDL_Renderer* renderer, int width, int height) {
    // Half of what the view leaves over: a view of 600 in a height of 1000 gives bars of 200.
    const int bar = static_cast<int>((static_cast<float>(height) - Screen::ViewHeight(width, height)) / 2);
    if (!renderer || bar <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    const SDL_Rect top{0, 0, width, bar}, bottom{0, height - bar, width, bar};
    SDL_RenderFillRect(renderer, &top);
    SDL_RenderFillRect(renderer, &bottom);
}
}  // namespace

namespace UI {
void Layout() { LayoutFor(Screen::width, Screen::height); }

void LayoutFor(int width, int height) {
    auto& s = L();
    s.nodes.clear();
    s.graphics.clear();
    for (Canvas* canvas : Canvas::DrawOrder()) {
        GameObject* root = canvas->gameObject();
        // Letterboxed on a narrow screen: the canvas fills the landscape band in the middle.
        const float view = Screen::ViewHeight(width, height);
        const float bar = (static_cast<float>(height) - view) / 2;
        const float scale = canvas->ScaleFor(width, static_cast<int>(view + 0.5f));
        // The root works in canvas units with its origin at the lower-left corner. With scale 2 a
        // screen 1000 wide is 500 units, and y = 10 lands 20 pixels above the lower bar.
        Frame f{{0, 0, width / scale, view / scale}, {scale, 0, 0, scale, 0, bar}, 1, true, true, scale};
        // A root's own anchors and size are not used; its rect is always the full canvas.
        if (auto* r = root->GetComponent<UIRect>()) r->SetComputed({f.local, f.toScreen, true});
        Push(root, CollectGraphics(root), f, s.nodes);
        VisitChildren(root, f, s.nodes);
    }
}

void Draw(SDL_Renderer* renderer, int widthPx, int heightPx) {
    LayoutFor(widthPx, heightPx);
    SDL_RendererInfo info{};
    const bool software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    UIDrawContext ctx{renderer, widthPx, heightPx, software};
    const auto& graphics = L().graphics;
    for (const UINode& n : L().nodes) {
        // Only drawing is skipped: the node stays in the list, so Hit can still find it.
        if (n.geometry.alpha <= 0) continue;
        for (int i = n.firstGraphic; i < n.firstGraphic + n.graphicCount; ++i)
            if (graphics[i]->enabled()) graphics[i]->Draw(ctx, n.geometry);
    }
    // The bars come after the widgets, so they also cover any widget that reaches beyond the band.
    DrawLetterboxBars(renderer, widthPx, heightPx);
    UITextCache::EndFrame();
    UIDraw::EndFrame();
}

void ReleaseTextures(SDL_Renderer* renderer) {
    UITextCache::ReleaseTextures(renderer);
    UIDraw::ReleaseTextures(renderer);
}

GameObject* Raycast(Vector2 screenPx) {
    Layout();
    const int i = UILayout::Hit(screenPx);
    return i < 0 ? nullptr : L().nodes[i].object;
}

void ReportMissing(const GameObject* root, const std::string& path, const char* what) {
    const std::string rootName = root ? root->name : std::string("(no root)");
    if (!what) {
        Log::Error("UI: no object '" + path + "' under '" + rootName + "'");
        return;
    }
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free. If demangling fails, the raw
    // type name is logged instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(what, nullptr, nullptr, &status), std::free);
    Log::Error("UI: '" + rootName + "/" + path + "' has no " + (status == 0 && name ? name.get() : what));
}
}  // namespace UI
