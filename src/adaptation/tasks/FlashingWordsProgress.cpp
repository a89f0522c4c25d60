/*
 * Keeps the record of one word length and converts it to and from a fixed run of bytes. Writer and
 * reader go through the fields in the same order, so a change to one needs the same change in the
 * other.
 */
#include "adaptation/tasks/FlashingWordsProgress.h"

#include "engine/base/Log.h"

namespace WendraGame {

FlashingWordsProgress::ContentProgress& FlashingWordsProgress::GetContentProgress(int wordLength) {
    // Overwrites the single record in place, so references handed out earlier now show the new
    // length with zeroed results. currentPresentationTime is left alone.
    if (currentProgress.wordLength != wordLength) currentProgress = ContentProgress{.wordLength = wordLength};
    return currentProgress;
}

Bytes FlashingWordsProgress::SerializeToBytes() const {
    // One version byte and five fields of four bytes make up BYTE_SIZE: 1 + 5 * 4 = 21.
    ByteWriter writer;
    writer.WriteByte(BIN_VERSION);
    writer.WriteFloat(currentPresentationTime);
    writer.WriteInt32(currentProgress.wordLength);
    writer.WriteInt32(currentProgress.levelsPlayed);
    writer.WriteFloat(currentProgress.bestResult);
    writer.WriteInt32(currentProgress.levelsWithoutNewRecord);
    return std::move(writer.bytes);
}

void FlashingWordsProgress::DeserializeFromBytes(ByteSpan bytes) {
    if (bytes.empty()) return;
    if (bytes.size() < BYTE_SIZE) {
        Log::Warning("The flashing words record {} has {} bytes of {}: starting a new record", progressName,
                     bytes.size(), BYTE_SIZE);
        currentPresentationTime = 0;
        currentProgress = ContentProgress{};
        return;
    }
    ByteReader reader(bytes);
    // Read only to move past the version byte to the first float.
    reader.ReadByte();
    currentPresentationTime = reader.ReadFloat();
    currentProgress.wordLength = reader.ReadInt32();
    currentProgress.levelsPlayed = reader.ReadInt32();
    currentProgress.bestResult = reader.ReadFloat();
    currentProgress.levelsWithoutNewRecord = reader.ReadInt32();
}

void FlashingWordsProgress::PrintState() const {
    Log::Info("FlashingWords PROGRESS ({}):\n - current presentation time: {}\n - Current word length progress:\n"
              "   -- {}: levels played:{}, best result:{}, levels in row without new record: [{}]\n",
              progressName, currentPresentationTime, currentProgress.wordLength, currentProgress.levelsPlayed,
              currentProgress.bestResult, currentProgress.levelsWithoutNewRecord);
}

}
