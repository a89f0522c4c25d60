#pragma once

#include <functional>

/// Worker threads for background jobs. The pool grows as needed, so a job may wait for another.
namespace WendraGame::ThreadPool {

/// Runs the job on a worker that holds the game lock; the job puts a GameLock::Release around whatever is slow.
/// An exception ends only the job, and is logged.
void Run(std::function<void()> job);

/// Runs the job like Run, but on driven clocks the frame that it was started in waits for it to end, however long it
/// takes, so that its result is taken on the same frame whether the machine is fast or loaded. Only for a job that
/// waits for nothing but itself: not for the main thread, a socket or a timer.
void RunWithinTheFrame(std::function<void()> job);

/// Whether no job is queued or running.
bool IsIdle();

/// Lets go of the game lock until the pool is idle. Not for use inside a job.
void WaitUntilIdle();

/// Lets go of the game lock until no job started by RunWithinTheFrame is queued or running. Not for use inside a job.
void WaitForFrameJobs();

/// Finishes the jobs and ends the threads. A later Run starts new ones.
void Shutdown();

}
