#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace WendraGame {

class AudioClip;

/// The recording service of the microphone game. Recording is switched off in this system: there is never a
/// microphone, nothing is recorded and nothing is encoded, and the one request that cannot quietly do nothing,
/// starting a recording, says so in the log. The interface and its answers stand for a build that records.
class MicrophoneHandler {
public:
    /// One encoding job: how far it is, and where it writes.
    struct Compressor {
        int done = 0;
        int total = 0;
        /// The job's output file.
        std::ofstream output;
    };

    static bool ExistsMicrophone() { return false; }
    /// Logs that recording is off, and returns false.
    static bool StartRecording(const std::string& outputFile);
    static bool IsRecording() { return false; }
    static void Stop() {}
    static void FeedDataFromMicrophoneToCompressor(bool forceAll) {}
    static void WriteOggPages(bool forceAll, Compressor& compressor) {}
    static void WriteWaitingOggPackets(Compressor& compressor, bool forceAll) {}
    /// The share of the encoding done over all jobs: 1 when there are none.
    static float GetProgress();

    static inline const AudioClip* data = nullptr;
    static inline int readHead = 0;
    static inline std::vector<float> temporaryBuffer;
    static inline std::vector<float> buffer;
    static inline std::vector<Compressor*> compressors;
    static inline float maxVolume = 0;

private:
    static inline std::mutex compressorsLock;
};

}
