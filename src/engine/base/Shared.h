#pragma once

#include "engine/base/Exceptions.h"

#include <memory>

namespace WendraGame {

/// A shared_ptr for what may rightly be absent, such as the current player: following an empty one throws.
template <class T>
class Shared : public std::shared_ptr<T> {
public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    Shared(std::shared_ptr<T> pointer) : std::shared_ptr<T>(std::move(pointer)) {}

    T* operator->() const {
        if (!*this) throw NullReferenceException("An empty shared reference was followed.");
        return this->get();
    }
    T& operator*() const { return *operator->(); }
};

}
