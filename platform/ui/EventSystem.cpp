/*
 * Turns raw pointer downs, moves and ups into press, drag, click, enter and exit calls on
 * handlers. TargetAt lays out the UI and picks a widget, the play area or a swallowed hit; Send
 * delivers to whatever handlers are usable at that moment. One Pointer record per id lives from
 * press to release and remembers the pressed target, which receives the whole drag. Listeners may
 * call back in, so shared state is updated before they run.
 */
#include "platform/ui/EventSystem.h"

#include <map>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIRect.h"

float EventSystem::dragThreshold = EventSystemDefaults::dragThreshold;

namespace {
struct Target {
    enum Kind { None, Widget, PlayArea } kind = None;  // None: swallowed by a widget without handlers
    Handle<GameObject> object;
    // Decides both whether a release is a click and whether a move has crossed to another target.
    bool operator==(const Target& o) const { return kind == o.kind && object == o.object; }
};

struct Pointer {
    Target press, over;
    Vector2 pressPosition, last;
    bool dragging = false;
};

struct State {
    std::map<int, Pointer> pointers;
    Handle<Component> playArea;
};
State& S() {
    static State s;
    return s;
}

// The object with handlers at or above `g`, inside its canvas.
GameObject* HandlerObject(GameObject* g) {
    for (; g; g = g->parent()) {
        // Handlers are looked for before the canvas check, so one on the canvas object itself
        // still counts.
        for (auto& c : g->components())
            if (c->enabled() && !c->IsDestroyPending() && dynamic_cast<PointerHandler*>(c.get())) return g;
        if (g->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Target TargetAt(Vector2 p) {
    UI::Layout();
    // Layout has to run first so the hit test sees current rectangles. A negative index means no
    // UI was hit, and the play area gets the pointer.
    const int i = UILayout::Hit(p);
    if (i < 0) return {Target::PlayArea, {}};
    const UINode& n = UILayout::Nodes()[i];
    GameObject* h = HandlerObject(n.object);
    return h ? Target{Target::Widget, h} : Target{};
}

// One enabled, non-interactable group anywhere up the parent chain blocks the object; the climb
// does not stop at a canvas.
bool GroupsAllow(const GameObject* g) {
    for (; g; g = g->parent())
        if (auto* group = g->GetComponent<UIGroup>(); group && group->enabled() && !group->interactable) return false;
    return true;
}

template <class Fn>
void Send(const Target& t, Fn&& fn) {
    // Handlers are gathered before any is called, because a callback may change the component
    // list.
    std::vector<PointerHandler*> handlers;
    if (t.kind == Target::Widget) {
        GameObject* g = t.object.Get();
        if (!g || !g->activeInHierarchy() || !GroupsAllow(g)) return;
        for (auto& c : g->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled() && !c->IsDestroyPending())
                handlers.push_back(h);
    } else if (t.kind == Target::PlayArea) {
        Component* c = S().playArea.Get();
        if (c && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<PointerHandler*>(c)) handlers.push_back(h);
    }
    // Handlers live until the end of the frame even if a listener destroys their object.
    for (auto* h : handlers)
        if (h->IsInteractable()) fn(*h);
}

PointerEventData EventOf(int id, const Pointer& p, Vector2 at) {
    return {id, at, at - p.last, p.pressPosition, p.dragging};
}

void Release(int id, Vector2 at, bool cancelled) {
    auto& pointers = S().pointers;
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    Pointer p = it->second;
    pointers.erase(it);  // listeners may press again
    const PointerEventData e = EventOf(id, p, at);
    Send(p.press, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // The target is looked up again after OnPointerUp, so UI changes made there count. A drag that
    // ends on its pressed widget still clicks; `e.dragging` lets the handler tell.
    if (!cancelled && p.press.kind == Target::Widget && TargetAt(at) == p.press)
        Send(p.press, [&](PointerHandler& h) { h.OnPointerClick(e); });
    if (p.dragging) Send(p.press, [&](PointerHandler& h) { h.OnEndDrag(e); });
    Send(p.over, [&](PointerHandler& h) { h.OnPointerExit(e); });
}

}  // namespace

void EventSystem::PointerDown(int id, Vector2 at) {
    auto& pointers = S().pointers;
    if (pointers.count(id)) Release(id, at, true);  // a lost up: never two presses of one pointer
    Pointer p;
    p.press = p.over = TargetAt(at);
    p.pressPosition = p.last = at;
    // Stored before sending, so a listener already sees the pointer as down.
    pointers[id] = p;
    const PointerEventData e = EventOf(id, p, at);
    Send(p.press, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(int id, Vector2 at) {
    auto& pointers = S().pointers;
    auto it = pointers.find(id);
    if (it == pointers.end()) return;  // hovering without a press means nothing on a phone
    Pointer& p = it->second;
    const Target press = p.press;
    bool begin = false;
    if (!p.dragging && Vector2::Distance(at, p.pressPosition) >= dragThreshold) begin = p.dragging = true;
    // Built before `last` moves on, since the delta is measured from it, and after `dragging` is
    // set, so OnBeginDrag already sees it true.
    const PointerEventData e = EventOf(id, p, at);
    const Target now = TargetAt(at);
    const Target before = p.over;
    p.over = now;
    p.last = at;
    // `p` may be gone after this: listeners can press, cancel or reset.
    if (begin) Send(press, [&](PointerHandler& h) { h.OnBeginDrag(e); });
    if (e.dragging) Send(press, [&](PointerHandler& h) { h.OnDrag(e); });
    if (!(now == before)) {
        Send(before, [&](PointerHandler& h) { h.OnPointerExit(e); });
        Send(now, [&](PointerHandler& h) { h.OnPointerEnter(e); });
    }
}

void EventSystem::PointerUp(int id, Vector2 at) { Release(id, at, false); }

void EventSystem::PointerCancel(int id) {
    auto it = S().pointers.find(id);
    if (it != S().pointers.end()) Release(id, it->second.last, true);
}

void EventSystem::CancelAll() {
    // Ids are copied first because each cancel erases from the map and listeners may change it
    // too.
    std::vector<int> ids;
    for (auto& [id, p] : S().pointers) ids.push_back(id);
    for (int id : ids) PointerCancel(id);
}

bool EventSystem::IsPointerDown(int id) { return S().pointers.count(id) > 0; }

void EventSystem::SetPlayArea(Component* handler) {
    if (handler && !dynamic_cast<PointerHandler*>(handler)) {
        Log::Error("EventSystem: the play area handler must be a PointerHandler; ignored");
        return;
    }
    S().playArea = handler;
}

Component* EventSystem::PlayArea() { return S().playArea.Get(); }

void EventSystem::Feed(const PointerEvent& e) {
    switch (e.type) {
        case PointerEvent::Type::Down: PointerDown(e.pointerId, e.position); break;
        case PointerEvent::Type::Move: PointerMove(e.pointerId, e.position); break;
        case PointerEvent::Type::Up: PointerUp(e.pointerId, e.position); break;
    }
}

// Drops presses without telling handlers; CancelAll is the one that sends up, end-drag and exit.
void EventSystem::Reset() {
    S().pointers.clear();
    S().playArea.Reset();
    dragThreshold = EventSystemDefaults::dragThreshold;
}
