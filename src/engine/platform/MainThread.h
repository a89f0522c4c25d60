#pragma once

#include <functional>

/// The queue by which workers hand work to the thread that runs the frames.
namespace WendraGame::MainThread {

/// Queues the call for the start of the next frame, also when called on the main thread. Safe on any thread.
void Post(std::function<void()> call);

/// Runs, in order, the calls queued so far; those they post wait for the next time. An exception ends only its
/// own call, and is logged.
void RunQueued();

/// Whether the caller is the thread that the process started on.
bool IsCurrent();

}
