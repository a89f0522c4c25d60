#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace WendraGame {

TEST(Threads, WorkersGetTheLockBetweenFramesThatRunFlatOut) {
    constexpr int WORKERS = 8;
    // Times a worker got the lock, counted while it holds it: when its job starts, and again after it let go.
    int acquired = 0;
    // What a frame sees waiting has already taken its place in the queue, however long a worker took to ask.
    int waitingAtFrameStart = 0;
    int acquiredAtFrameStart = 0;
    {
        const GameLock::Hold first;
        for (int i = 0; i < WORKERS; ++i) {
            ThreadPool::Run([&] {
                ++acquired;
                {
                    const GameLock::Release askAgain;
                }
                ++acquired;
            });
        }
        // Held until every worker waits, so that the frames begin with all of them queued.
        while (GameLock::Waiting() < WORKERS)
            std::this_thread::yield();
        waitingAtFrameStart = GameLock::Waiting();
    }
    // For each frame, how many of the workers that waited when the frame before it began were waiting still.
    std::vector<int> passedOver;
    for (bool done = false; !done;) {
        const GameLock::Hold frame;
        passedOver.push_back(std::max(0, waitingAtFrameStart - (acquired - acquiredAtFrameStart)));
        waitingAtFrameStart = GameLock::Waiting();
        acquiredAtFrameStart = acquired;
        done = acquired == 2 * WORKERS;
    }
    ThreadPool::Shutdown();
    // A worker that waits when a frame begins gets the lock before the next frame begins.
    EXPECT_THAT(passedOver, testing::Each(0));
}

TEST(Threads, HoldAndReleaseNestInAnyOrder) {
    const GameLock::Release harmless;
    const GameLock::Hold outer;
    {
        const GameLock::Hold inner;
        const GameLock::Release release;
        EXPECT_FALSE(GameLock::IsHeld());
        const GameLock::Hold again;
        EXPECT_TRUE(GameLock::IsHeld());
    }
    EXPECT_TRUE(GameLock::IsHeld());
}

TEST(Threads, JobsMayWaitForEachOtherAndFailAlone) {
    int exceptions = 0;
    // Removed at the end: it counts into this frame, which a later test's entries must not reach.
    const int listener = Log::AddListener([&](const LogEntry&) { ++exceptions; });
    const GameLock::Hold hold;
    std::latch meeting(3);
    for (int i = 0; i < 3; ++i) {
        ThreadPool::Run([&] {
            const GameLock::Release release;
            meeting.arrive_and_wait();
            throw IOException("expected by the test");
        });
    }
    ThreadPool::Shutdown();
    Log::RemoveListener(listener);
    EXPECT_EQ(exceptions, 3);
}

TEST(Threads, ADrivenFrameWaitsForTheJobsWithinItHoweverSlowButNotForOthers) {
    Harness harness;
    std::atomic<bool> slowJobDone = false;
    std::atomic<bool> otherJobDone = false;
    std::latch letOtherJobEnd(1);
    ThreadPool::RunWithinTheFrame([&] {
        const GameLock::Release slow;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        slowJobDone = true;
    });
    ThreadPool::Run([&] {
        const GameLock::Release slow;
        letOtherJobEnd.wait();
        otherJobDone = true;
    });
    harness.Step();
    // However loaded the machine, the slow job's result is there on the next frame.
    EXPECT_TRUE(slowJobDone);
    EXPECT_FALSE(otherJobDone);
    letOtherJobEnd.count_down();
    ThreadPool::Shutdown();
    EXPECT_TRUE(otherJobDone);
}

TEST(Threads, PostedCallsRunInOrderAndTheirOwnPostsWait) {
    std::string order;
    ThreadPool::Run([&] {
        EXPECT_FALSE(MainThread::IsCurrent());
        MainThread::Post([&] {
            MainThread::Post([&] { order += 'c'; });
            order += 'a';
        });
        MainThread::Post([&] { order += 'b'; });
    });
    ThreadPool::Shutdown();
    MainThread::RunQueued();
    EXPECT_EQ(order, "ab");
    MainThread::RunQueued();
    EXPECT_EQ(order, "abc");
}

}
