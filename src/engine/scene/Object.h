#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <typeinfo>

namespace WendraGame {

/// Tells whether one Object still exists, without keeping it alive.
class Lifetime {
public:
    explicit operator bool() const { return cell && cell->load(std::memory_order_relaxed) == generation; }

private:
    friend class Object;

    // Cells are recycled but never freed; each new tenant gets the next generation.
    std::atomic<uint32_t>* cell = nullptr;
    uint32_t generation = 0;
};

/// Anything that a Ref can point at or an Event can call: scene objects, components, and any manager or record
/// that derives from it. A copy is a new object with a lifetime of its own.
class Object {
public:
    Object();
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    Lifetime GetLifetime() const { return lifetime; }

protected:
    /// Makes every Ref to this object test false, ahead of its memory being freed.
    void EndLifetime();

private:
    Lifetime lifetime;
};

[[noreturn]] void ThrowNullReference(const std::type_info& pointerType, bool destroyed);

/// A pointer that does not own: it tests false once its target is destroyed, and throws when followed then.
/// T is an Object or an interface that one implements, and may be incomplete wherever a Ref is only stored or copied.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : pointer(target) {
        if (!target) return;
        if constexpr (std::derived_from<U, Object>)
            lifetime = target->GetLifetime();
        else
            lifetime = dynamic_cast<const Object&>(*target).GetLifetime();
    }

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : pointer(other.Get()), lifetime(other.lifetime) {}

    explicit operator bool() const { return static_cast<bool>(lifetime); }

    /// True when it was never given a target, as opposed to having lost it.
    bool IsUnset() const { return pointer == nullptr; }

    /// The target, or null when there is none any more.
    T* Get() const { return lifetime ? pointer : nullptr; }

    T* operator->() const {
        if (!lifetime) ThrowNullReference(typeid(T*), pointer != nullptr);
        return pointer;
    }

    T& operator*() const { return *operator->(); }

    /// The target as a derived class or an interface; empty when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }

    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    T* pointer = nullptr;
    Lifetime lifetime;
};

template <class T>
Ref(T*) -> Ref<T>;

/// A callback that does nothing once `receiver` is gone. `call` is one of its member functions, or a lambda.
template <std::derived_from<Object> T, class Call>
auto Bind(T* receiver, Call call) {
    return [target = Ref<T>(receiver), call]<class... Args>(Args&&... args) mutable
        requires std::invocable<Call&, Args...> || std::invocable<Call&, T*, Args...>
    {
        if (!target) return;
        if constexpr (std::is_member_function_pointer_v<Call>)
            (target.Get()->*call)(std::forward<Args>(args)...);
        else
            call(std::forward<Args>(args)...);
    };
}

using DefaultDelegate = std::function<void()>;
using BoolDelegate = std::function<void(bool)>;
using IntDelegate = std::function<void(int)>;

}
