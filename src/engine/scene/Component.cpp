#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/Lifecycle.h"

namespace WendraGame {
namespace {

using Cast = void* (*)(Component*);

void* SearchOwn(const SceneObject& object, Cast cast, std::vector<void*>* matches) {
    for (const auto& component : object.ComponentList()) {
        void* match = cast(component.get());
        if (match && !matches) return match;
        if (match) matches->push_back(match);
    }
    return nullptr;
}

void* SearchDown(const SceneObject& object, Inactive inactive, Cast cast, std::vector<void*>* matches) {
    if (void* match = SearchOwn(object, cast, matches)) return match;
    for (const auto& child : object.ChildList()) {
        if (inactive == Inactive::Skip && !child->ActiveSelf()) continue;
        if (void* match = SearchDown(*child, inactive, cast, matches)) return match;
    }
    return nullptr;
}

/// The routine is listed before its first slice, which may already deactivate the object and so stop it.
RoutineHandle Launch(std::vector<RoutineHandle>& list, RoutineHandle routine) {
    std::erase_if(list, [](const RoutineHandle& earlier) { return !earlier.IsRunning(); });
    list.push_back(routine);
    Scheduler::RunNewest();
    return routine;
}

void StopAll(std::vector<RoutineHandle>& list) {
    for (const RoutineHandle& routine : std::exchange(list, {}))
        routine.Stop();
}

Routine DelayedCall(double seconds, std::function<void()> call) {
    co_await Seconds(seconds);
    call();
}

Routine KeepingCaptures(std::function<Routine()> body) {
    co_await body();
}

}

void* ComponentSearch::Search(Scope scope, Inactive inactive, Cast cast, std::vector<void*>* matches) const {
    const SceneObject* object = &SearchOrigin();
    if (scope == Scope::Children) return SearchDown(*object, inactive, cast, matches);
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
    if (dying) return {};
    return Launch(delayedCalls, Scheduler::Add(DelayedCall(seconds, std::move(call)), this));
}

void Component::CancelDelayedCalls() {
    StopAll(delayedCalls);
}

}
