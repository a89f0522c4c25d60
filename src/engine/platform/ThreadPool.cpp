/*
 * Runs queued jobs, oldest first, on threads started on demand. Adding a job queues it and raises
 * the counts; a worker takes it, runs it under the game lock with the pool's mutex free, then
 * lowers the counts and wakes the waiters. The public waiting functions let go of the game lock
 * first, because the workers need it to finish.
 */
#include "engine/platform/ThreadPool.h"

#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace WendraGame::ThreadPool {

namespace {

constexpr size_t MOST_THREADS = 64;

class Pool {
public:
    /// Never destroyed: a process that exits without Shutdown must not wait for a job that cannot get the lock.
    static Pool& Instance() {
        static Pool& pool = *new Pool;
        return pool;
    }

    void Add(std::function<void()> job, bool withinTheFrame) {
        const std::lock_guard lock(mutex);
        jobs.push_back({std::move(job), withinTheFrame});
        unfinishedWithinTheFrame += withinTheFrame;
        // Counts running jobs as well as queued ones: with two threads both busy, a third job
        // makes 3 > 2 and starts a thread, while with one of them idle the count is 2 and none
        // starts. At the limit, jobs wait in the queue.
        if (++unfinished > threads.size() && threads.size() < MOST_THREADS)
            threads.emplace_back([this](std::stop_token stop) { Work(stop); });
        jobAdded.notify_one();
    }

    bool IsIdle() {
        const std::lock_guard lock(mutex);
        return unfinished == 0;
    }

    void WaitUntilIdle() {
        std::unique_lock lock(mutex);
        jobFinished.wait(lock, [this] { return unfinished == 0; });
    }

    void WaitForFrameJobs() {
        std::unique_lock lock(mutex);
        jobFinished.wait(lock, [this] { return unfinishedWithinTheFrame == 0; });
    }

    void EndThreads() {
        // Declared before the lock so that it is destroyed after it: the threads are stopped and
        // joined with the mutex free, which they need in order to leave their wait.
        std::vector<std::jthread> ending;
        std::unique_lock lock(mutex);
        jobFinished.wait(lock, [this] { return unfinished == 0; });
        ending.swap(threads);
    }

private:
    void Work(std::stop_token stop) {
        std::unique_lock lock(mutex);
        // After a stop request this still returns true while jobs are queued, so a worker ends
        // only on an empty queue.
        while (jobAdded.wait(lock, stop, [this] { return !jobs.empty(); })) {
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            RunJob(job.run);
            lock.lock();
            // Lowered only after RunJob has returned, so an idle pool has also destroyed what its
            // jobs captured.
            --unfinished;
            unfinishedWithinTheFrame -= job.withinTheFrame;
            jobFinished.notify_all();
        }
    }

    static void RunJob(std::function<void()>& job) {
        const GameLock::Hold hold;
        try {
            job();
        } catch (const std::exception& exception) {
            Log::Exception(exception, "a background job");
        }
        job = nullptr; // what it captured is game state too
    }

    struct Job {
        std::function<void()> run;
        bool withinTheFrame;
    };

    std::mutex mutex;
    // The plain condition variable has no wait that takes a stop token.
    std::condition_variable_any jobAdded;
    std::condition_variable jobFinished;
    std::deque<Job> jobs;
    std::vector<std::jthread> threads;
    /// Queued or running.
    size_t unfinished = 0;
    /// Those of them that a driven frame waits for.
    size_t unfinishedWithinTheFrame = 0;
};

}

void Run(std::function<void()> job) {
    Pool::Instance().Add(std::move(job), false);
}

void RunWithinTheFrame(std::function<void()> job) {
    Pool::Instance().Add(std::move(job), true);
}
bool IsIdle() {
    return Pool::Instance().IsIdle();
}

void WaitUntilIdle() {
    // Spans the whole call, so the game lock is taken back only once the pool's mutex is free.
    // Holding that mutex while waiting for the game lock could deadlock with a job that adds
    // another.
    const GameLock::Release release;
    Pool::Instance().WaitUntilIdle();
}

void WaitForFrameJobs() {
    const GameLock::Release release;
    Pool::Instance().WaitForFrameJobs();
}

void Shutdown() {
    const GameLock::Release release;
    Pool::Instance().EndThreads();
}

}
