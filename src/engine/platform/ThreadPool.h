#pragma once

#include <functional>

/// Worker threads for background jobs. The pool grows as needed, so a job may wait for another.
namespace WendraGame::ThreadPool {

/// Runs the job on a worker that holds the game lock; the job puts a GameLock::Release around whatever is slow.
/// An exception ends only the job, and is logged.
void Run(std::function<void()> job);

/// Whether no job is queued or running.
bool IsIdle();

/// Lets go of the game lock until the pool is idle. Not for use inside a job.
void WaitUntilIdle();

/// Finishes the jobs and ends the threads. A later Run starts new ones.
void Shutdown();

}
