#pragma once
// Named scenes, built by registered builders (code or data), loaded at once or
// additively, or in the background with activation held back.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    size_t rootCount() const { return roots_.size(); }
    GameObject* GetRoot(size_t i) const { return roots_[i].get(); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    bool loaded_ = false;  // lifecycle runs only once a scene is loaded
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

// The state of a background load. Building happens over the following frames;
// with allowSceneActivation false the scene waits at progress 0.9.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::function<void()> completed;  // runs once the scene is active
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Scenes register their builders by name ("Boot", "Menu", "Play", ...).
    static void Register(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // The whole registry, so a test that registers its own scenes can put it back.
    using Registry = std::map<std::string, Builder>;
    static Registry RegisteredScenes();
    static void RestoreRegisteredScenes(Registry registry);

    // Replaces (Single) or adds to (Additive) the loaded scenes at the end of this frame.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(const std::string& name);
    // Builds and activates a scene right now (tests, start-up).
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static std::vector<Scene*> LoadedScenes();  // includes the persistent scene
    // Moves a root object into the scene that survives every load.
    static void DontDestroyOnLoad(GameObject* obj);
    static Scene* PersistentScene();

    // Scene that GameObject::Create puts new roots in (the one being built, else the active one).
    static Scene* CreationScene();

    // Builds objects from a data description under `parent` (or as roots of the creation scene):
    // [ {name, tag, layer, active, position:[x,y,z], rotation, scale:[x,y],
    //    components:[{"type": "Name", ...fields}], children:[...]} ] (screens are read this way).
    static bool BuildFromData(const nlohmann::json& objects, GameObject* parent, const std::string& where);

    // The object-level fields of one entry of "objects", each fault logged with `where` and
    // the object's name in front (an empty `where`: the name alone).
    struct DataObject {
        std::string name = "GameObject";
        bool active = true;
        std::string tag = "Untagged";
        int layer = -1;  // -1: not given or not valid
        Vector3 position;
        float rotation = 0;
        Vector2 scale{1, 1};
        bool ok = true;  // no faults
    };
    static constexpr int kMaxDepth = 64;  // deeper "children" than any screen needs: a broken or hostile file
    static DataObject ReadObject(const nlohmann::json& object, const std::string& where);

    // Engine use: run queued loads and unloads at the end of a frame; tear everything down.
    static void ProcessPending();
    static void UnloadAll();

private:
    static Scene* EnsurePersistent();
    static std::unique_ptr<Scene> Build(const std::string& name);
    static void Teardown(Scene* scene);
    static void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    static void Unload(const std::string& name);
    static bool BuildLevel(const nlohmann::json& objects, GameObject* parent, const std::string& where, int depth);
};

// Component types that data (scene files, Tiled maps) can name. Each component
// registers itself next to its own code with REGISTER_COMPONENT(Type).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<class Component>()>;
    static void Register(const std::string& name, Factory f);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
};

#define ZB_CONCAT2(a, b) a##b
#define ZB_CONCAT(a, b) ZB_CONCAT2(a, b)
#define REGISTER_COMPONENT(Type)                                                                  \
    static const bool ZB_CONCAT(kRegistered_, __LINE__) = [] {                                    \
        ComponentRegistry::Register(#Type, [] { return std::unique_ptr<Component>(new Type()); }); \
        return true;                                                                              \
    }()
#define REGISTER_SCENE(Name, BuilderFn)                        \
    static const bool ZB_CONCAT(kSceneRegistered_, __LINE__) = \
        [] { SceneManager::Register(Name, BuilderFn); return true; }()
