/*
 * Turns down each request to record with a log entry and reports encoding progress from the jobs'
 * counters, read under the lock.
 */
#include "ingame/recording/MicrophoneHandler.h"

#include "engine/base/Log.h"

namespace WendraGame {

bool MicrophoneHandler::StartRecording(const std::string& outputFile) {
    Log::Error("USE_MICROPHONE not set");
    return false;
}

float MicrophoneHandler::GetProgress() {
    const std::lock_guard locked(compressorsLock);
    int done = 0;
    int total = 0;
    for (const Compressor* compressor : compressors) {
        done += compressor->done;
        total += compressor->total;
    }
    if (total >= 1) return static_cast<float>(done) / static_cast<float>(total);
    // Jobs whose totals are still 0 give 0, not a division by zero.
    return compressors.empty() ? 1.0f : 0.0f;
}

}
