/*
 * Moves object trees from built to active to destroyed and calls component hooks along the way.
 * RefreshActivity settles a tree's active flags, then RefreshEnabled creates, enables or disables
 * the components concerned and queues newcomers for Start. Start puts them on the per-frame lists
 * that FixedUpdate, Update and LateUpdate walk. Destroying calls the last hooks, ends the
 * lifetimes and parks the memory until EndFrame, so raw pointers held by a running loop stay valid
 * meanwhile. Hooks may call back into this code, so state flags are set before the hook that
 * follows from them.
 */
#include "engine/scene/Lifecycle.h"

#include "engine/base/Exceptions.h"
#include "engine/routine/Time.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Guarded.h"

#include <algorithm>
#include <array>

namespace WendraGame {
namespace {

// A destruction that Destroy has put off; `time` is on the scale of Time::time.
struct Doomed {
    Ref<Object> target;
    double time;
};

// Filled by RefreshEnabled and emptied by Start. A component switched off and on again before it
// starts is listed twice; its `started` flag makes Start skip the second entry.
std::vector<Ref<Component>> awaitingStart;
/// For each per-frame hook, the components whose class has it, in the order they started or were enabled again. A
/// slot is null from OnDisable to the frame's end.
std::array<std::vector<Component*>, Component::FRAME_HOOK_COUNT> hooked;
// Set by Unlist, so that EndFrame compacts the lists only after something has left them.
bool hookedHasGaps = false;
std::vector<Doomed> doomedLater;
/// Destroyed, but a hook or routine of theirs may still be on the stack.
std::vector<std::unique_ptr<Object>> remains;

// The item must be in `owners`, because the search result is dereferenced without a check.
// Ownership moves out before the erase, which then removes an empty pointer and destroys nothing.
template <class T>
std::unique_ptr<T> Extract(std::vector<std::unique_ptr<T>>& owners, const T& item) {
    const auto place = std::ranges::find(owners, &item, &std::unique_ptr<T>::get);
    std::unique_ptr<T> owner = std::move(*place);
    owners.erase(place);
    return owner;
}

// An object's own components come before those of its children; this is the order in which hooks
// run unless priorities change it.
void Collect(const SceneObject& object, std::vector<Component*>& components) {
    for (const auto& component : object.ComponentList())
        components.push_back(component.get());
    for (const auto& child : object.ChildList())
        Collect(*child, components);
}

int PriorityOf(const Component* component) {
    const ClassInfo* info = ClassInfo::Of(*component);
    return info ? info->priority : 0;
}

void SortByPriority(std::vector<Component*>& components) {
    // Lower priorities go first, so -5 runs before 0 and 0 before 10. The sort is stable to keep
    // tree order among equals, and is skipped when all priorities are 0.
    if (std::ranges::any_of(components, PriorityOf)) std::ranges::stable_sort(components, {}, PriorityOf);
}

}

Scene& Lifecycle::Offstage() {
    // Allocated and not deleted, so it outlasts static objects that are destroyed at exit.
    static Scene& offstage = *new Scene("Offstage");
    return offstage;
}

SceneObject& Lifecycle::NewObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> owner(new SceneObject);
    SceneObject& object = *owner;
    object.name = std::move(name);
    object.parent = parent;
    // Only a root records its scene; a child has null here and belongs where its root does. Both
    // fields must be set before Siblings() is asked for the owning list.
    object.scene = parent ? nullptr : &Offstage();
    object.Siblings().push_back(std::move(owner));

    auto transform = std::make_unique<Transform>();
    // Set before Attach, which copies it into the component. The transform's own `transform` thus
    // points to itself, which is how RefreshEnabled and DestroyComponent recognise it.
    object.transform = transform.get();
    Attach(object, std::move(transform));
    object.AttachTransform(Keep::LocalPose);
    return object;
}

Component& Lifecycle::Attach(SceneObject& object, std::unique_ptr<Component> component) {
    component->owner = &object;
    component->sceneObject = &object;
    component->transform = object.transform;
    return *object.components.emplace_back(std::move(component));
}

