#pragma once

#include "data/ProgressRecords.h"
#include "data/Serializable.h"
#include "engine/base/DateTime.h"

namespace WendraGame {

class Texture;

/// A summary of a player that can be shown without loading the rest, with open maps that statistics, alerts and graphs
/// fill. It does not report its changes: whoever changes it saves it.
class ProgressOverview : public IWendraSerializable {
public:
    static constexpr std::string_view OVERVIEW_FILE_NAME = "overview.proto";
    static constexpr const char* KEY_IMMIGRANT_CONTENT_LANGUAGE = "immigrantContentLang";
    static constexpr const char* KEY_TOTAL_TRIALS = "totalTrials";
    static constexpr const char* KEY_CORRECT_TRIALS = "correctTrials";

    DateTime lastPlayedTimeStamp() const { return {protoData.timeStamp}; }
    void SetLastPlayedTimeStamp(DateTime time) { protoData.timeStamp = time.ticks; }
    /// Milliseconds, like totalLevelTime.
    int64_t totalPlayTime() const { return protoData.totalPlayTime; }
    void SetTotalPlayTime(int64_t timeMS) { protoData.totalPlayTime = timeMS; }
    int64_t totalLevelTime() const { return protoData.totalLevelTime; }
    void SetTotalLevelTime(int64_t timeMS) { protoData.totalLevelTime = timeMS; }
    int PlayerStatsVersion() const { return protoData.playerStatsDataVersion; }
    void SetPlayerStatsVersion(int version) { protoData.playerStatsDataVersion = version; }
    /// A share from 0 to 1.
    float totalCorrectPercentage() const;

    /// Only old saves keep the player's picture here.
    bool hasPicture() const { return !pictureData().empty(); }
    ByteSpan pictureData() const;
    std::shared_ptr<Texture> picture() const;
    void ClearPicture() { protoData.playerPicture.reset(); }

    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetString(const std::string& key, std::string value);

    /// Empty when there is no entry; valid until the entry changes.
    ByteSpan GetVaryingData(const std::string& key) const;
    void SetVaryingData(const std::string& key, std::optional<Bytes> data);

    /// An entry that is too short for the type counts as absent.
    int GetVaryingInt(const std::string& key, int defaultValue = 0) const;
    float GetVaryingFloat(const std::string& key, float defaultValue = 0) const;
    int64_t GetVaryingLong(const std::string& key, int64_t defaultValue = 0) const;
    bool GetVaryingBool(const std::string& key, bool defaultValue = false) const;
    void SetVaryingInt(const std::string& key, int value);
    void SetVaryingFloat(const std::string& key, float value);
    void SetVaryingLong(const std::string& key, int64_t value);
    void SetVaryingBool(const std::string& key, bool value);

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::PlayerProgressOverview; }
    Bytes Serialize() override;
    /// Empty or damaged bytes give an empty overview.
    void Deserialize(ByteSpan data) override;

    /// A failure is reported here and gives false.
    bool SaveToDisk(int64_t playerID);
    /// Changes nothing when there is no file; throws when it cannot be read.
    void LoadFromDisk(int64_t playerID);

private:
    template <class T>
    T ReadVarying(const std::string& key, T (ByteReader::*read)(), T defaultValue) const;
    template <class T>
    void WriteVarying(const std::string& key, void (ByteWriter::*write)(T), T value);

    ProtoProgressOverview protoData;
};

}
