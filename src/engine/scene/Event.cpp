/*
 * Keeps an event's listeners and calls them, independent of its argument types. A run-time
 * listener carries its receiver's lifetime, which tells when it has expired, and an identity by
 * which Erase finds it again. Dispatch calls the operations bound by name first, then the run-time
 * listeners, which get the arguments through an untyped pointer.
 */
#include "engine/scene/Event.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Guarded.h"

#include <algorithm>

namespace WendraGame {

EventBase& EventBase::operator=(const EventBase& other) {
    // The run-time listeners already on this event stay.
    boundCalls = other.boundCalls;
    return *this;
}

void EventBase::RemoveAll(const Object* receiver) {
    std::erase_if(listeners, [&](const Listener& listener) { return listener.receiver == receiver; });
}

bool EventBase::HasListeners() const {
    return !boundCalls.empty() || !std::ranges::all_of(listeners, &Listener::IsGone);
}

void EventBase::Append(const Object* receiver, Identity identity, std::function<void(const void*)> call) {
    std::erase_if(listeners, std::mem_fn(&Listener::IsGone));
    listeners.push_back({receiver, receiver ? receiver->GetLifetime() : Lifetime(), identity, std::move(call)});
}

void EventBase::Erase(const Object* receiver, Identity identity) {
    const auto latest = std::find_if(listeners.rbegin(), listeners.rend(), [&](const Listener& listener) {
        return listener.receiver == receiver && listener.identity == identity;
    });
    // A reverse iterator's base() lies one past its element, hence the step with next before
    // converting.
    if (latest != listeners.rend()) listeners.erase(std::next(latest).base());
}

void EventBase::Dispatch(const void* arguments, const Argument& passed) const {
    // A listener may change the lists, or free this event.
    const std::vector<BoundCall> fromFile = boundCalls;
    const std::vector<Listener> added = listeners;

    for (const BoundCall& bound : fromFile) {
        if (!bound.target) continue;
        const Argument& argument = std::holds_alternative<std::monostate>(bound.constant) ? passed : bound.constant;
        Guarded(bound.target.Get(), bound.operation,
                [&] { ClassInfo::Of(*bound.target)->FindOperation(bound.operation)->call(*bound.target, argument); });
    }
    for (const Listener& listener : added) {
        // Tested just before each call, since an earlier listener may have destroyed this
        // receiver.
        if (listener.IsGone()) continue;
        try {
            listener.call(arguments);
        } catch (const std::exception& exception) {
            // The listener may have destroyed its own receiver before throwing; null then keeps
            // the log from reading a dead object.
            LogEscaped(exception, listener.IsGone() ? nullptr : listener.receiver, "a listener");
        }
    }
}

}