void Lifecycle::AttachRequirements(SceneObject& object) {
    // By index, since Attach grows the list during the loop. Added components are visited too: if
    // A needs B and B needs C, step 0 adds B and step 1 adds C.
    for (size_t i = 0; i < object.components.size(); ++i) {
        const ClassInfo* info = ClassInfo::Of(*object.components[i]);
        if (!info) continue;
        for (const auto makeIfMissing : info->requirements)
            if (auto needed = makeIfMissing(object)) Attach(object, std::move(needed));
    }
}

void Lifecycle::Place(SceneObject& object, SceneObject* parent, Scene* scene, Keep keep) {
    // Taken out while the old parent and scene still lead to the old list; the new list is looked
    // up after both have changed.
    std::unique_ptr<SceneObject> owner = Extract(object.Siblings(), object);
    object.parent = parent;
    object.scene = parent ? nullptr : scene;
    object.Siblings().push_back(std::move(owner));
    object.AttachTransform(keep);
}

std::vector<Component*> Lifecycle::ComponentsUnder(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> components;
    for (const SceneObject* root : roots)
        Collect(*root, components);
    return components;
}

void Lifecycle::Wire(const std::vector<SceneObject*>& roots) {
    for (Component* component : ComponentsUnder(roots))
        if (!component->dying) Guarded(component, "OnWired", [&] { component->OnWired(); });
}

void Lifecycle::Introduce(Component& component) {
    Guarded(&component, "OnWired", [&] { component.OnWired(); });
    RefreshEnabled(component);
}

// Collects the components of objects whose flag flips, without calling hooks.
void Lifecycle::MarkActivity(SceneObject& object, bool parentActive, std::vector<Component*>& changed) {
    const bool active = parentActive && object.activeSelf && !object.dying;
    // A child's activity depends on this flag and its own switch, so when the flag stays the same
    // the subtree needs no visit.
    if (active == object.activeInHierarchy) return;
    object.activeInHierarchy = active;
    for (const auto& component : object.components)
        changed.push_back(component.get());
    for (const auto& child : object.children)
        MarkActivity(*child, active, changed);
}

void Lifecycle::RefreshActivity(const std::vector<SceneObject*>& roots) {
    // Every flag is set before the first hook, so a hook finds the rest of the tree already active.
    std::vector<Component*> changed;
    // A root without a parent counts as active in any scene except Offstage, so moving a tree out
    // of there is what wakes it.
    for (SceneObject* root : roots)
        MarkActivity(*root, root->parent ? root->parent->activeInHierarchy : root->scene != &Offstage(), changed);
    for (Component* component : changed)
        if (!component->owner->activeInHierarchy) component->StopAllRoutines();
    // RefreshEnabled looks at the state afresh for each component, so if an earlier hook has
    // reversed the change, the later ones follow the present state.
    SortByPriority(changed);
    for (Component* component : changed)
        RefreshEnabled(*component);
}

void Lifecycle::RefreshEnabled(Component& component) {
    // A lambda because it is asked twice: OnCreate may deactivate or destroy its own object, and
    // then OnEnable must not follow.
    const auto isActive = [&] { return component.owner->activeInHierarchy && !component.dying; };
    // Creation waits for the object to be active but not for the component to be enabled, so a
    // disabled component gets OnCreate as well, once.
    if (!component.created && isActive()) {
        component.created = true;
        Guarded(&component, "OnCreate", [&] { component.OnCreate(); });
    }

    const bool live = component.enabled && isActive();
    if (live == component.live) return;
    // Set before the hooks, so a nested call from one of them finds nothing left to do unless the
    // state has changed again.
    component.live = live;
    if (!live) {
        Unlist(component);
        Guarded(&component, "OnDisable", [&] { component.OnDisable(); });
        return;
    }
    // A component that has started goes straight back on the frame lists; one that has not waits
    // for Start. Transforms are not queued, so they get neither OnStart nor frame hooks.
    if (component.started) {
        Enlist(component);
    } else if (&component != component.transform.Get()) {
        awaitingStart.emplace_back(&component);
    }
    Guarded(&component, "OnEnable", [&] { component.OnEnable(); });
}

