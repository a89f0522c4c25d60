#pragma once

#include "engine/base/Exceptions.h"

#include <deque>

namespace WendraGame {

/// A queue of fixed capacity that drops its oldest entry when it is full. It is walked from the oldest entry.
template <class T>
class CircularBuffer {
public:
    explicit CircularBuffer(int size) : size(size) {
        if (size < 1) throw OutOfRangeException("A circular buffer needs room for at least one entry");
    }

    int Size() const { return size; }
    int Count() const { return static_cast<int>(values.size()); }

    /// Entry 0 is the oldest; an index outside the entries gives T's default.
    T Item(int index) const { return index >= 0 && index < Count() ? values[index] : T{}; }

    void Enqueue(T value) {
        if (Count() == size) values.pop_front();
        values.push_back(std::move(value));
    }

    T Dequeue() {
        T oldest = Peek();
        values.pop_front();
        return oldest;
    }

    const T& Peek() const {
        if (values.empty()) throw InvalidOperationException("Empty queue");
        return values.front();
    }

    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }

private:
    int size;
    std::deque<T> values;
};

}
