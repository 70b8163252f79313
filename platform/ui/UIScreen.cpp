// UI::LoadScreen: screens as data, checked before they are built so each problem
// is reported with its file and the path of the object it is in.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "platform/data/Fields.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIAnimation.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace {
// Carried through the whole check, so each report names the same file and the field messages of
// all components gather in one place.
struct Checker {
    std::string file;
    // A multiset, because two components with the same mistake log the same line twice and each
    // repeat has to be matched on its own.
    std::multiset<std::string> fieldLines;  // what ReadFields said, to drop its repeats while building
    void Report(const std::string& path, const std::string& what, Log::Level level = Log::Level::Error) const {
        Log::Say(level, file + ": " + (path.empty() ? "" : "'" + path + "': ") + what);
    }
};

// Finds field errors by really reading the data into a trial component, which is not attached to
// an object here, and catching what ReadFields logs. Each message is then reported again with the
// file and object path that ReadFields does not know.
void CheckComponent(const nlohmann::json& c, const std::string& path, Checker& k) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        k.Report(path, "a component is not an object with a \"type\"; skipped");
        return;
    }
    const std::string type = c["type"].get<std::string>();
    auto comp = ComponentRegistry::Create(type);
    if (!comp) {
        k.Report(path, "unknown component type '" + type + "'; skipped");
        return;
    }
    std::vector<LogCapture::Entry> said;
    {
        LogCapture capture;
        {
            // The inner block ends before the entries are copied, so anything the scope logs on
            // closing is caught as well.
            Fields::Scope fields(c, "", {"type"});
            comp->ReadFields(c);
        }
        said = capture.Entries();
    }
    // Reporting waits until the capture has ended, so that it does not catch the reports too.
    for (const auto& [level, line] : said) {
        // Stored as first logged, without file or path, because that is the form LoadScreenText
        // compares with the lines of the real build.
        k.fieldLines.insert(line);
        // The type name is put in front only if the line does not already start with it. Warnings
        // stay warnings; any other level is reported as an error.
        k.Report(path, line.rfind(type, 0) == 0 ? line : type + ": " + line,
                 level == Log::Level::Warning ? level : Log::Level::Error);
    }
    if (auto* image = dynamic_cast<UIImage*>(comp.get()); image && !image->sprite.empty() &&
                                                           !Resources::Exists(image->sprite))
        k.Report(path, "UIImage: sprite '" + image->sprite + "' is not among the assets");
    if (auto* text = dynamic_cast<UIText*>(comp.get()); text && !Resources::Exists(text->font))
        k.Report(path, "UIText: font '" + text->font + "' is not among the assets; the default font is used");
}

// Walks the data depth first and goes on after a bad entry, so one pass reports as many problems
// as it can. The outermost list has depth 0.
void CheckObjects(const nlohmann::json& objects, const std::string& parentPath, const char* listName, Checker& k,
                  int depth = 0) {
    // Tested before the list is looked at, which bounds the recursion however deep the data goes.
    if (depth > SceneManager::kMaxDepth) {
        k.Report("", "objects nested more than " + std::to_string(SceneManager::kMaxDepth) +
                         " deep; the deeper ones are left out");
        return;
    }
    if (!objects.is_array()) {
        k.Report(parentPath, std::string("\"") + listName + "\" must be a list");
        return;
    }
    for (const auto& o : objects) {
        if (!o.is_object()) {
            k.Report(parentPath, std::string("an entry of \"") + listName + "\" is not an object; skipped");
            continue;
        }
        SceneManager::DataObject d;
        std::vector<LogCapture::Entry> said;
        {
            LogCapture capture;
            d = SceneManager::ReadObject(o, "");
            said = capture.Entries();
        }
        // Names are joined from the root down, as in "Panel/Title".
        const std::string path = parentPath.empty() ? d.name : parentPath + "/" + d.name;
        // The path already names the object, so this prefix is cut from a message that starts with
        // it.
        const std::string own = "object '" + d.name + "': ";
        for (const auto& [level, line] : said)
            if (level != Log::Level::Info)
                k.Report(path, line.rfind(own, 0) == 0 ? line.substr(own.size()) : line, level);
        if (auto it = o.find("components"); it != o.end() && it->is_array())
            for (const auto& c : *it) CheckComponent(c, path, k);
        // Passed on whatever its type is; the call itself reports a "children" that is not a list.
        if (auto it = o.find("children"); it != o.end()) CheckObjects(*it, path, "children", k, depth + 1);
    }
}

