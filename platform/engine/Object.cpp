/*
 * Keeps the tree of game objects: ids for weak references, cached world transforms, copying of
 * templates, activation and re-parenting. Ownership runs through unique_ptr from a scene's roots_
 * down to children_ and components_, so re-parenting moves that pointer between lists. A changed
 * local value marks the subtree dirty, and World() recomputes on the next read. Changes of
 * structure or active flag compare activeInHierarchy() before and after and tell Engine only about
 * a difference. Destroy only queues, so searches and copies here skip objects already waiting to
 * go.
 */
#include "platform/engine/Object.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Timers.h"

// ---- Object registry ------------------------------------------------------

namespace {
struct Registry {
    std::unordered_map<ObjectId, Object*> objects;
    // Starts at 1 because Handle uses 0 for null. Ids only count up, so a stale handle cannot find
    // a newer object.
    ObjectId next = 1;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() : id_(Reg().next++) { Reg().objects[id_] = this; }
// Delegates to the default constructor, so a copy registers under a fresh id.
Object::Object(const Object&) : Object() {}
// The base destructor runs last, so the id still resolves while derived destructors run.
Object::~Object() { Reg().objects.erase(id_); }
Object* Object::FindById(ObjectId id) {
    auto it = Reg().objects.find(id);
    return it == Reg().objects.end() ? nullptr : it->second;
}

// ---- Transform ----------------------------------------------------------------

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

// Reaches the whole subtree, because each descendant's cached world matrix includes this one.
// dirty_ is set before the hooks run, so a component that reads World() from OnTransformChanged
// gets the new values.
void Transform::MarkDirty() {
    dirty_ = true;
    for (auto& c : owner_->components_) c->OnTransformChanged();
    for (auto& ch : owner_->children_) ch->transform_.MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkDirty();
}
void Transform::SetLocalScale(Vector2 s) {
    localScale_ = s;
    MarkDirty();
}

const Affine2D& Transform::World() const {
    if (dirty_) {
        Affine2D local = Affine2D::TRS(localPosition_.xy(), localRotation_, localScale_);
        if (Transform* p = parent()) {
            // Applies the local transform first, then the parent's. The call to p->World() also
            // refreshes p->worldZ_, which the next line reads. Depth only adds up: parent z 2 and
            // local z 0.5 give 2.5, untouched by scale or rotation.
            world_ = p->World() * local;
            worldZ_ = p->worldZ_ + localPosition_.z;
        } else {
            world_ = local;
            worldZ_ = localPosition_.z;
        }
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    const Affine2D& w = World();
    return {w.tx, w.ty, worldZ_};
}

void Transform::SetPosition(Vector3 p) {
    if (Transform* par = parent()) {
        // Brings the world point into the parent's space, since only local values are stored.
        // Depth is the difference: world z 5 under a parent at z 2 is stored as 3.
        Vector2 local = par->World().Inverse().Apply(p.xy());
        par->World();
        localPosition_ = {local, p.z - par->worldZ_};
    } else {
        localPosition_ = p;
    }
    MarkDirty();
}

float Transform::rotation() const {
    const Affine2D& w = World();
    // atan2 gives -180 to 180 degrees, so the result can differ by full turns from the angle that
    // was set.
    return std::atan2(w.b, w.a) * Mathf::Rad2Deg;
}

void Transform::SetRotation(float degrees) {
    SetLocalRotation(parent() ? degrees - parent()->rotation() : degrees);
}

void Transform::CopyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    MarkDirty();
}

// ---- GameObject ---------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {}

// transform_ is built for this new object by its own initializer and then takes only the local
// values, so its owner pointer stays right. Parent, scene, children, components and a pending
// destroy are not carried over; CloneTree fills in the tree.
GameObject::GameObject(const GameObject& o)
    : Object(o), name(o.name), tag(o.tag), layer(o.layer), activeSelf_(o.activeSelf_) {
    transform_.CopyLocalFrom(o.transform_);
}

// The loop fixes the order for components, which clear() on a vector does not promise.
GameObject::~GameObject() {
    // Children first, then components in reverse order of adding.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(name));
    GameObject* raw = obj.get();
    if (parent) {
        parent->AdoptChild(std::move(obj));
    } else {
        Scene* s = SceneManager::CreationScene();
        // Only roots store their scene; scene() climbs to the root to find it.
        raw->scene_ = s;
        s->roots_.push_back(std::move(obj));
    }
    // A plain new object has no components yet: nothing to wake.
    return raw;
}

// Copies the object, its components and then its children, recording each pair in map. Nothing is
// woken and references still point into the template, so the caller must remap them and attach the
// result.
std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& o, ReferenceMap& map) {
    std::unique_ptr<GameObject> copy(new GameObject(o));
    map.Add(&o, copy.get());
    for (auto& c : o.components_) {
        if (c->destroyPending_) continue;
        auto cc = c->Clone();
        map.Add(c.get(), cc.get());
        // Set directly and not through Attach, which could wake the component before the tree is
        // complete.
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : o.children_) {
        if (ch->destroyPending_) continue;
        auto cch = CloneTree(*ch, map);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

namespace {
// A second pass over the finished copy, because a component may refer to an object that is copied
// after it. References to things outside the template are not in the map and can stay as they are.
void RemapTree(GameObject* g, const ReferenceMap& map) {
    for (auto& c : g->components()) c->RemapReferences(map);
    for (size_t i = 0; i < g->childCount(); ++i) RemapTree(g->GetChild(i), map);
}
}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) {
        Log::Error("Instantiate: the template object is null");
        return nullptr;
    }
    ReferenceMap map;
    auto copy = CloneTree(*original, map);
    GameObject* raw = copy.get();
    RemapTree(raw, map);
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Scene* s = SceneManager::CreationScene();
        raw->scene_ = s;
        s->roots_.push_back(std::move(copy));
        raw->transform_.MarkDirty();
    }
    // Comes last, so components wake with their references remapped and their place in the tree
    // settled.
    if (raw->activeInHierarchy()) Engine::Activate(raw);
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject* original, Vector3 position, GameObject* parent) {
    GameObject* g = Instantiate(original, parent);
    // position is in world space, even under a parent. It is applied after activation, so code run
    // by Engine::Activate still sees the template's local position.
    if (g) g->transform().SetPosition(position);
    return g;
}

