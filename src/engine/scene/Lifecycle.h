#pragma once

#include "engine/scene/Scenes.h"

namespace WendraGame {

/// The engine's side of the object model: makes, activates and destroys objects, and calls their hooks.
///
/// Loading and cloning go in stages, so that no hook meets a half-built tree: objects are made offstage, where
/// nothing is active; they are filled in; they are placed; and then they are woken.
class Lifecycle {
public:
    /// Holds the templates and whatever is still being built.
    static Scene& Offstage();

    /// None of these four calls a hook. With no parent a new object is a root offstage.
    static SceneObject& NewObject(std::string name, SceneObject* parent);
    static Component& Attach(SceneObject& object, std::unique_ptr<Component> component);
    static void AttachRequirements(SceneObject& object);
    static void Place(SceneObject& object, SceneObject* parent, Scene* scene, Keep keep);

    /// Calls OnWired throughout newly built trees.
    static void Wire(const std::vector<SceneObject*>& roots);
    /// The same for a component that joins a finished object, which is then also created and enabled if it is due.
    static void Introduce(Component& component);
    /// Brings the trees' activity in line with their switches and their ancestors, and calls the hooks that follow.
    static void RefreshActivity(const std::vector<SceneObject*>& roots);
    static void RefreshEnabled(Component& component);
    static void NotifyParentChanged(SceneObject& root);
    static void NotifyChildrenChanged(SceneObject* parent);

    static void DestroyObjects(const std::vector<SceneObject*>& roots);
    static void DestroyComponent(Component& component);
    static void DestroyContents(Scene& scene);

    /// The steps of a frame.
    static void Start();
    static void FixedUpdate();
    static void Update();
    static void LateUpdate();
    static void EndFrame();

    static void Suspend(bool suspended);
    static void Focus(bool focused);
    static void Quit();

private:
    static std::vector<Component*> ComponentsUnder(const std::vector<SceneObject*>& roots);
    static void MarkActivity(SceneObject& object, bool parentActive, std::vector<Component*>& changed);
    static void MarkDying(SceneObject& object, std::vector<Component*>& doomed);
    static void CallLastHooks(const std::vector<Component*>& doomed);
    static void EndLifetimes(SceneObject& object);
    /// Lists the component for each per-frame hook its class has, and takes it off the lists again.
    static void Enlist(Component& component);
    static void Unlist(Component& component);
    static void CallOnUpdating(Component::FrameHook hook, void (Component::*call)(), std::string_view name);
    static void CallOnActive(std::string_view name, const std::function<void(Component&)>& hook);
};

namespace Scenes {

/// Carries out the loads asked for in earlier frames.
void FinishLoads();
/// Destroys every scene, the objects kept across scenes and the templates.
void DestroyAll();
/// The scene of the objects that are kept across scenes.
Scene& Persistent();

}

}
