#include "engine/platform/GameLock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace WendraGame::GameLock {

namespace {

// Each thread draws a ticket and waits until its number is served.
std::atomic<unsigned> nextTicket = 0;
std::atomic<unsigned> nowServing = 0;
thread_local bool held = false;

void Lock() {
    const unsigned ticket = nextTicket++;
    for (unsigned served = nowServing; served != ticket; served = nowServing)
        nowServing.wait(served);
    held = true;
}

void Unlock() {
    held = false;
    ++nowServing;
    nowServing.notify_all();
}

}

Hold::Hold() : wasHeld(held) {
    if (!wasHeld) Lock();
}

Hold::~Hold() {
    if (!wasHeld) Unlock();
}

Release::Release() : wasHeld(held) {
    if (wasHeld) Unlock();
}

Release::~Release() {
    if (wasHeld) Lock();
}

bool IsHeld() {
    return held;
}

int Waiting() {
    // The holder's own ticket is the one served; every ticket drawn after it waits.
    return held ? static_cast<int>(nextTicket - nowServing - 1) : 0;
}

void Sleep(int milliseconds) {
    const Release release;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}
