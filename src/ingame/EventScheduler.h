#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

using ScheduledEventMethod = DefaultDelegate;

/// Names one scheduled call. An empty or spent one is harmless.
struct ScheduledEvent {
    int64_t id = 0;
    /// On the scheduler's own clock.
    float TimeToCall = 0;

    bool operator==(const ScheduledEvent&) const = default;
};

/// Makes calls after a delay in game time. Each scene has its own, and its calls end with the scene.
///
/// Of the calls that fall due in one frame the weak ones run first, oldest first, and then the others, newest first.
/// A call never runs inside the call that schedules it.
class EventScheduler final : public Component {
public:
    /// Created on first use, on the scene's module object if there is one.
    static Ref<EventScheduler> Instance();
    static bool HasInstance() { return static_cast<bool>(instance); }

    /// Wrap the call in Bind if its receiver may be destroyed before the scene is.
    ScheduledEvent ScheduleEvent(ScheduledEventMethod eventMethod, float delay);
    /// The call is dropped if `owner` is gone by then.
    void ScheduleWeakEvent(Ref<Object> owner, ScheduledEventMethod eventMethod, float delay);
    /// Runs even while the game is paused.
    void ScheduleNextFrame(DefaultDelegate action);
    void RemoveScheduledEvent(ScheduledEvent handle);
    void Clear();

private:
    struct Entry {
        ScheduledEvent handle;
        Ref<Object> owner;
        ScheduledEventMethod eventMethod;
    };

    void OnUpdate() override;
    ScheduledEvent NewHandle(float delay) const;
    std::vector<ScheduledEvent> DueIn(const std::vector<Entry>& entries) const;
    void CallOnce(std::vector<Entry>& entries, ScheduledEvent handle);

    static inline Ref<EventScheduler> instance;

    std::vector<Entry> scheduledWeakEvents;
    std::vector<Entry> scheduledEvents;
    float timer = 0;
};

}