void Lifecycle::NotifyParentChanged(SceneObject& root) {
    for (Component* component : ComponentsUnder({&root}))
        if (!component->dying) Guarded(component, "OnParentChanged", [&] { component->OnParentChanged(); });
}

void Lifecycle::NotifyChildrenChanged(SceneObject* parent) {
    // The conditions are tested again on each round, because a hook may add or remove components
    // or destroy the parent. A null parent, as a root has, means there is nobody to tell.
    for (size_t i = 0; parent && !parent->dying && i < parent->components.size(); ++i) {
        Component* component = parent->components[i].get();
        Guarded(component, "OnChildrenChanged", [&] { component->OnChildrenChanged(); });
    }
}

void Lifecycle::MarkDying(SceneObject& object, std::vector<Component*>& doomed) {
    object.dying = true;
    object.activeInHierarchy = false;
    // The exchange reports a component only the first time it is marked, so repeated passes by
    // DestroyObjects yield just the newcomers.
    for (const auto& component : object.components)
        if (!std::exchange(component->dying, true)) doomed.push_back(component.get());
    for (const auto& child : object.children)
        MarkDying(*child, doomed);
}

// Expects the components to be marked as dying already; RefreshEnabled then sees them as inactive
// and calls OnDisable on those that were live. The whole group is disabled before the first
// OnDestroy.
void Lifecycle::CallLastHooks(const std::vector<Component*>& doomed) {
    for (Component* component : doomed) {
        component->StopAllRoutines();
        RefreshEnabled(*component);
    }
    for (Component* component : doomed) {
        // A component that never became active had no OnCreate, so it gets no OnDestroy. Delayed
        // calls are cancelled afterwards to catch those that OnDestroy itself makes.
        if (component->created) Guarded(component, "OnDestroy", [&] { component->OnDestroy(); });
        component->CancelDelayedCalls();
    }
}

void Lifecycle::EndLifetimes(SceneObject& object) {
    for (const auto& child : object.children)
        EndLifetimes(*child);
    for (const auto& component : object.components)
        component->EndLifetime();
    object.EndLifetime();
}

void Lifecycle::DestroyObjects(const std::vector<SceneObject*>& roots) {
    // A hook may add to the dying trees, so go round until nothing new turns up.
    for (std::vector<Component*> doomed;; doomed.clear()) {
        for (SceneObject* root : roots)
            MarkDying(*root, doomed);
        if (doomed.empty()) break;
        CallLastHooks(doomed);
    }
    for (SceneObject* root : roots) {
        if (!root->GetLifetime()) continue; // a hook destroyed its ancestor or its scene
        EndLifetimes(*root);
        // Out of the parent's list before the parent is notified, so OnChildrenChanged no longer
        // finds it there. Reading root->parent afterwards works because `remains` keeps the object
        // in memory.
        remains.push_back(Extract(root->Siblings(), *root));
        NotifyChildrenChanged(root->parent);
    }
}

void Lifecycle::DestroyComponent(Component& component) {
    if (&component == component.transform.Get())
        throw InvalidOperationException("A transform is destroyed only with its object");
    // Also covers a component whose whole object is being destroyed: DestroyObjects has marked it
    // and will finish the work.
    if (std::exchange(component.dying, true)) return;
    CallLastHooks({&component});
    component.EndLifetime();
    remains.push_back(Extract(component.owner->components, component));
}

void Lifecycle::DestroyContents(Scene& scene) {
    // Repeats because last hooks may put new roots into the scene. The pointers are copied first,
    // as DestroyObjects takes entries out of scene.roots.
    while (!scene.roots.empty()) {
        std::vector<SceneObject*> roots;
        for (const auto& root : scene.roots)
            roots.push_back(root.get());
        DestroyObjects(roots);
    }
}

void Lifecycle::Start() {
    // By index: what an OnStart enables starts in this frame too.
    for (size_t i = 0; i < awaitingStart.size(); ++i) {
        Component* component = awaitingStart[i].Get();
        // Skips what was destroyed, switched off or already started. A component that was switched
        // off loses its place here and is queued again when it is next enabled.
        if (!component || !component->live || component->started) continue;
        component->started = true;
        // Listed before OnStart, so that a component which disables itself there is taken off
        // again by Unlist.
        Enlist(*component);
        Guarded(component, "OnStart", [&] { component->OnStart(); });
    }
    awaitingStart.clear();
}

