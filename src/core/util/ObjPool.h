/*
 * Hands out reusable objects and takes them back, so that repeated use needs fewer allocations.
 * ObjPool keeps idle objects on a stack and makes a new one only when it is empty; ListPool puts
 * one such pool behind each element type. After Release the caller must stop using the object,
 * because a later Get hands the same one to somebody else.
 */
#pragma once

#include "engine/base/Log.h"

#include <functional>
#include <memory>
#include <vector>

namespace WendraGame {

/// Keeps objects that are no longer needed for the next taker; the last one released is the first handed out.
template <class T>
class ObjPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : actionOnGet(std::move(actionOnGet)), actionOnRelease(std::move(actionOnRelease)) {}

    int countAll() const { return created; }
    int countInactive() const { return static_cast<int>(inactive.size()); }
    int countActive() const { return countAll() - countInactive(); }

    std::shared_ptr<T> Get() {
        if (inactive.empty()) {
            // The new object goes through the stack too, so both cases share the steps below.
            inactive.push_back(std::make_shared<T>());
            ++created;
        }
        std::shared_ptr<T> element = std::move(inactive.back());
        inactive.pop_back();
        if (actionOnGet) actionOnGet(*element);
        return element;
    }

    void Release(std::shared_ptr<T> element) {
        // Comparing with the top of the stack catches the same object released twice in a row,
        // without a search.
        if (!inactive.empty() && inactive.back() == element) {
            Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        // The action gets a reference, so with an action set the element must not be null.
        if (actionOnRelease) actionOnRelease(*element);
        inactive.push_back(std::move(element));
    }

    void ClearPool() {
        inactive.clear();
        created = 0;
    }

private:
    std::vector<std::shared_ptr<T>> inactive;
    Action actionOnGet;
    Action actionOnRelease;
    int created = 0;
};

/// One shared pool of lists for each element type. Main thread only.
template <class T>
struct ListPool {
    using List = std::vector<T>;

    static ObjPool<List>& GetObjPool() {
        // Clearing on release means the pool keeps no elements alive, while each vector holds on
        // to its capacity for the next taker.
        static ObjPool<List> pool({}, [](List& list) { list.clear(); });
        return pool;
    }

    static std::shared_ptr<List> Get(const List& copy = {}) {
        std::shared_ptr<List> list = GetObjPool().Get();
        list->assign(copy.begin(), copy.end());
        return list;
    }

    static void Release(std::shared_ptr<List> list) { GetObjPool().Release(std::move(list)); }
};

}
