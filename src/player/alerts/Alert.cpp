/*
 * Stores alerts in binary form and answers questions about confused letters. Each subclass writes
 * the base part first, level then time, and its own fields after it, and Deserialize reads in
 * exactly that order. The version passed to Deserialize only affects how the level byte is
 * understood. The letter queries scan Mistakes from the front, so the order of the pairs matters
 * to FindMistakePair.
 */
#include "player/alerts/Alert.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace WendraGame {

namespace {

// A stored time has its kind in the two top bits. A local time is stored as the same instant in universal time.
constexpr uint64_t LOCAL_TIME_BIT = uint64_t{1} << 63;
constexpr int64_t TICKS_RANGE = int64_t{1} << 62;

// Negative ticks arise when a local time near the start of year one moves to universal time.
// Adding 2^62 clears the two top bits for the kind: -5 becomes 2^62 - 5, and then the local bit is
// set.
uint64_t EncodeLocalTime(DateTime time) {
    const int64_t ticks = time.ToUniversalTime().ticks;
    return static_cast<uint64_t>(ticks < 0 ? ticks + TICKS_RANGE : ticks) | LOCAL_TIME_BIT;
}

DateTime DecodeTime(uint64_t stored) {
    // The remainder strips the two kind bits and leaves the 62 bits of ticks.
    const auto ticks = static_cast<int64_t>(stored % TICKS_RANGE);
    if (!(stored & LOCAL_TIME_BIT)) return DateTime::FromTicks(ticks);
    // Values within a day of 2^62 are the wrapped negatives from EncodeLocalTime. They come back
    // as the earliest time, so the exact offset is lost.
    const bool beforeYearOne = ticks > TICKS_RANGE - TimeSpan::TICKS_PER_DAY;
    return beforeYearOne ? DateTime::MIN : DateTime::FromTicks(ticks).ToLocalTime();
}

/// Before version 2 there were only three levels, numbered from 0.
PlayerAlertLevel MigrateLevel(int oldLevel) {
    // Old level 0, and any number other than 1 or 2, ends as NoAlert.
    PlayerAlertLevel level = PlayerAlertLevel::NoAlert;
    if (oldLevel == 1) level = PlayerAlertLevel::MediumAlert;
    if (oldLevel == 2) level = PlayerAlertLevel::HighAlert;
    Log::Info(" - Alert level migrated from {} to {}", oldLevel, level);
    return level;
}

bool Involves(const LetterMistake& pair, const std::string& letter) {
    return pair.letter == letter || pair.mistake == letter;
}

}

void Alert::Serialize(ByteWriter& writer) const {
    writer.WriteByte(static_cast<uint8_t>(AlertLevel));
    writer.WriteUInt64(EncodeLocalTime(Timestamp));
}

void Alert::Deserialize(ByteReader& reader, int version) {
    const uint8_t level = reader.ReadByte();
    AlertLevel = version < 2 ? MigrateLevel(level) : PlayerAlertLevel{level};
    Timestamp = DecodeTime(reader.ReadUInt64());
}

// With the text "Away for {0} days" and the info "9", the result is "Away for 9 days".
std::string DetailedAlert::GetAlertText(const std::string& localizedText) const {
    return Format::Composite(localizedText, AdditionalInfo);
}

void DetailedAlert::Serialize(ByteWriter& writer) const {
    Alert::Serialize(writer);
    writer.WriteString(AdditionalInfo);
}

void DetailedAlert::Deserialize(ByteReader& reader, int version) {
    Alert::Deserialize(reader, version);
    AdditionalInfo = reader.ReadString();
}

void LetterMistakesAlert::Serialize(ByteWriter& writer) const {
    Alert::Serialize(writer);
    writer.WriteUInt16(static_cast<uint16_t>(Mistakes.size()));
    for (const LetterMistake& pair : Mistakes) {
        writer.WriteString(pair.letter);
        writer.WriteString(pair.mistake);
        writer.WriteFloat(pair.wrongPercentage);
    }
}

void LetterMistakesAlert::Deserialize(ByteReader& reader, int version) {
    Alert::Deserialize(reader, version);
    Mistakes.clear();
    // The count comes first, as 16 bits. Braced initialisation evaluates left to right, so letter,
    // mistake and share are read in the order they were written; ordinary function arguments would
    // not promise that.
    for (int left = reader.ReadUInt16(); left > 0; --left)
        Mistakes.push_back({reader.ReadString(), reader.ReadString(), reader.ReadFloat()});
}

bool LetterMistakesAlert::ContainsLetter(const std::string& letter, float minimumError) const {
    return std::ranges::any_of(
        Mistakes, [&](const auto& pair) { return Involves(pair, letter) && pair.wrongPercentage >= minimumError; });
}

bool LetterMistakesAlert::ContainsLetterAsTarget(const std::string& letter, float minimumError) const {
    return std::ranges::any_of(
        Mistakes, [&](const auto& pair) { return pair.letter == letter && pair.wrongPercentage >= minimumError; });
}

std::optional<std::string> LetterMistakesAlert::FindMistakePair(const std::string& letter) const {
    for (const LetterMistake& pair : Mistakes) {
        // For the pair b and d, asking for "d" gives "b" and asking for "b" gives "d".
        if (Involves(pair, letter)) return pair.letter == letter ? pair.mistake : pair.letter;
    }
    return std::nullopt;
}

float LetterMistakesAlert::GetHighestMistake(const std::string& letter, float minimumError) const {
    float highest = 0;
    for (const LetterMistake& pair : Mistakes) {
        if (Involves(pair, letter) && pair.wrongPercentage >= minimumError)
            highest = std::max(highest, pair.wrongPercentage);
    }
    return highest;
}

}
