#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

/// The objects loaded from one scene file, and those created while it was the active scene.
class Scene final : public Object {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}

    const std::string name;

    std::vector<Ref<SceneObject>> Roots() const;

private:
    friend class Lifecycle;
    friend class SceneObject;

    std::vector<std::unique_ptr<SceneObject>> roots;
};

enum class LoadMode { Alone, Additive };

/// A load that has been asked for. A routine that awaits it resumes after the new objects' OnCreate and before
/// their OnStart.
class SceneLoad {
public:
    bool IsDone() const { return outcome->done; }
    /// Empty until it is done, and when the load failed.
    Ref<Scene> Result() const { return outcome->scene; }
    Wait AsWait() const;

    struct Outcome {
        bool done = false;
        Ref<Scene> scene;
    };
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

/// The loaded scenes. A scene named X is the resource "scenes/X", or else a file X in a folder "scenes" further
/// down, such as "games/ladder/scenes/X", so that a game keeps its scene with its other files.
namespace Scenes {

/// Raised after the OnCreate of the scene's objects.
inline Event<Ref<Scene>, LoadMode> sceneLoaded;
inline Event<std::string> sceneUnloaded;

bool Exists(std::string_view name);
/// Every scene that can be loaded, sorted.
std::vector<std::string> AllNames();

/// The load happens at the start of the next frame. A missing or faulty file is logged as an error and leaves
/// the loaded scenes as they are.
SceneLoad Load(std::string_view name, LoadMode mode = LoadMode::Alone);
/// Destroys the scene's objects at once.
void Unload(Ref<Scene> scene);

/// In the order they were loaded. Objects made before the first load go to a scene with no name.
std::vector<Ref<Scene>> Loaded();
/// Ignores letter case.
Ref<Scene> Find(std::string_view name);

/// The scene that receives new root objects.
Ref<Scene> Active();
void SetActive(Ref<Scene> scene);

/// Makes the object a root that no scene change destroys.
void KeepAcrossScenes(Ref<SceneObject> object);

}

}
