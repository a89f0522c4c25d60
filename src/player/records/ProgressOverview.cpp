/*
 * Keeps a short summary of a player's progress in one record, protoData, made up of strings, a
 * picture and a map of small binary values. The typed getters and setters all pass through
 * ReadVarying and WriteVarying, which turn a number into the bytes of its map entry and back.
 * SaveToDisk and LoadFromDisk move the whole record to and from a file chosen by the player's ID.
 */
#include "player/records/ProgressOverview.h"

#include "core/files/DataStorage.h"
#include "data/ProtoSerializer.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(ProgressOverview, WendraSerializableID::PlayerProgressOverview);

namespace {

std::filesystem::path FileOf(int64_t playerID) {
    return DataStorage::Instance().GetPlayerGameFile(playerID, ProgressOverview::OVERVIEW_FILE_NAME);
}

}

float ProgressOverview::totalCorrectPercentage() const {
    const int totalTrials = GetVaryingInt(KEY_TOTAL_TRIALS);
    // Avoids a division by zero before the first trial. With 3 correct of 4 the result is 0.75;
    // the casts matter, since dividing the ints would give 0.
    if (totalTrials < 1) return 0;
    return static_cast<float>(GetVaryingInt(KEY_CORRECT_TRIALS)) / static_cast<float>(totalTrials);
}

// The span points into protoData, so it must not be used after the picture is replaced or
// Deserialize has run.
ByteSpan ProgressOverview::pictureData() const {
    return protoData.playerPicture ? ByteSpan(*protoData.playerPicture) : ByteSpan();
}

// Decodes anew on each call, so a caller that needs the texture repeatedly should keep it. A
// picture that cannot be decoded is logged and treated like a missing one.
std::shared_ptr<Texture> ProgressOverview::picture() const {
    if (!hasPicture()) return nullptr;
    try {
        return Texture::FromEncoded(*protoData.playerPicture);
    } catch (const FormatException& error) {
        Log::Exception(error, "decoding the overview's picture");
        return nullptr;
    }
}

std::string ProgressOverview::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto* value = protoData.stringsMap.TryGet(key);
    // The default stands in both for a missing key and for a key stored without a value.
    return value ? value->value_or(defaultValue) : defaultValue;
}

void ProgressOverview::SetString(const std::string& key, std::string value) {
    protoData.stringsMap.insert_or_assign(key, std::move(value));
}

// A missing key, an entry without data and an entry of zero bytes all give an empty span.
ByteSpan ProgressOverview::GetVaryingData(const std::string& key) const {
    const auto* data = protoData.varyingData.TryGet(key);
    return data && *data ? ByteSpan(**data) : ByteSpan();
}

// Only a missing optional removes the entry; empty bytes are stored.
void ProgressOverview::SetVaryingData(const std::string& key, std::optional<Bytes> data) {
    if (data)
        protoData.varyingData.insert_or_assign(key, std::move(data));
    else
        protoData.varyingData.erase(key);
}

// Entries carry no type, so a key must be read as the type it was written with. An int takes 4
// bytes: read as a 64-bit value it is too short, which logs a warning and gives the default. Bytes
// beyond the size of T are ignored, and a missing entry gives the default without a warning.
template <class T>
T ProgressOverview::ReadVarying(const std::string& key, T (ByteReader::*read)(), T defaultValue) const {
    ByteReader reader(GetVaryingData(key));
    if (reader.Remaining() >= sizeof(T)) return (reader.*read)();
    if (!reader.AtEnd()) Log::Warning("Overview value {} is too short, ignoring it", key);
    return defaultValue;
}

// Each value gets a writer of its own, so an entry holds exactly one value and replaces what the
// key had before.
template <class T>
void ProgressOverview::WriteVarying(const std::string& key, void (ByteWriter::*write)(T), T value) {
    ByteWriter writer;
    (writer.*write)(value);
    SetVaryingData(key, std::move(writer.bytes));
}

int ProgressOverview::GetVaryingInt(const std::string& key, int defaultValue) const {
    return ReadVarying(key, &ByteReader::ReadInt32, defaultValue);
}

float ProgressOverview::GetVaryingFloat(const std::string& key, float defaultValue) const {
    return ReadVarying(key, &ByteReader::ReadFloat, defaultValue);
}

int64_t ProgressOverview::GetVaryingLong(const std::string& key, int64_t defaultValue) const {
    return ReadVarying(key, &ByteReader::ReadInt64, defaultValue);
}

bool ProgressOverview::GetVaryingBool(const std::string& key, bool defaultValue) const {
    return ReadVarying(key, &ByteReader::ReadBool, defaultValue);
}

void ProgressOverview::SetVaryingInt(const std::string& key, int value) {
    WriteVarying(key, &ByteWriter::WriteInt32, value);
}

void ProgressOverview::SetVaryingFloat(const std::string& key, float value) {
    WriteVarying(key, &ByteWriter::WriteFloat, value);
}

void ProgressOverview::SetVaryingLong(const std::string& key, int64_t value) {
    WriteVarying(key, &ByteWriter::WriteInt64, value);
}

void ProgressOverview::SetVaryingBool(const std::string& key, bool value) {
    WriteVarying(key, &ByteWriter::WriteBool, value);
}

Bytes ProgressOverview::Serialize() {
    return ProtoSerializer::SerializeProtoObject(protoData);
}

void ProgressOverview::Deserialize(ByteSpan data) {
    try {
        protoData = ProtoSerializer::DeserializeProtoObject<ProtoProgressOverview>(data);
        // Brings a time outside the range of DateTime to the nearest bound.
        SetLastPlayedTimeStamp(std::clamp(lastPlayedTimeStamp(), DateTime::MIN, DateTime::MAX));
    } catch (const std::exception& error) {
        Log::Exception(error, "reading a progress overview");
        // Unlike PlayerProgress, a damaged overview does not throw but becomes an empty one, and
        // what was held before is lost.
        protoData = {};
    }
}

bool ProgressOverview::SaveToDisk(int64_t playerID) {
    return RecordFile::Write("progress overview", FileOf(playerID), Serialize());
}

// A missing or empty file leaves the current contents as they are, while a damaged one clears them
// through Deserialize.
void ProgressOverview::LoadFromDisk(int64_t playerID) {
    const auto file = FileOf(playerID);
    if (!RecordFile::HasData(file)) return;
    const Bytes data = FileOperations::ReadBinaryFileBytesAuto(file);
    if (!data.empty()) Deserialize(data);
}

}
