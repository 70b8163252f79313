/*
 * Builds scenes by name, keeps the loaded ones and tears them down. Load and unload requests wait
 * in one shared state until ProcessPending works them off: unloads, then scenes held from earlier
 * calls, then new builds, which pass through Build and Activate. LoadSceneNow takes the same two
 * steps without the queue. Slot 0 of the loaded list belongs to the persistent scene. Separately,
 * BuildFromData turns JSON into object trees, using ReadObject for an object's own fields and
 * ComponentRegistry for its components.
 */
#include "platform/engine/Scene.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/data/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/data/Resources.h"

namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;  // [0] is the persistent scene
    Scene* active = nullptr;
    // Set while a builder runs; CreationScene prefers it, so new roots land in the scene under
    // construction and not in the active one.
    Scene* building = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    struct Built {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
    };
    std::vector<Built> waiting;  // built, activation held back
    std::vector<std::string> unloads;
};
// Built on first call, so registrations that run during static initialisation find the map ready
// whatever the order of the source files.
SceneState& S() {
    static SceneState s;
    return s;
}
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory> f;
    return f;
}

}  // namespace

Scene* SceneManager::EnsurePersistent() {
    auto& s = S();
    // Has to happen before another scene is stored, because the rest of the code takes index 0 to
    // be this scene. After UnloadAll empties the list, the next call makes a fresh one.
    if (s.loaded.empty()) {
        auto p = std::make_unique<Scene>("DontDestroyOnLoad");
        p->loaded_ = true;
        s.loaded.push_back(std::move(p));
    }
    return s.loaded[0].get();
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    auto& s = S();
    auto it = s.builders.find(name);
    auto scene = std::make_unique<Scene>(name);
    if (it == s.builders.end()) {
        Log::Error("LoadScene: no scene named '" + name + "' is registered");
        return nullptr;
    }
    // Saved and put back so that a builder which itself calls LoadSceneNow goes on creating
    // objects in its own scene afterwards.
    Scene* previous = s.building;
    s.building = scene.get();
    it->second(*scene);
    s.building = previous;
    return scene;
}

// Every object's OnDisable and OnDestroy, then the scene goes.
void SceneManager::Teardown(Scene* scene) {
    for (auto* root : scene->GetRootGameObjects()) GameObject::Destroy(root);
    Engine::FlushDestroyed();
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    auto& s = S();
    EnsurePersistent();
    if (mode == LoadSceneMode::Single) {
        // Old objects go before the new ones wake.
        while (s.loaded.size() > 1) {
            Teardown(s.loaded.back().get());
            s.loaded.pop_back();
        }
        s.active = nullptr;
    }
    Scene* raw = scene.get();
    raw->loaded_ = true;
    s.loaded.push_back(std::move(scene));
    // An additive load becomes active only when no scene is, for example after the last ordinary
    // one was unloaded. Set before the roots wake, so GetActiveScene is already correct for them.
    if (mode == LoadSceneMode::Single || !s.active) s.active = raw;
    for (auto* root : raw->GetRootGameObjects())
        if (root->activeSelf()) Engine::Activate(root);
}

void SceneManager::Unload(const std::string& name) {
    auto& s = S();
    // Starts at 1 so the persistent scene cannot be unloaded by name. With two copies loaded, one
    // call removes the older.
    for (size_t i = 1; i < s.loaded.size(); ++i) {
        if (s.loaded[i]->name() != name) continue;
        Scene* scene = s.loaded[i].get();
        Teardown(scene);
        if (s.active == scene) s.active = nullptr;
        s.loaded.erase(s.loaded.begin() + static_cast<long>(i));
        // Falls back to the oldest ordinary scene left; with none, active stays null and
        // GetActiveScene answers with the persistent one.
        if (!s.active && s.loaded.size() > 1) s.active = s.loaded[1].get();
        return;
    }
    Log::Error("UnloadScene: scene '" + name + "' is not loaded");
}


Scene::~Scene() = default;

// Roots already marked for destruction are left out, so the result can be shorter than
// rootCount().
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroyPending()) out.push_back(r.get());
    return out;
}

void SceneManager::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return S().builders.count(name) > 0; }
SceneManager::Registry SceneManager::RegisteredScenes() { return S().builders; }
void SceneManager::RestoreRegisteredScenes(Registry registry) { S().builders = std::move(registry); }

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    S().pending.push_back(op);
}

// The caller shares the operation with the queue, so clearing allowSceneActivation before the next
// ProcessPending holds the scene back. An unknown name is noticed there, not here.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    S().pending.push_back(op);
    return op;
}

