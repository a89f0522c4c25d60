#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class Component;
class SceneObject;
class Transform;
template <class T>
class Description;

enum class Inactive { Skip, Include };

/// The searches that scene objects and components share. T may be a base class or an interface.
class ComponentSearch {
public:
    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Scope::Own, Inactive::Include);
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Scope::Own, Inactive::Include);
    }

    /// Depth first, starting with this object, which is searched even when it is inactive.
    template <class T>
    Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(Scope::Children, inactive);
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(Scope::Children, inactive);
    }

    /// Starts with this object; inactive ancestors count.
    template <class T>
    Ref<T> GetComponentInParent() const {
        return First<T>(Scope::Parents, Inactive::Include);
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInParent() const {
        return All<T>(Scope::Parents, Inactive::Include);
    }

protected:
    enum class Scope { Own, Children, Parents };
    using Cast = void* (*)(Component*);

    ~ComponentSearch() = default;
    virtual const SceneObject& SearchOrigin() const = 0;

private:
    template <class T>
    static void* CastTo(Component* component) {
        return dynamic_cast<T*>(component);
    }

    template <class T>
    Ref<T> First(Scope scope, Inactive inactive) const {
        return static_cast<T*>(Search(scope, inactive, &CastTo<T>, nullptr));
    }

    template <class T>
    std::vector<Ref<T>> All(Scope scope, Inactive inactive) const {
        std::vector<void*> matches;
        Search(scope, inactive, &CastTo<T>, &matches);
        std::vector<Ref<T>> result;
        for (void* match : matches)
            result.emplace_back(static_cast<T*>(match));
        return result;
    }

    /// Returns the first match, or collects every match when `matches` is given.
    void* Search(Scope scope, Inactive inactive, Cast cast, std::vector<void*>* matches) const;
};

/// One behaviour or piece of data on a scene object. A class that scene files or clones use lists its fields in
/// `static void Describe(Description<T>&)` and is named in its source file by WENDRA_COMPONENT (Description.h).
///
/// An exception ends only the hook or routine that it escapes from; it is logged and the frame goes on.
class Component : public Object, public ComponentSearch {
public:
    /// Set before any hook runs, though not yet in the constructor.
    Ref<SceneObject> sceneObject;
    Ref<Transform> transform;

    static void Describe(Description<Component>& d) {}

    Component();
    Component(const Component&) = delete;
    ~Component() override;

    /// The name of the concrete class, without namespaces.
    std::string ClassName() const;

    /// A disabled component gets no per-frame hooks, but takes calls and keeps its routines.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return live; }

    /// Runs the routine up to its first wait. It ends early when this component is destroyed or its object is
    /// deactivated; on an inactive object it does not start.
    RoutineHandle StartRoutine(Routine routine);
    /// For a lambda, whose captures are kept as long as it runs.
    RoutineHandle StartRoutine(std::function<Routine()> body);
    void StopAllRoutines();

    /// Calls back after that much game time, even if the object is inactive by then, unless it is destroyed.
    RoutineHandle CallAfter(double seconds, std::function<void()> call);
    void CancelDelayedCalls();

    /// The per-frame hooks, in the order a frame calls them; a bit each in a set of them.
    enum FrameHook : std::uint8_t { FIXED_UPDATE, UPDATE, LATE_UPDATE, FRAME_HOOK_COUNT };
    static constexpr std::uint8_t ALL_FRAME_HOOKS = (1 << FRAME_HOOK_COUNT) - 1;

    /// The per-frame hooks that T or a class between it and Component declares anew. Named through T, a hook that no
    /// such class declares is Component's own; one that they declare private or protected cannot be named here at
    /// all, and counts as declared.
    template <std::derived_from<Component> T>
    static constexpr std::uint8_t FrameHooksOf() {
        using Inherited = void (Component::*)();
        const bool fixedUpdate = !requires {
            { &T::OnFixedUpdate } -> std::same_as<Inherited>;
        };
        const bool update = !requires {
            { &T::OnUpdate } -> std::same_as<Inherited>;
        };
        const bool lateUpdate = !requires {
            { &T::OnLateUpdate } -> std::same_as<Inherited>;
        };
        return (fixedUpdate << FIXED_UPDATE) | (update << UPDATE) | (lateUpdate << LATE_UPDATE);
    }

protected:
    /// When the fields have been read from a file or copied, or on being added: before OnCreate, parents first,
    /// and whether or not the object is active. Also runs in templates.
    virtual void OnWired() {}
    /// Once, inside the call that first makes the object active, even if this component is disabled.
    virtual void OnCreate() {}
    /// At once whenever the component becomes both enabled and active.
    virtual void OnEnable() {}
    /// Once, at the start of the frame after the component was first enabled; before its first OnUpdate.
    virtual void OnStart() {}
    /// Before each physics step.
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    /// After tweens, routines and animation have moved things.
    virtual void OnLateUpdate() {}
    /// At once whenever the component stops being enabled and active; also before OnDestroy.
    virtual void OnDisable() {}
    /// Only if OnCreate ran. The objects that go with this one can still be reached.
    virtual void OnDestroy() {}
    /// This object or an ancestor got another parent. Also while inactive.
    virtual void OnParentChanged() {}
    /// A child was added, removed or moved among its siblings. Also while inactive.
    virtual void OnChildrenChanged() {}
    /// The application was put away or brought back. This and the next two reach disabled components too.
    virtual void OnSuspend(bool suspended) {}
    virtual void OnFocus(bool focused) {}
    /// The run is ending; every object still exists.
    virtual void OnQuit() {}

private:
    friend class Lifecycle;
    template <std::derived_from<Component> T>
    friend std::unique_ptr<T> MakeComponent();

    const SceneObject& SearchOrigin() const final { return *owner; }

    SceneObject* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool dying = false;
    /// The per-frame hooks its class has; the frame calls no others. All three unless MakeComponent made it.
    std::uint8_t frameHooks = ALL_FRAME_HOOKS;
    /// Its place among the components that get each per-frame hook, or -1.
    std::array<int, FRAME_HOOK_COUNT> hookIndex{-1, -1, -1};
    std::vector<RoutineHandle> routines;
    std::vector<RoutineHandle> delayedCalls;
};

/// A new component of class T, whose frame calls only the per-frame hooks that T has.
template <std::derived_from<Component> T>
std::unique_ptr<T> MakeComponent() {
    auto component = std::make_unique<T>();
    component->frameHooks = Component::FrameHooksOf<T>();
    return component;
}

}
