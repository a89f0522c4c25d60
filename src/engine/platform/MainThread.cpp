/*
 * Passes calls to the frame thread through one vector behind a mutex: posting appends, and running
 * swaps the whole vector out, then makes the calls with the mutex free, so a call may post again
 * without deadlock.
 */
#include "engine/platform/MainThread.h"

#include "engine/base/Log.h"

#include <mutex>
#include <thread>
#include <vector>

namespace WendraGame::MainThread {

namespace {

// Set during static initialisation, which runs on the starting thread when the program is linked
// in the ordinary way.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};

/// Never destroyed, since a worker may still post while the process exits.
Queue& TheQueue() {
    static Queue& queue = *new Queue;
    return queue;
}

std::vector<std::function<void()>> TakeQueued() {
    const std::lock_guard lock(TheQueue().mutex);
    return std::exchange(TheQueue().calls, {});
}

}

void Post(std::function<void()> call) {
    const std::lock_guard lock(TheQueue().mutex);
    TheQueue().calls.push_back(std::move(call));
}

void RunQueued() {
    for (const auto& call : TakeQueued()) {
        try {
            call();
        } catch (const std::exception& exception) {
            Log::Exception(exception, "a call posted to the main thread");
        }
    }
}

bool IsCurrent() {
    return std::this_thread::get_id() == MAIN_THREAD;
}

}
