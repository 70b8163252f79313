#pragma once
// Scene objects and their components.
//
// A GameObject has a name, tag, layer, active flag, a Transform, children and
// components. Components get the engine's moments (Awake, OnEnable, Start,
// Update, FixedUpdate, LateUpdate, OnDisable, OnDestroy, pause and quit, and
// contact events). Destroy is deferred to the end of the frame. References that
// must outlive a frame are Handle<T>, which read as null once the object is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Affine2.h"
#include "platform/engine/Math.h"

class GameObject;
class Component;
class Scene;
class Collider2D;
struct Collision2D;

using ObjectId = uint64_t;

// Base of everything that lives in a scene: a unique id, looked up through a registry.
class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with its own id
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return id_; }
    static Object* FindById(ObjectId id);

private:
    ObjectId id_;
};

// A weak reference by id: null once the object was destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* obj) : id_(obj ? obj->Id() : 0) {}
    T* Get() const { return id_ ? static_cast<T*>(Object::FindById(id_)) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = 0; }

private:
    template <class>
    friend class Handle;
    friend class ReferenceMap;
    ObjectId id_ = 0;
};

// Old id -> copy, filled while a template tree is copied, so components can point
// their references at the copy's own objects instead of the template's.
class ReferenceMap {
public:
    void Add(const Object* original, Object* copy) { map_[original->Id()] = copy; }
    template <class T>
    void Remap(Handle<T>& h) const {
        auto it = map_.find(h.id_);
        if (it != map_.end()) h.id_ = it->second->Id();
    }
    template <class T>
    void Remap(T*& p) const {
        if (!p) return;
        auto it = map_.find(p->Id());
        if (it != map_.end()) p = static_cast<T*>(it->second);
    }

private:
    std::unordered_map<ObjectId, Object*> map_;
};

// Scene transforms use the same affine type as skeletons.
using Affine2D = Affine2;

// Position, rotation (degrees about z) and scale, local to the parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector2 localScale() const { return localScale_; }
    void SetLocalScale(Vector2 s);
    void SetLocalScale(float s) { SetLocalScale({s, s}); }

    Vector3 position() const;           // world
    void SetPosition(Vector3 p);
    void SetPosition(Vector2 p) { SetPosition(Vector3{p, position().z}); }
    float rotation() const;             // world, degrees
    void SetRotation(float degrees);
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Vector2 TransformPoint(Vector2 local) const { return World().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return World().Inverse().Apply(world); }
    const Affine2D& World() const;      // local -> world

    // The owner's copy of its template keeps the template's local values.
    void CopyLocalFrom(const Transform& o);

private:
    friend class GameObject;
    void MarkDirty();

    GameObject* owner_;
    Vector3 localPosition_;
    float localRotation_ = 0;
    Vector2 localScale_ = {1, 1};
    mutable Affine2D world_;
    mutable float worldZ_ = 0;
    mutable bool dirty_ = true;
};

class GameObject : public Object {
public:
    // A new object: a child of `parent`, or a root of the scene being built
    // (while a scene builder runs) or else of the active scene.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // A copy of `original` and its whole tree, under `parent` (or at root of the
    // parent's or active scene), components copied with their fields.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vector3 position, GameObject* parent = nullptr);
    // Removed at the end of the frame, with its children; OnDisable and OnDestroy run then.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // First active object with this name / tag in the loaded scenes.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindAllWithTag(const std::string& tag);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return children_[i].get(); }
    GameObject* FindChild(const std::string& path) const;  // "a/b/c" by names
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    Scene* scene() const;
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // The same added to `out`: no new list (the interface asks every widget every frame).
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !IsGone(c.get())) out.push_back(t);
    }
    // `c` as a T, or null. A final class is its own type or none: comparing the type is
    // cheaper than dynamic_cast's walk of the class tree (the interface asks every widget
    // for its rectangle and group every frame).
    // (C is Component, a parameter so that the type is complete by the time this is made.)
    template <class T, class C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>) return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Component;

    explicit GameObject(std::string n);
    GameObject(const GameObject& o);  // copies name, tag, layer, active flag, local transform
    Component* Attach(std::unique_ptr<Component> c);
    static bool IsGone(const Component* c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child);
    static std::unique_ptr<GameObject> CloneTree(const GameObject& o, ReferenceMap& map);

    Transform transform_{this};
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

enum class TimeKind { Game, Real };

// A pending timed routine; cancelling it (or an ended one) is always safe.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(uint64_t id) : id_(id) {}
    void Cancel();
    bool IsPending() const;
    uint64_t Id() const { return id_; }

private:
    uint64_t id_ = 0;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);  // copies fields, not the lifecycle state
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
    }
    template <class T>
    T* GetComponentInParent() const { return owner_ ? owner_->GetComponentInParent<T>() : nullptr; }

    // Waits `seconds` of game time (or real time), then runs `action` once. Ends with this
    // component or when its object is hidden. A wait of 0 runs on the next frame.
    TimerHandle DelayAction(float seconds, std::function<void()> action, TimeKind kind = TimeKind::Game);
    // Waits `delay`, then runs `action` `count` times, `interval` apart (none when count <= 0).
    TimerHandle RepeatAction(float delay, float interval, int count, std::function<void()> action,
                             TimeKind kind = TimeKind::Game);
    void CancelAllActions();

    // Engine moments. Start runs once, before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contact events, delivered after the physics step to components on both objects.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Fields from data (scene files, Tiled properties). Unknown keys are ignored.
    virtual void ReadFields(const nlohmann::json& /*fields*/) {}
    // A copy with the same fields, not yet attached.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a tree copy: point references into the template at the copy's objects.
    virtual void RemapReferences(const ReferenceMap& /*map*/) {}
    // Internal hooks for engine systems (physics, rendering) that must follow the object.
    virtual void OnHierarchyActiveChanged() {}
    virtual void OnTransformChanged() {}

    bool IsAwake() const { return awoken_; }
    bool IsStarted() const { return started_; }
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;  // OnEnable delivered, OnDisable not yet
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

// Components derive from ComponentT<Self> to get copying for free.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A value that is not copied with its component: a copy starts from T{} (runtime
// pointers into engine systems, caches).
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) : value{} {}
    Transient& operator=(const Transient&) { value = T{}; return *this; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};
