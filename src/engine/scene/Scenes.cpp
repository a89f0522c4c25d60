/*
 * Keeps the list of loaded scenes and changes it on request. Load only queues; FinishLoads later
 * carries out the queue, fills in the outcome that the caller's SceneLoad shares and resumes the
 * waiting routines. The persistent scene stays outside the list, so unloading the loaded scenes
 * leaves its objects alone.
 */
#include "engine/scene/Scenes.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Scheduler.h"
#include "engine/routine/Time.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneFile.h"

#include <map>

namespace WendraGame {

std::vector<Ref<SceneObject>> Scene::Roots() const {
    std::vector<Ref<SceneObject>> list;
    for (const auto& root : roots)
        list.emplace_back(root.get());
    return list;
}

Wait SceneLoad::AsWait() const {
    // The lambda holds its own share of the outcome, so the wait can outlive this SceneLoad.
    return {Wait::Kind::SceneLoad, 0, [outcome = outcome] { return outcome->done; }};
}

namespace Scenes {
namespace {

struct Request {
    std::string name;
    LoadMode mode;
    SceneLoad load;
};

std::vector<Request> requests;
Ref<Scene> active;

std::vector<std::unique_ptr<Scene>>& LoadedScenes() {
    static auto& scenes = *new std::vector<std::unique_ptr<Scene>>;
    return scenes;
}

constexpr std::string_view YAML[] = {"yaml"};

/// The scene's name, or empty for a file that is not a scene: "scenes/Menu" and "games/ladder/scenes/Menu" hold
/// the scene "Menu".
std::string_view SceneNameOf(const ResourceFile& file) {
    const std::string_view path = file.path;
    if (Text::StartsWithIgnoreCase(path, "scenes/")) return path.substr(7);
    // In "games/ladder/scenes/Menu" the last slash is at 19, so the name starts at 20. Without a
    // slash, rfind gives npos and adding 1 wraps to 0, which leaves no folder to match.
    const size_t name = path.rfind('/') + 1;
    return Text::EndsWithIgnoreCase(path.substr(0, name), "/scenes/") ? path.substr(name) : std::string_view();
}

const ResourceFile* FileOf(std::string_view name) {
    // An empty name would equal the empty result that SceneNameOf gives for files that are not
    // scenes.
    if (name.empty()) return nullptr;
    if (const ResourceFile* file = Resources::Find("scenes/" + std::string(name), "yaml")) return file;
    for (const ResourceFile* file : Resources::List("", YAML))
        if (Text::EqualsIgnoreCase(SceneNameOf(*file), name)) return file;
    return nullptr;
}

void UnloadAll() {
    // Unload removes the front scene, and reading the list afresh each time also catches scenes
    // that hooks add meanwhile.
    while (!LoadedScenes().empty())
        Unload(LoadedScenes().front().get());
}

void CarryOut(const Request& request) {
    const ResourceFile* file = FileOf(request.name);
    if (!file) throw ArgumentException("There is no scene '" + request.name + "'");
    // Built before anything is unloaded, so a file that throws leaves the loaded scenes untouched.
    const std::vector<SceneObject*> roots = BuildObjects(file->ReadData().AsList());

    const bool alone = request.mode == LoadMode::Alone;
    if (alone) {
        UnloadAll();
        Time::timeSinceSceneLoad = 0;
    }
    const Ref<Scene> scene = LoadedScenes().emplace_back(std::make_unique<Scene>(file->Name())).get();
    if (alone) active = scene;
    request.load.outcome->scene = scene;

    // All roots are in the scene before they are wired and their activity is refreshed, and
    // listeners hear of it last.
    for (SceneObject* root : roots)
        Lifecycle::Place(*root, nullptr, scene.Get(), Keep::LocalPose);
    Lifecycle::Wire(roots);
    Lifecycle::RefreshActivity(roots);
    sceneLoaded.Raise(scene, request.mode);
}

}

bool Exists(std::string_view name) {
    return FileOf(name) != nullptr;
}

std::vector<std::string> AllNames() {
    std::map<std::string, std::string> byKey;
    // Lower-case keys sort the names regardless of case and merge duplicates; the spelling listed
    // first is kept.
    for (const ResourceFile* file : Resources::List("", YAML))
        if (const std::string_view name = SceneNameOf(*file); !name.empty())
            byKey.try_emplace(Text::ToLower(name), name);
    std::vector<std::string> names;
    for (auto& [key, name] : byKey)
        names.push_back(std::move(name));
    return names;
}

SceneLoad Load(std::string_view name, LoadMode mode) {
    return requests.emplace_back(std::string(name), mode).load;
}

void FinishLoads() {
    // The queue is emptied first, so a load requested while these are carried out waits for the
    // next call.
    for (const Request& request : std::exchange(requests, {})) {
        Guarded(nullptr, "loading the scene " + request.name, [&] { CarryOut(request); });
        // Set whether or not the load succeeded, so that a routine waiting for it does not hang.
        request.load.outcome->done = true;
        Scheduler::Resume(Scheduler::Moment::SceneLoaded);
    }
}

void Unload(Ref<Scene> scene) {
    if (!scene) return;
    // Copied because the scene is gone by the time the event is raised.
    const std::string name = scene->name;
    Lifecycle::DestroyContents(*scene);
    std::erase_if(LoadedScenes(), [&](const auto& loaded) { return scene == loaded.get(); });
    sceneUnloaded.Raise(name);
}

void DestroyAll() {
    requests.clear();
    UnloadAll();
    Lifecycle::DestroyContents(Persistent());
    UnloadAll(); // the last hooks may have made objects
    Lifecycle::DestroyContents(Lifecycle::Offstage());
}

std::vector<Ref<Scene>> Loaded() {
    std::vector<Ref<Scene>> list;
    for (const auto& scene : LoadedScenes())
        list.emplace_back(scene.get());
    return list;
}

Ref<Scene> Find(std::string_view name) {
    for (const auto& scene : LoadedScenes())
        if (Text::EqualsIgnoreCase(scene->name, name)) return scene.get();
    return nullptr;
}

Ref<Scene> Active() {
    // The result is never empty: with no scene loaded an unnamed one is made, and when the active
    // scene is gone the first loaded one takes over.
    if (LoadedScenes().empty()) LoadedScenes().push_back(std::make_unique<Scene>(""));
    if (!active) active = LoadedScenes().front().get();
    return active;
}

void SetActive(Ref<Scene> scene) {
    active = scene;
}

Scene& Persistent() {
    static Scene& persistent = *new Scene("Persistent");
    return persistent;
}

void KeepAcrossScenes(Ref<SceneObject> object) {
    object->MoveToScene(Persistent());
}

}

}
