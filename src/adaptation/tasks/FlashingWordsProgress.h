#pragma once

#include "engine/base/Bytes.h"

#include <cstdint>
#include <string>

namespace WendraGame {

/// What the flashing-words task keeps of one content set from level to level: the presentation time reached, and the
/// record of the one word length being trained. It is stored as 21 little-endian bytes in the player's progress,
/// one entry per content set; moving to another word length drops the old length's record.
class FlashingWordsProgress {
public:
    static constexpr uint8_t BIN_VERSION = 0;
    static constexpr size_t BYTE_SIZE = 21;

    struct ContentProgress {
        int32_t wordLength = 0;
        int32_t levelsPlayed = 0;
        /// Seconds; 0 while there is no record.
        float bestResult = 0;
        int32_t levelsWithoutNewRecord = 0;
    };

    /// The record of that length, a new empty one when another length was being trained.
    ContentProgress& GetContentProgress(int wordLength);
    ContentProgress& CurrentProgress() { return currentProgress; }

    Bytes SerializeToBytes() const;
    /// Empty bytes change nothing. The version byte is not checked. Bytes too short for a whole record are refused
    /// with a warning and leave a new record: a half-read one would mix two states.
    void DeserializeFromBytes(ByteSpan bytes);

    /// Writes the state to the log.
    void PrintState() const;

    /// The key of the record in the player's progress; not part of the bytes.
    std::string progressName;
    /// Seconds, at the end of the last counted level.
    float currentPresentationTime = 0;

private:
    ContentProgress currentProgress;
};

}
