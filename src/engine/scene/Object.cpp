#include "engine/scene/Object.h"

#include "engine/base/Exceptions.h"
#include "engine/scene/Guarded.h"

#include <deque>
#include <mutex>
#include <vector>

namespace WendraGame {
namespace {

// Workers make records while they do not hold the game lock, so the cells have a lock of their own.
struct Cells {
    std::mutex mutex;
    std::deque<std::atomic<uint32_t>> all;
    std::vector<std::atomic<uint32_t>*> vacant;
};

// Never destroyed: static objects end their lifetimes while the process exits.
Cells& TheCells() {
    static Cells& cells = *new Cells;
    return cells;
}

}

Object::Object() {
    Cells& cells = TheCells();
    const std::lock_guard lock(cells.mutex);
    if (cells.vacant.empty()) cells.vacant.push_back(&cells.all.emplace_back(0));
    lifetime.cell = cells.vacant.back();
    lifetime.generation = lifetime.cell->load();
    cells.vacant.pop_back();
}

Object::~Object() {
    EndLifetime();
}

void Object::EndLifetime() {
    if (!lifetime) return;
    Cells& cells = TheCells();
    const std::lock_guard lock(cells.mutex);
    ++*lifetime.cell;
    cells.vacant.push_back(lifetime.cell);
}

void ThrowNullReference(const std::type_info& pointerType, bool destroyed) {
    std::string type = ShortTypeName(pointerType);
    type.pop_back();
    throw NullReferenceException(destroyed ? "A " + type + " was used after it was destroyed"
                                           : "An empty reference to a " + type + " was followed");
}

}
