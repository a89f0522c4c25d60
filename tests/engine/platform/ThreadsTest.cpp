#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace WendraGame {

TEST(Threads, WorkersGetTheLockBetweenFramesThatRunFlatOut) {
    constexpr int WORKERS = 8;
    std::atomic<int> frames = 0;
    int finished = 0;
    // How many frames began between a worker asking for the lock and getting it.
    std::vector<int> framesWaited(WORKERS, -1);
    for (int i = 0; i < WORKERS; ++i) {
        ThreadPool::Run([&, i] {
            const GameLock::Release askAgain;
            const int asked = frames;
            const GameLock::Hold hold;
            framesWaited[i] = frames - asked;
            ++finished;
        });
    }
    for (bool done = false; !done;) {
        const GameLock::Hold frame;
        ++frames;
        done = finished == WORKERS;
    }
    ThreadPool::Shutdown();
    // A worker that asks while a frame runs gets the lock before the next frame begins.
    EXPECT_THAT(framesWaited, testing::Each(testing::Le(1)));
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
    Log::AddListener([&](const LogEntry&) { ++exceptions; });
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
