/*
 * Turns the progress into a fixed ten-byte record and back, so both directions have to keep the
 * same field order and widths.
 */
#include "adaptation/tasks/SoundAssemblyProgress.h"

#include "engine/base/Log.h"

namespace WendraGame {

Bytes SoundAssemblyProgress::SerializeToBytes() const {
    ByteWriter writer;
    writer.WriteByte(BIN_VERSION);
    writer.WriteByte(static_cast<uint8_t>(static_cast<int>(currentPhase) & 0xFF));
    // The counts are narrowed to 16 bits, so one above 32767 would not come back as itself.
    writer.WriteInt16(static_cast<int16_t>(correctAnswersInPhase));
    writer.WriteInt16(static_cast<int16_t>(correctAnswersInRow));
    writer.WriteInt32(pauseMilliseconds);
    return std::move(writer.bytes);
}

void SoundAssemblyProgress::DeserializeFromBytes(ByteSpan bytes) {
    if (bytes.empty()) return;
    // A longer record passes, and the bytes after the tenth stay unread.
    if (bytes.size() < BYTE_SIZE) {
        Log::Warning("The sound assembly record has {} bytes of {}: starting a new record", bytes.size(), BYTE_SIZE);
        *this = SoundAssemblyProgress{};
        return;
    }
    ByteReader reader(bytes);
    reader.ReadByte();
    currentPhase = static_cast<SoundAssemblyPhase>(reader.ReadByte());
    correctAnswersInPhase = reader.ReadInt16();
    // The stored run is read only to bring the reader to the pause, which begins at byte offset 6.
    reader.ReadInt16();
    correctAnswersInRow = 0;
    pauseMilliseconds = reader.ReadInt32();
}

void SoundAssemblyProgress::PrintState() const {
    Log::Info("<color=yellow>SoundAssembly PROGRESS\n  Current phase: {}, pause between parts: {} ms, correct answers, "
              "in row: {}, total during phase: {}</color>",
              currentPhase, pauseMilliseconds, correctAnswersInRow, correctAnswersInPhase);
}

}
