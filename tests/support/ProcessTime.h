// What a benchmark reports beside its figures: the processor time of the whole process, the rasteriser's threads
// among it, and how busy the machine was meanwhile.
#pragma once

#include <ctime>
#include <fstream>

namespace WendraGame {

/// Seconds of processor time that every thread of the process has used.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Seconds of processor time that the calling thread has used: the game's main thread, when a frame's work is asked
/// from it, as against the rasteriser's and the sound's threads.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The machine's load over the last minute.
inline double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

}
