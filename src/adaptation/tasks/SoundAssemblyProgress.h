#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Enum.h"

#include <cstdint>

namespace WendraGame {

/// How a word is played in the sound assembly task: whole, syllable by syllable, or sound by sound.
WENDRA_ENUM(SoundAssemblyPhase, int, WholeWords, Syllables, Phonemes);

/// What the sound assembly task keeps of a child from level to level: the phase reached, the first-try answers in
/// it, and the pause between the parts of a word. It is stored as 10 little-endian bytes in the player's progress.
struct SoundAssemblyProgress {
    static constexpr uint8_t BIN_VERSION = 0;
    static constexpr size_t BYTE_SIZE = 10;

    Bytes SerializeToBytes() const;
    /// Empty bytes change nothing. The version byte is not checked, and the run of right answers starts again at 0.
    /// Bytes too short for a whole record are refused with a warning and leave a new record: a half-read one would
    /// mix two states.
    void DeserializeFromBytes(ByteSpan bytes);
    void PrintState() const;

    SoundAssemblyPhase currentPhase = SoundAssemblyPhase::WholeWords;
    int correctAnswersInPhase = 0;
    int correctAnswersInRow = 0;
    int pauseMilliseconds = 100;
};

}