void GameObject::Destroy(GameObject* obj) {
    if (obj) Engine::QueueDestroy(obj);
}
void GameObject::Destroy(Component* component) {
    if (component) Engine::QueueDestroy(component);
}

namespace {
template <class Pred>
GameObject* FindIn(GameObject* g, Pred& pred) {
    // An inactive or dying object hides its whole subtree from the search. Otherwise the walk is
    // depth first, with a parent tested before its children.
    if (!g->activeInHierarchy() || g->IsDestroyPending()) return nullptr;
    if (pred(g)) return g;
    for (size_t i = 0; i < g->childCount(); ++i)
        if (auto* r = FindIn(g->GetChild(i), pred)) return r;
    return nullptr;
}
template <class Pred>
void FindAllIn(GameObject* g, Pred& pred, std::vector<GameObject*>& out) {
    if (!g->activeInHierarchy() || g->IsDestroyPending()) return;
    if (pred(g)) out.push_back(g);
    for (size_t i = 0; i < g->childCount(); ++i) FindAllIn(g->GetChild(i), pred, out);
}
}  // namespace

// With duplicate names the first match wins, in order of loaded scenes, then roots, then depth.
GameObject* GameObject::Find(const std::string& name) {
    auto pred = [&](GameObject* g) { return g->name == name; };
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto* root : s->GetRootGameObjects())
            if (auto* r = FindIn(root, pred)) return r;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto pred = [&](GameObject* g) { return g->tag == tag; };
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto* root : s->GetRootGameObjects())
            if (auto* r = FindIn(root, pred)) return r;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindAllWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    auto pred = [&](GameObject* g) { return g->tag == tag; };
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto* root : s->GetRootGameObjects()) FindAllIn(root, pred, out);
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    const bool isActive = activeInHierarchy();
    // Under an inactive parent only the flag changes; it takes effect when the ancestors become
    // active.
    if (wasActive == isActive) return;
    if (isActive) Engine::Activate(this);
    else Engine::Deactivate(this);
}

