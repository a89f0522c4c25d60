#pragma once

/// The one lock that guards all game state. Threads get it in the order they asked, so a main thread that runs
/// frames flat out cannot starve a worker.
namespace WendraGame::GameLock {

/// Holds the lock for a scope. Nests, also inside a Release.
class [[nodiscard]] Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    bool wasHeld;
};

/// Lets go of the lock for a scope, however many Holds are open. Harmless when the thread does not hold it.
class [[nodiscard]] Release {
public:
    Release();
    ~Release();
    Release(const Release&) = delete;
    Release& operator=(const Release&) = delete;

private:
    bool wasHeld;
};

/// Whether the calling thread holds the lock.
bool IsHeld();

/// For the thread that holds the lock: how many other threads have asked for it and wait their turn. Each of them
/// gets it before this thread, once it lets go, can get it again.
int Waiting();

/// Sleeps in real time without the lock.
void Sleep(int milliseconds);

}