// References between widgets can only be checked once the tree stands.
void CheckBuilt(GameObject* g, const std::string& path, const Checker& k) {
    // Both paths are optional, so an empty one is no error; one that is set must lead to a child
    // of the slider.
    if (auto* slider = g->GetComponent<UISlider>()) {
        for (const std::string* p : {&slider->fillPath, &slider->handlePath})
            if (!p->empty() && !g->FindChild(*p)) k.Report(path, "UISlider: no child '" + *p + "'");
    }
    if (auto* anim = g->GetComponent<UIAnimation>())
        for (const auto& missing : anim->MissingTargets()) k.Report(path, "UIAnimation: no child '" + missing + "'");
    for (size_t i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        CheckBuilt(c, path + "/" + c->name, k);
    }
}
}  // namespace

namespace UI {
GameObject* LoadScreen(const std::string& resourceName, GameObject* parent) {
    auto text = Resources::ReadText(resourceName);  // logs a missing file itself
    return text ? LoadScreenText(*text, resourceName, parent) : nullptr;
}

// Parses, checks, builds, then checks the links between the built objects. Text that is not JSON
// or has no "objects" builds nothing and gives null; problems found by CheckObjects are only
// reported, and the build still goes ahead.
GameObject* LoadScreenText(const std::string& text, const std::string& resourceName, GameObject* parent) {
    std::string why;
    nlohmann::json j = Fields::ParseJson(text, &why);
    if (j.is_discarded()) {
        Log::Error(resourceName + ": not valid JSON (" + why + ")");
        return nullptr;
    }
    if (!j.is_object() || !j.contains("objects")) {
        Log::Error(resourceName + ": a screen is a JSON object with an \"objects\" list");
        return nullptr;
    }
    Checker k{resourceName, {}};
    CheckObjects(j["objects"], "", "objects", k);

    // Null when there is a parent, so each use below has to test parent first.
    Scene* scene = parent ? nullptr : SceneManager::CreationScene();
    // New objects are told apart by position, which relies on the build adding them at the end.
    // With 2 children before and 5 after, those at 2, 3 and 4 are new and the one at 2 is
    // returned.
    const size_t before = parent ? parent->childCount() : scene->rootCount();
    std::vector<LogCapture::Entry> later;
    {
        LogCapture capture;
        SceneManager::BuildFromData(j["objects"], parent, resourceName);
        for (const auto& entry : capture.Entries()) {
            // The check above has said these already, with the object's path.
            if (entry.line.rfind(resourceName + ": ", 0) == 0) continue;
            if (auto it = k.fieldLines.find(entry.line); it != k.fieldLines.end()) {
                // Erases one occurrence through the iterator; erasing by value would remove all
                // equal lines, and the repeats still to come would be logged again.
                k.fieldLines.erase(it);
                continue;
            }
            later.push_back(entry);
        }
    }
    // Said only after the capture is gone, or it would take these lines in again.
    for (const auto& [level, line] : later) Log::Say(level, line);

    const size_t after = parent ? parent->childCount() : scene->rootCount();
    GameObject* first = nullptr;
    for (size_t i = before; i < after; ++i) {
        GameObject* root = parent ? parent->GetChild(i) : scene->GetRoot(i);
        if (!first) first = root;
        CheckBuilt(root, root->name, k);
    }
    // Still null if the build added nothing.
    return first;
}
}  // namespace UI