// Walks one name per step: "a/b" looks for "a" among the children, then for "b" among that one's.
// Inactive children are found too, and the first of equal names is taken without trying the
// others. A missing step ends the walk with null.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* g = this;
    size_t start = 0;
    while (g && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : g->children_)
            if (ch->name == part && !ch->destroyPending_) {
                next = ch.get();
                break;
            }
        g = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(g);
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->scene_;
}

// Hands ownership to the caller, who must store the result or the object is deleted. Returns null
// when child is not a direct child.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            auto owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    return nullptr;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    // A child must not keep a scene of its own, as scene() reads only the root's.
    child->scene_ = nullptr;
    child->transform_.MarkDirty();
    children_.push_back(std::move(child));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so making an object its own parent is refused too. A cycle would
    // leave the parent walks without an end.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: '" + name + "' cannot become a child of its own descendant");
            return;
        }
    // Read before detaching, while the old parent still counts. Scale is not saved: the local
    // scale stays, so the world size can change with the new parent.
    const Vector3 worldPos = transform_.position();
    const float worldRot = transform_.rotation();
    const bool wasActive = activeInHierarchy();
    // Owns the object between the two lists; without it, erasing the old entry would delete this.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else if (Scene* s = scene_) {
        for (auto it = s->roots_.begin(); it != s->roots_.end(); ++it)
            if (it->get() == this) {
                self = std::move(*it);
                s->roots_.erase(it);
                break;
            }
    }
    if (!self) return;
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        // A former child has no scene_ of its own, so it becomes a root of the creation scene.
        Scene* s = scene_ ? scene_ : SceneManager::CreationScene();
        scene_ = s;
        parent_ = nullptr;
        s->roots_.push_back(std::move(self));
        transform_.MarkDirty();
    }
    if (worldPositionStays) {
        // Must follow the move, as both setters convert world values through the new parent.
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    const bool isActive = activeInHierarchy();
    if (wasActive != isActive) {
        if (isActive) Engine::Activate(this);
        else Engine::Deactivate(this);
    }
}

// Takes ownership first, so the component has its object and its place in the list when it wakes.
// On an inactive object or in a scene not yet loaded, it is only stored.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Scene* s = scene();
    if (s && s->isLoaded() && activeInHierarchy()) {
        Engine::Wake(raw);
        // Checked again because waking can run Awake, which may disable or destroy the component
        // or hide its object.
        if (raw->enabled_ && !raw->destroyPending_ && activeInHierarchy()) Engine::ComponentEnabled(raw);
    }
    return raw;
}

bool GameObject::IsGone(const Component* c) { return c->destroyPending_ || c->destroyed_; }

// ---- Component ----------------------------------------------------------------

Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

// A timed action may hold a pointer to this component, so none may stay queued after it is gone.
Component::~Component() { Timers::CancelOwnedBy(this); }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag; }

// Works on an unattached component too: without an owner it is false.
bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!awoken_) {
        // Waking happens with the object; enabling before that only sets the flag.
        return;
    }
    // Enabling under an inactive object only sets the flag, while disabling is passed on either
    // way.
    if (e && owner_->activeInHierarchy()) Engine::ComponentEnabled(this);
    else if (!e) Engine::ComponentDisabled(this);
}

TimerHandle Component::DelayAction(float seconds, std::function<void()> action, TimeKind kind) {
    // One run, so the interval of 0 is never waited for.
    return TimerHandle(Timers::Start(this, seconds, 0, 1, std::move(action), kind));
}

TimerHandle Component::RepeatAction(float delay, float interval, int count, std::function<void()> action,
                                    TimeKind kind) {
    return TimerHandle(Timers::Start(this, delay, interval, count, std::move(action), kind));
}

void Component::CancelAllActions() { Timers::CancelOwnedBy(this); }

void TimerHandle::Cancel() {
    Timers::Cancel(id_);
    // Back to the value of an empty handle, so it no longer names the routine.
    id_ = 0;
}
bool TimerHandle::IsPending() const { return Timers::IsPending(id_); }
