#pragma once

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/scene/Scenes.h"

namespace WendraGame {

/// The first component of that class in the scene, depth first and inactive objects included.
template <class T>
Ref<T> GetComponentInScene(Ref<Scene> scene) {
    if (!scene) return {};
    for (const Ref<SceneObject>& root : scene->Roots()) {
        if (const Ref<T> found = root->GetComponentInChildren<T>(Inactive::Include)) return found;
    }
    return {};
}

/// The base of a component that exists once: found in the loaded scenes, or else made on first use and kept across
/// scenes.
template <class T>
class Singleton : public Component {
public:
    /// Empty once the game has ended.
    static Ref<T> Instance() {
        if (Game::Exited()) {
            Log::Warning("App quitting");
            return {};
        }
        if (!instance) instance = FindComponent<T>();
        if (!instance) {
            const Ref<SceneObject> object = SceneObject::Create("(singleton)", Game::PersistentObject());
            instance = object->AddComponent<T>();
            object->name += " " + instance->ClassName();
        }
        return instance;
    }

private:
    static inline Ref<T> instance;
};

}
