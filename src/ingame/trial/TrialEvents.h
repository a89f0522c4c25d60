// What a trial game announces to whoever follows it. Subscribe with AddUnique: a listener is then never called twice,
// and listeners run in the order of their latest subscription.
#pragma once

#include "engine/scene/Event.h"

namespace WendraGame {

class BaseTrialObject;

/// Where the current trial stands, in the order in which one trial raises them.
struct TrialEvents {
    /// The trial has been chosen; its items are not built yet.
    Event<> TrialStartingEvent;
    /// The items are shown.
    Event<> TrialActiveEvent;
    /// Whenever the items begin or stop taking answers while the trial is active.
    Event<bool> ItemsClickableEvent;
    /// The trial's time ran out; it ends next.
    Event<> TrialTimeOutEvent;
    /// The result is final; the end animation follows.
    Event<> TrialEndingEvent;
    /// The items are gone and the trial is counted.
    Event<> TrialFinishedEvent;
    /// The game forgets the trial here.
    Event<> PostTrialFinishedEvent;
};

/// Each answer raises these two in order, with whether it was correct.
struct ItemEvents {
    /// With the logging name of the answer: an item's, or the word or sentence that was formed.
    Event<std::string, bool> TrialSelectedEvent;
    Event<Ref<BaseTrialObject>, bool> ItemSelectedEvent;
};

}
