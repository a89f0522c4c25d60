/*
 * Keeps delayed calls in two lists, weak and strong, and runs them from OnUpdate once its clock,
 * advanced by the frame's delta time, reaches their time. Due handles are collected before the
 * first call, and CallOnce looks each one up again, so a call removed by an earlier one is
 * skipped. Calls for the next frame bypass both lists and run as routines, out of reach of Clear.
 */
#include "ingame/EventScheduler.h"

#include "engine/routine/Time.h"
#include "engine/scene/Guarded.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace WendraGame {

Ref<EventScheduler> EventScheduler::Instance() {
    if (instance) return instance;
    Ref<SceneObject> owner = SceneObject::FindWithTag("GameController");
    if (!owner) owner = SceneObject::Create("EventScheduler");
    return instance = owner->GetOrAddComponent<EventScheduler>();
}

// The counter is shared by all schedulers and its first id is 1, so a default handle with id 0
// matches no entry.
ScheduledEvent EventScheduler::NewHandle(float delay) const {
    static int64_t lastID = 0;
    return {++lastID, timer + delay};
}

ScheduledEvent EventScheduler::ScheduleEvent(ScheduledEventMethod eventMethod, float delay) {
    // The scheduler is the owner of its strong calls, which lets CallOnce test both lists alike.
    scheduledEvents.push_back({NewHandle(delay), this, std::move(eventMethod)});
    return scheduledEvents.back().handle;
}

void EventScheduler::ScheduleWeakEvent(Ref<Object> owner, ScheduledEventMethod eventMethod, float delay) {
    scheduledWeakEvents.push_back({NewHandle(delay), owner, std::move(eventMethod)});
}

void EventScheduler::ScheduleNextFrame(DefaultDelegate action) {
    StartRoutine([action = std::move(action)]() -> Routine {
        co_await NextFrame();
        action();
    });
}

void EventScheduler::RemoveScheduledEvent(ScheduledEvent handle) {
    std::erase_if(scheduledEvents, [&](const Entry& entry) { return entry.handle == handle; });
}

void EventScheduler::Clear() {
    scheduledWeakEvents.clear();
    scheduledEvents.clear();
}

void EventScheduler::OnUpdate() {
    timer += Time::deltaTime;
    std::erase_if(scheduledWeakEvents, [](const Entry& entry) { return !entry.owner; });

    // Listed first, because a call may schedule or remove others.
    const std::vector<ScheduledEvent> weak = DueIn(scheduledWeakEvents);
    std::vector<ScheduledEvent> strong = DueIn(scheduledEvents);
    std::ranges::reverse(strong);
    for (const ScheduledEvent& handle : weak)
        CallOnce(scheduledWeakEvents, handle);
    for (const ScheduledEvent& handle : strong)
        CallOnce(scheduledEvents, handle);
}

std::vector<ScheduledEvent> EventScheduler::DueIn(const std::vector<Entry>& entries) const {
    std::vector<ScheduledEvent> due;
    for (const Entry& entry : entries)
        if (entry.handle.TimeToCall <= timer) due.push_back(entry.handle);
    return due;
}

void EventScheduler::CallOnce(std::vector<Entry>& entries, ScheduledEvent handle) {
    const auto found = std::ranges::find(entries, handle, &Entry::handle);
    if (found == entries.end()) return;
    // Moved out and erased before the call, because the call may add to or clear this vector and
    // so invalidate the iterator.
    const Entry entry = std::move(*found);
    entries.erase(found);
    // Tested again, since an earlier call in this frame may have destroyed the owner.
    if (entry.owner) Guarded(this, "a scheduled call", entry.eventMethod);
}

}
