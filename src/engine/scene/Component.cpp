/*
 * Searches scene objects for components, and runs the routines and delayed calls that a component
 * owns. A search picks the objects to visit by scope and casts their components through a
 * per-thread memo; the first match ends the walk, unless a list is given to collect them all.
 * Routines and delayed calls sit in separate lists, so stopping one kind leaves the other running.
 * Both start through Launch, which runs game code before it returns.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/Lifecycle.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace WendraGame {
namespace {

using Cast = void* (*)(Component*);

/// Where a cast of a component lands, kept by the cast (one for each type searched for) and the component's class.
/// That is the same for every object of a class, while the language's run-time cast walks the class tree each time,
/// and a search casts every component it passes. Each thread keeps its own.
class CastMemo {
public:
    void* Apply(Cast cast, Component* component) {
        const std::type_info& type = typeid(*component);
        const auto mix = reinterpret_cast<std::uintptr_t>(&type) ^ (reinterpret_cast<std::uintptr_t>(cast) * 31);
        Entry& entry = entries[((mix >> 4) ^ (mix >> 13)) % SIZE];
        // Two pairs of cast and class can share a slot, so both keys are compared. The later pair
        // overwrites the earlier, which costs no more than another real cast.
        if (entry.type != &type || entry.cast != cast) {
            void* found = cast(component);
            // A base found 16 bytes into the object gives offset 16. A base at its very start
            // gives 0, as does a failed cast, so `castable` tells the two apart.
            entry = {cast, &type, found ? static_cast<char*>(found) - reinterpret_cast<char*>(component) : 0,
                     found != nullptr};
        }
        return entry.castable ? reinterpret_cast<char*>(component) + entry.offset : nullptr;
    }

private:
    struct Entry {
        Cast cast = nullptr;
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool castable = false;
    };
    static constexpr std::size_t SIZE = 512;
    Entry entries[SIZE];
};

void* CastOf(Cast cast, Component* component) {
    thread_local CastMemo memo;
    return memo.Apply(cast, component);
}

// While collecting, this returns null even after a match; that is what keeps the callers' walks
// going.
void* SearchOwn(const SceneObject& object, Cast cast, std::vector<void*>* matches) {
    for (const auto& component : object.ComponentList()) {
        void* match = CastOf(cast, component.get());
        if (match && !matches) return match;
        if (match) matches->push_back(match);
    }
    return nullptr;
}

void* SearchDown(const SceneObject& object, Inactive inactive, Cast cast, std::vector<void*>* matches) {
    if (void* match = SearchOwn(object, cast, matches)) return match;
    for (const auto& child : object.ChildList()) {
        // An inactive child is skipped with its whole subtree, active grandchildren included.
        if (inactive == Inactive::Skip && !child->ActiveSelf()) continue;
        if (void* match = SearchDown(*child, inactive, cast, matches)) return match;
    }
    return nullptr;
}

/// The routine is listed before its first slice, which may already deactivate the object and so stop it.
RoutineHandle Launch(std::vector<RoutineHandle>& list, RoutineHandle routine) {
    // Ended routines leave the list here, so it does not grow with each start.
    std::erase_if(list, [](const RoutineHandle& earlier) { return !earlier.IsRunning(); });
    list.push_back(routine);
    Scheduler::RunNewest();
    return routine;
}

void StopAll(std::vector<RoutineHandle>& list) {
    // The list is emptied before the first Stop, so the loop walks handles that no change to the
    // member can disturb.
    for (const RoutineHandle& routine : std::exchange(list, {}))
        routine.Stop();
}

Routine DelayedCall(double seconds, std::function<void()> call) {
    co_await Seconds(seconds);
    call();
}

// A lambda's coroutine reaches its captures through the lambda object. Holding `body` in this
// outer routine keeps that object alive until the inner one ends.
Routine KeepingCaptures(std::function<Routine()> body) {
    co_await body();
}

}

void* ComponentSearch::Search(Scope scope, Inactive inactive, Cast cast, std::vector<void*>* matches) const {
    const SceneObject* object = &SearchOrigin();
    if (scope == Scope::Children) return SearchDown(*object, inactive, cast, matches);
    // With Scope::Own the next object is null, so the loop ends after one pass.
    for (; object; object = scope == Scope::Parents ? object->Parent().Get() : nullptr)
        if (void* match = SearchOwn(*object, cast, matches)) return match;
    return nullptr;
}

Component::Component() = default;
Component::~Component() = default;

std::string Component::ClassName() const {
    return ShortTypeName(typeid(*this));
}

void Component::SetEnabled(bool value) {
    enabled = value;
    if (created) Lifecycle::RefreshEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (dying) return {};
    if (!owner->ActiveInHierarchy()) {
        Log::Warning("A routine of {} cannot start, because {} is inactive", ClassName(), owner->Path());
        return {};
    }
    return Launch(routines, Scheduler::Add(std::move(routine), this));
}

RoutineHandle Component::StartRoutine(std::function<Routine()> body) {
    return StartRoutine(KeepingCaptures(std::move(body)));
}

void Component::StopAllRoutines() {
    StopAll(routines);
}

RoutineHandle Component::CallAfter(double seconds, std::function<void()> call) {
    // Unlike StartRoutine, this does not ask whether the object is active.
    if (dying) return {};
    return Launch(delayedCalls, Scheduler::Add(DelayedCall(seconds, std::move(call)), this));
}

void Component::CancelDelayedCalls() {
    StopAll(delayedCalls);
}

}