void SceneManager::UnloadScene(const std::string& name) { S().unloads.push_back(name); }

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto scene = Build(name);
    if (!scene) return nullptr;
    Scene* raw = scene.get();
    Activate(std::move(scene), mode);
    return raw;
}

void SceneManager::ProcessPending() {
    auto& s = S();
    // The queue is swapped for an empty one before the loop, so a name queued by a teardown
    // callback waits for the next call.
    for (const auto& name : std::exchange(s.unloads, {})) Unload(name);

    // Scenes built on an earlier frame activate once allowed.
    for (size_t i = 0; i < s.waiting.size();) {
        auto& w = s.waiting[i];
        if (!w.op->allowSceneActivation) {
            ++i;
            continue;
        }
        // The entry is taken out before Activate and completed run, as both can lead back into
        // this class. The index stays put: with A held and B and C allowed, erasing B at 1 moves C
        // to 1.
        auto built = std::move(w);
        s.waiting.erase(s.waiting.begin() + static_cast<long>(i));
        Activate(std::move(built.scene), built.op->mode);
        built.op->progress = 1;
        built.op->isDone = true;
        if (built.op->completed) built.op->completed();
    }
    for (auto& op : std::exchange(s.pending, {})) {
        auto scene = Build(op->sceneName);
        if (!scene) {
            // A failed build ends with isDone true, progress still 0 and completed not called,
            // which is how a caller can tell it from success.
            op->isDone = true;
            continue;
        }
        op->progress = 0.9f;
        s.waiting.push_back({op, std::move(scene)});
    }
    // A load that is allowed right away completes in the frame it was built.
    for (size_t i = 0; i < s.waiting.size();) {
        if (!s.waiting[i].op->allowSceneActivation || s.waiting[i].op->progress < 0.9f) {
            ++i;
            continue;
        }
        auto built = std::move(s.waiting[i]);
        s.waiting.erase(s.waiting.begin() + static_cast<long>(i));
        Activate(std::move(built.scene), built.op->mode);
        built.op->progress = 1;
        built.op->isDone = true;
        if (built.op->completed) built.op->completed();
    }
}

void SceneManager::UnloadAll() {
    auto& s = S();
    // Dropping the queues first keeps held scenes from activating later; the loop then goes back
    // to front and takes the persistent scene last.
    s.pending.clear();
    s.waiting.clear();
    s.unloads.clear();
    while (!s.loaded.empty()) {
        Teardown(s.loaded.back().get());
        s.loaded.pop_back();
    }
    s.active = nullptr;
}

Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    return s.active ? s.active : EnsurePersistent();
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& sc : S().loaded)
        if (sc->name() == name) return sc.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    EnsurePersistent();
    std::vector<Scene*> out;
    for (auto& sc : S().loaded) out.push_back(sc.get());
    return out;
}

Scene* SceneManager::PersistentScene() { return EnsurePersistent(); }

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->parent()) {
        Log::Error("DontDestroyOnLoad: '" + obj->name + "' is not a root object");
        return;
    }
    Scene* target = EnsurePersistent();
    Scene* from = obj->scene_;
    if (from == target || !from) return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it)
        if (it->get() == obj) {
            // Ownership has to leave the slot before the erase, or the erase would delete the
            // object. scene_ then changes along with the list that owns it.
            auto owned = std::move(*it);
            from->roots_.erase(it);
            obj->scene_ = target;
            target->roots_.push_back(std::move(owned));
            return;
        }
}

Scene* SceneManager::CreationScene() {
    auto& s = S();
    if (s.building) return s.building;
    return GetActiveScene();
}


bool SceneManager::BuildFromData(const nlohmann::json& objects, GameObject* parent, const std::string& where) {
    return BuildLevel(objects, parent, where, 0);
}

