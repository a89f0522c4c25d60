/*
 * Holds a player's learning record in one serializable object and reports each change made through
 * its setters and adders. These alter the object and then call Changed, which tells the listeners
 * and queues the record for saving; the saver gets its bytes from Serialize and they are written
 * by SaveToDisk. Loading goes the other way through RecordFile and falls back to a new record, so
 * a caller that loads by player ID gets an object in any case.
 */
#include "player/records/AnalysisData.h"

#include "core/files/DataStorage.h"
#include "core/util/DateTimeExtensions.h"
#include "data/ProtoSerializer.h"
#include "engine/base/Log.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(AnalysisData, WendraSerializableID::AnalysisData);

namespace {

constexpr auto IMPORTANCE = DataChangeImportance::DoesNotTriggerSaveToServer;

// A key that is stored with a null pointer counts as missing, so the result is not null. A stored
// record is shared with the map: a change to it is visible there at once, but is reported for
// saving by the setter.
template <class Record>
std::shared_ptr<Record> StoredOrNew(const OrderedMap<std::string, std::shared_ptr<Record>>& records,
                                    const std::string& itemName) {
    const auto* stored = records.TryGet(itemName);
    return stored && *stored ? *stored : std::make_shared<Record>(itemName);
}

}

std::shared_ptr<ProtoItemKnowledge> AnalysisData::GetItemKnowledge(const std::string& content) const {
    return StoredOrNew(protoData.itemKnowledge, content);
}

void AnalysisData::SetItemKnowledge(const std::string& content, std::shared_ptr<ProtoItemKnowledge> knowledge) {
    // Replaces what was stored. Handing back the same pointer is fine and serves to report the
    // change.
    protoData.itemKnowledge.insert_or_assign(content, std::move(knowledge));
    Changed(IMPORTANCE);
}

std::shared_ptr<ProtoItemDistractorKnowledge>
AnalysisData::GetItemDistractorKnowledge(const std::string& itemName) const {
    return StoredOrNew(protoData.itemDistractorKnowledge, itemName);
}

void AnalysisData::SetItemDistractorKnowledge(std::shared_ptr<ProtoItemDistractorKnowledge> itemData) {
    // The name is copied before the pointer is moved away. The pointer must not be null; a record
    // without a name is stored under the empty one.
    const std::string itemName = itemData->itemName.value_or("");
    protoData.itemDistractorKnowledge.insert_or_assign(itemName, std::move(itemData));
    Changed(IMPORTANCE);
}

float AnalysisData::TotalGameTimeSeconds() const {
    return TimeUnits::MSToSec(protoData.totalGameTime);
}

// The total is a reference to one of the fields of protoData. A time of zero is still reported as
// a change.
void AnalysisData::AddTime(int64_t& total, int timeMS) {
    if (timeMS < 0) return;
    total += timeMS;
    Changed(IMPORTANCE);
}

void AnalysisData::IncreaseTrialTime(int trialTimeMS) {
    AddTime(protoData.totalTrialTime, trialTimeMS);
}

void AnalysisData::IncreaseTrialSelectableTime(int trialSelectableTimeMS) {
    AddTime(protoData.totalTrialSelectableTime, trialSelectableTimeMS);
}

void AnalysisData::IncreaseLevelTime(int levelTimeMS) {
    AddTime(protoData.totalLevelTime, levelTimeMS);
}

void AnalysisData::IncreaseModuleTime(const std::string& moduleName, int64_t timeInMS) {
    if (timeInMS == 0) return;
    if (timeInMS < 0) return Log::Error("Negative module time for module {}", moduleName);
    // A visit of 7,200,000 ms is counted as 3,600,000. The limit is applied before both additions,
    // so that the module's time and the total game time grow by the same amount.
    if (timeInMS > TimeUnits::ONE_HOUR_MS) {
        Log::Warning("Module time for {} is {}", moduleName, timeInMS);
        timeInMS = TimeUnits::ONE_HOUR_MS;
    }
    protoData.moduleTimes[moduleName].totalModuleTime += timeInMS;
    protoData.totalGameTime += timeInMS;
    Changed(IMPORTANCE);
}

void AnalysisData::AddDimensionAdaptationState(DateTime date, int64_t totalPlayTime,
                                               std::vector<int16_t> adaptationStages) {
    // The date is stored in ticks. New states go to the end, so the order by age depends on the
    // calls coming in order of time.
    protoData.dimensionAdaptationStates.push_back({date.ticks, totalPlayTime, std::move(adaptationStages)});
    Changed(IMPORTANCE);
}

Bytes AnalysisData::Serialize() {
    return ProtoSerializer::SerializeProtoObject(protoData);
}

void AnalysisData::Deserialize(ByteSpan data) {
    // Empty data leaves the record as it was, including its player ID.
    if (!data.empty()) protoData = ProtoSerializer::DeserializeProtoObject<ProtoAnalysisData>(data);
}

std::filesystem::path AnalysisData::GetFile(int64_t playerID) {
    return DataStorage::Instance().GetPlayerGameFile(playerID, FILE_NAME);
}

std::shared_ptr<AnalysisData> AnalysisData::LoadFromFile(int64_t playerID) {
    // ID 0 skips the file altogether. The new record is made with make_shared because one without
    // a shared owner cannot be queued for saving.
    auto data = playerID != 0 ? LoadFromFile(GetFile(playerID)) : nullptr;
    return data ? data : std::make_shared<AnalysisData>(playerID);
}

std::shared_ptr<AnalysisData> AnalysisData::LoadFromFile(const std::filesystem::path& file) {
    return RecordFile::Load<AnalysisData>(file);
}

bool AnalysisData::SaveToDisk(ByteSpan data) {
    // The file follows the player ID at the time of saving, so after SetPlayerID the record goes
    // to the new player's file.
    return RecordFile::Write("analysis data", GetFile(PlayerID()), data, FileFlags::Compression);
}

}
