#pragma once

#include "engine/scene/Object.h"

#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace WendraGame {

class Component;

/// What a file, a clip or an event hands to an operation that it calls by name. Flags travel as 0 and 1.
using Argument = std::variant<std::monostate, double, std::string, Ref<Object>>;

/// A listener written in a scene file.
struct BoundCall {
    Ref<Component> target;
    std::string operation;
    /// Empty: the event's own first argument is passed on.
    Argument constant;
};

/// The part of Event that does not depend on the argument types.
class EventBase {
public:
    /// Listeners from the scene file. They run first, are cloned with their component and outlast Clear.
    std::vector<BoundCall> boundCalls;

    EventBase() = default;
    /// A copy has no run-time listeners: they subscribed to the original.
    EventBase(const EventBase& other) : boundCalls(other.boundCalls) {}
    EventBase& operator=(const EventBase& other);

    /// Removes every listener that `receiver` added, lambdas included.
    void RemoveAll(const Object* receiver);
    void Clear() { listeners.clear(); }
    bool HasListeners() const;

protected:
    /// The bytes of a function pointer or member-function pointer; zero for a lambda.
    using Identity = std::array<char, 2 * sizeof(void*)>;

    struct Listener {
        /// Null for a free function.
        const Object* receiver = nullptr;
        Lifetime lifetime;
        Identity identity{};
        std::function<void(const void* arguments)> call;

        bool IsGone() const { return receiver && !lifetime; }
    };

    template <class Call>
    static Identity IdentityOf(const Call& call) {
        Identity identity{};
        if constexpr (std::is_member_function_pointer_v<Call> || std::is_pointer_v<Call>)
            std::memcpy(identity.data(), &call, sizeof call);
        return identity;
    }

    void Append(const Object* receiver, Identity identity, std::function<void(const void*)> call);
    void Erase(const Object* receiver, Identity identity);
    void Dispatch(const void* arguments, const Argument& passed) const;

private:
    std::vector<Listener> listeners;
};

/// A list of listeners, called in the order they were added. Raising walks a copy of the list; a listener whose
/// receiver is gone is dropped, and one that throws is logged while the rest still run.
template <class... Args>
class Event : public EventBase {
public:
    /// `call` is a member function of `receiver`, or a lambda that lives as long as `receiver`. It takes the
    /// event's arguments or none.
    template <std::derived_from<Object> T, class Call>
    void Add(T* receiver, Call call) {
        Append(receiver, IdentityOf(call), [=](const void* arguments) mutable {
            if constexpr (std::is_member_function_pointer_v<Call>)
                Apply(call, arguments, receiver);
            else
                Apply(call, arguments);
        });
    }

    /// A static function, or a lambda that stays until Clear.
    template <class Call>
    void Add(Call call) {
        Append(nullptr, IdentityOf(call), [call](const void* arguments) mutable { Apply(call, arguments); });
    }

    /// Like Add, but an earlier copy of the same listener is removed first.
    template <std::derived_from<Object> T, class Method>
    void AddUnique(T* receiver, Method method) {
        Remove(receiver, method);
        Add(receiver, method);
    }

    /// Removes the latest copy of the listener, if there is one.
    template <class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(const Object* receiver, Method method) {
        Erase(receiver, IdentityOf(method));
    }

    template <class Function>
    void Remove(Function* function) {
        Erase(nullptr, IdentityOf(function));
    }

    void Raise(Args... args) const {
        const Arguments arguments(args...);
        Dispatch(&arguments, boundCalls.empty() ? Argument() : Passed(args...));
    }

private:
    using Arguments = std::tuple<Args&...>;

    template <class Call, class... Receiver>
    static void Apply(Call& call, const void* arguments, Receiver*... receiver) {
        if constexpr (std::invocable<Call&, Receiver*..., Args&...>)
            std::apply([&](Args&... args) { std::invoke(call, receiver..., args...); },
                       *static_cast<const Arguments*>(arguments));
        else
            std::invoke(call, receiver...);
    }

    static Argument Passed() { return {}; }

    template <class First, class... Rest>
    static Argument Passed(const First& first, const Rest&...) {
        if constexpr (std::is_arithmetic_v<First> || std::is_enum_v<First>)
            return static_cast<double>(first);
        else if constexpr (std::same_as<First, std::string>)
            return first;
        else if constexpr (requires { Ref<Object>(first.Get()); })
            return Ref<Object>(first.Get());
        else
            return {};
    }
};

}