bool SceneManager::BuildLevel(const nlohmann::json& objects, GameObject* parent, const std::string& where, int depth) {
    if (!objects.is_array()) {
        Log::Error(where + ": \"objects\" must be a list");
        return false;
    }
    // The top level is depth 0, so depths 0 to 64 are built and a list at depth 65 is refused, its
    // parent object staying without those children. This bounds the recursion.
    if (depth > kMaxDepth) {
        Log::Error(where + ": objects nested more than " + std::to_string(kMaxDepth) + " deep; the deeper ones are left out");
        return false;
    }
    bool ok = true;
    for (const auto& o : objects) {
        if (!o.is_object()) {
            Log::Error(where + ": an entry of \"objects\" is not an object; skipped");
            ok = false;
            continue;
        }
        const DataObject d = ReadObject(o, where);
        ok = d.ok && ok;
        const std::string& name = d.name;
        GameObject* g = GameObject::Create(name, parent);
        // Built hidden, shown once complete, so every component wakes with its fields and children in place.
        g->activeSelf_ = false;
        g->tag = d.tag;
        if (d.layer >= 0) g->layer = d.layer;
        g->transform().SetLocalPosition(d.position);
        g->transform().SetLocalRotation(d.rotation);
        g->transform().SetLocalScale(d.scale);
        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array()) {
                // No message here, since ReadObject has already reported it.
                ok = false;
            } else {
                for (const auto& c : *it) {
                    std::string type;
                    if (c.is_object()) {
                        if (auto t = c.find("type"); t != c.end() && t->is_string()) type = t->get<std::string>();
                    }
                    auto comp = ComponentRegistry::Create(type);
                    if (!comp) {
                        Log::Error(where + ": object '" + name + "' has unknown component type '" + type + "'; skipped");
                        ok = false;
                        continue;
                    }
                    {
                        Fields::Scope fields(c, where + ": object '" + name + "': " + type, {"type"});
                        comp->ReadFields(c);
                    }
                    g->AddComponent(std::move(comp));
                }
            }
        }
        // The recursive call stands left of &&, so an earlier fault cannot short-circuit it and
        // the children are still built.
        if (auto it = o.find("children"); it != o.end()) ok = BuildLevel(*it, g, where, depth + 1) && ok;
        // Nested children get here before their parent, which is still inactive at that point.
        if (d.active) g->SetActive(true);
    }
    return ok;
}

SceneManager::DataObject SceneManager::ReadObject(const nlohmann::json& o, const std::string& where) {
    DataObject d;
    if (auto it = o.find("name"); it != o.end() && it->is_string()) d.name = it->get<std::string>();
    else if (it != o.end()) {
        Log::Error((where.empty() ? "" : where + ": ") + "an object's field 'name': expected a text, found " +
                   Fields::detail::Shown(*it) + "; named \"GameObject\"");
        d.ok = false;
    }
    // Collected, then said with the object's name in front.
    std::vector<LogCapture::Entry> lines;
    {
        // Messages are held here, then logged again below with the prefix. The inner block closes
        // the field scope before the entries are copied, so anything it logs on closing is
        // included.
        LogCapture faults;
        {
            Fields::Scope scope(o, "", {"name", "components", "children"});
            Fields::Read(o, "active", d.active);
            Fields::Read(o, "tag", d.tag);
            Fields::Read(o, "rotation", d.rotation);
            Fields::Read(o, "position", d.position);
            Fields::Note(o, "layer");
            if (auto it = o.find("layer"); it != o.end()) {
                if (it->is_string()) {
                    d.layer = Layers::NameToLayer(it->get<std::string>());
                    if (d.layer < 0) Fields::Fault("layer", "unknown layer " + Fields::detail::Shown(*it));
                } else if (!Fields::detail::Number(*it, d.layer) || d.layer < 0 || d.layer > 31) {
                    // Number has already stored the value, so 40 must be put back to -1;
                    // BuildLevel then keeps the layer the object was created with.
                    d.layer = -1;
                    Fields::Fault("layer", "expected a layer name or a number 0..31, found " + Fields::detail::Shown(*it));
                }
            }
            Fields::Note(o, "scale");
            if (auto it = o.find("scale"); it != o.end()) {
                float uniform = 1;
                // A single number scales both axes, so 2 becomes {2, 2}; anything else goes to the
                // Vector2 reader.
                if (it->is_number() && Fields::detail::Number(*it, uniform)) d.scale = {uniform, uniform};
                else Fields::Read(o, "scale", d.scale);
            }
            if (auto it = o.find("components"); it != o.end() && !it->is_array())
                Fields::Fault("components", "expected a list, found " + Fields::detail::Shown(*it));
        }
        lines = faults.Entries();
    }
    const std::string prefix = (where.empty() ? "" : where + ": ") + "object '" + d.name + "': ";
    for (const auto& [level, line] : lines) {
        // Warnings keep their level and leave ok alone; other levels are logged as errors and mark
        // the object as faulty.
        Log::Say(level == Log::Level::Warning ? level : Log::Level::Error, prefix + line);
        if (level != Log::Level::Warning) d.ok = false;  // a misspelt key loses nothing
    }
    return d;
}

void ComponentRegistry::Register(const std::string& name, Factory f) { Factories()[name] = std::move(f); }
// Gives null for an unregistered name, which BuildLevel checks before use; otherwise the caller
// owns the component.
std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second();
}
bool ComponentRegistry::Has(const std::string& name) { return Factories().count(name) > 0; }