void Lifecycle::Enlist(Component& component) {
    for (int hook = 0; hook < Component::FRAME_HOOK_COUNT; ++hook) {
        // Bit n stands for hook n: a value of 5 lists the component for hooks 0 and 2. The slot is
        // remembered so that Unlist need not search.
        if (!(component.frameHooks & (1 << hook))) continue;
        component.hookIndex[hook] = static_cast<int>(hooked[hook].size());
        hooked[hook].push_back(&component);
    }
}

void Lifecycle::Unlist(Component& component) {
    for (int hook = 0; hook < Component::FRAME_HOOK_COUNT; ++hook) {
        if (component.hookIndex[hook] < 0) continue;
        // The slot is emptied, not erased, so that a running CallOnUpdating and the indices of
        // other components stay right. An index of -1 means not listed, which makes a second
        // Unlist do nothing.
        hooked[hook][std::exchange(component.hookIndex[hook], -1)] = nullptr;
        hookedHasGaps = true;
    }
}

void Lifecycle::CallOnUpdating(Component::FrameHook hook, void (Component::*call)(), std::string_view name) {
    const std::vector<Component*>& components = hooked[hook];
    // By index, and only as far as the list went at the start: a hook may enable another component.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* component = components[i]) Guarded(component, name, [&] { (component->*call)(); });
}

void Lifecycle::FixedUpdate() {
    CallOnUpdating(Component::FIXED_UPDATE, &Component::OnFixedUpdate, "OnFixedUpdate");
}

void Lifecycle::Update() {
    CallOnUpdating(Component::UPDATE, &Component::OnUpdate, "OnUpdate");
}

void Lifecycle::LateUpdate() {
    CallOnUpdating(Component::LATE_UPDATE, &Component::OnLateUpdate, "OnLateUpdate");
}

void Lifecycle::EndFrame() {
    for (size_t i = 0; i < doomedLater.size(); ++i) {
        // A copy, because a hook that calls Destroy may make the vector reallocate. What it adds
        // without a delay is due at once and is handled in this same loop.
        const Doomed doomed = doomedLater[i];
        if (doomed.time <= Time::time) Guarded(nullptr, "Destroy", [&] { DestroyNow(doomed.target); });
    }
    std::erase_if(doomedLater, [](const Doomed& doomed) { return doomed.time <= Time::time || !doomed.target; });

    if (std::exchange(hookedHasGaps, false)) {
        for (int hook = 0; hook < Component::FRAME_HOOK_COUNT; ++hook) {
            std::vector<Component*>& components = hooked[hook];
            std::erase(components, nullptr);
            // The survivors have moved up: in [A, null, B], B goes from slot 2 to slot 1, and
            // Unlist relies on the new number.
            for (size_t i = 0; i < components.size(); ++i)
                components[i]->hookIndex[hook] = static_cast<int>(i);
        }
    }
    while (!remains.empty())
        std::exchange(remains, {}); // a destructor may destroy more
}

void Lifecycle::CallOnActive(std::string_view name, const std::function<void(Component&)>& hook) {
    // The list is gathered beforehand, so a component may be gone by its turn if an earlier hook
    // destroyed it.
    for (const Ref<Component>& component : FindComponents<Component>())
        if (component && component->created) Guarded(component.Get(), name, [&] { hook(*component); });
}

void Lifecycle::Suspend(bool suspended) {
    CallOnActive("OnSuspend", [&](Component& component) { component.OnSuspend(suspended); });
}

void Lifecycle::Focus(bool focused) {
    CallOnActive("OnFocus", [&](Component& component) { component.OnFocus(focused); });
}

void Lifecycle::Quit() {
    CallOnActive("OnQuit", [](Component& component) { component.OnQuit(); });
}

// Only queues the target, which stays usable until an EndFrame at or after the due time: asked at
// 10 with a delay of 2.5, it goes in the first one where Time::time has reached 12.5. An empty
// target is ignored.
void Destroy(Ref<Object> target, double delay) {
    if (target) doomedLater.push_back({target, Time::time + delay});
}

}
