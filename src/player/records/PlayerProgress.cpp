/*
 * Holds a player's coins, played levels and tagged settings, and converts them to and from the
 * bytes of the progress file. Most changes end in Changed, which reports them and stamps the time;
 * those made in the played levels arrive there through their listener. Settings are encoded one by
 * one, so each entry can fail alone. Deserialize replaces the whole state, including the
 * PlayedLevels object.
 */
#include "player/records/PlayerProgress.h"

#include "core/files/DataStorage.h"
#include "core/run/ErrorLog.h"
#include "data/WendraSerializer.h"
#include "engine/base/Log.h"
#include "engine/scene/Guarded.h"
#include "player/records/RecordFile.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(PlayerProgress, WendraSerializableID::PlayerProgress);

namespace {

/// One value that cannot be written or read must not cost the player all the others.
std::optional<ProtoPlayerProgressData> WriteEntry(ProgressID key, const TaggedValue& value) {
    // The writer is local to the entry, so bytes half written before an exception are dropped with
    // it.
    try {
        const DataType dataType = value.GetDataType();
        ByteWriter writer;
        WendraSerializer::Write(writer, dataType, value);
        return ProtoPlayerProgressData{static_cast<uint16_t>(key), dataType, std::move(writer.bytes)};
    } catch (const std::exception& error) {
        Log::Error("Failed to serialize {}", key);
        Log::Exception(error);
        return std::nullopt;
    }
}

TaggedValue ReadEntry(const ProtoPlayerProgressData& entry) {
    const ProgressID key{entry.progressID};
    // The empty value makes Deserialize leave this key out, so it is also gone from the file after
    // the next save.
    if (key == ProgressID::shownLevelFeedbackBroken) {
        Log::Info(" - skipping broken data: {}", key);
        return {};
    }
    try {
        ByteReader reader(entry.bytes ? ByteSpan(*entry.bytes) : ByteSpan());
        return WendraSerializer::Read(reader, entry.dataType);
    } catch (const std::exception& error) {
        Log::Exception(error, fmt::format("reading {}", key));
        return {};
    }
}

}

PlayerProgress::PlayerProgress() {
    CreatePlayedLevels();
}

PlayerProgress::PlayerProgress(int64_t playerID) : playerID(playerID) {
    CreatePlayedLevels();
    Log::Info("Using progress version {}", VERSION);
}

// Reads playerID, which must be set before. Deserialize calls this again, and whoever still holds
// the earlier PlayedLevels then has an object that is no longer saved with this record.
void PlayerProgress::CreatePlayedLevels() {
    levels = std::make_shared<PlayedLevels>(playerID);
    levels->changedListener.Add(this, &PlayerProgress::PlayedLevelsChanged);
}

// The played levels keep their own copy of the ID, so both must change together. The next save
// goes to the new player's file, as the path is built from this ID.
void PlayerProgress::SetPlayerID(int64_t newPlayerID) {
    playerID = newPlayerID;
    levels->PlayerID = newPlayerID;
}

void PlayerProgress::Changed(DataChangeImportance importance) {
    ChangeablePlayerData::Changed(importance);
    lastPlayed = DateTime::UtcNow();
}

// The count changes before the event is raised, so a listener already reads the new total: with 10
// coins and a change of -3 it is passed -3 and finds 7.
void PlayerProgress::ChangeCoinCount(int deltaCoins) {
    coinCount += deltaCoins;
    CoinCountChangeListener.Raise(deltaCoins);
    Changed(Normal);
}

// The old value is not compared, so storing an equal one is reported as a change too.
void PlayerProgress::SetSetting(ProgressID key, TaggedValue value, DataChangeImportance importance) {
    if (!value.HasValue()) return RemoveSetting(key, importance);
    progressData.insert_or_assign(key, std::move(value));
    Changed(importance);
}

// Reports a change even when the key was absent, unlike RemoveFromDictionary, which does so only
// after erasing an entry.
void PlayerProgress::RemoveSetting(ProgressID key, DataChangeImportance importance) {
    progressData.erase(key);
    Changed(importance);
}

// A stored 5 with a change of -1 becomes 4. A value of another kind is logged, read as 0 and then
// replaced by the int.
void PlayerProgress::ChangeCounter(ProgressID key, int change) {
    SetSetting(key, GetSetting(key, 0) + change);
}

void PlayerProgress::LogWrongKind(ProgressID key, const std::type_info& expected, const TaggedValue& stored) {
    Log::Error("Type of {} changed? Expecting {}, got {}", key, ShortTypeName(expected), stored.GetDataType());
}

// Not a plain getter: the first call stores the default and reports a change. From then on the
// player keeps that choice, even if the default in the settings becomes another.
ItemCase PlayerProgress::GetLetterCase() {
    ItemCase letterCase = GetSetting(ProgressID::letterCase, ItemCase::Undefined);
    if (letterCase == ItemCase::Undefined) {
        letterCase = GameSettings::textSettings.letterCase;
        SetSetting(ProgressID::letterCase, letterCase);
    }
    return letterCase;
}

ReadingLevelSetting PlayerProgress::GetReadingLevelSetting() {
    ReadingLevelSetting level = GetSetting(ProgressID::readingLevelSetting, ReadingLevelSetting::Undefined);
    const auto& available = GameSettings::generalSettings.ReadingLevelSettingsAvailable;
    // With no level available, Undefined is returned and nothing is stored, so a later call tries
    // again. Otherwise the order of the list matters, as its first level becomes the player's.
    if (level == ReadingLevelSetting::Undefined && !available.empty()) {
        level = available.front();
        SetSetting(ProgressID::readingLevelSetting, level);
    }
    return level;
}

bool PlayerProgress::SyllableMarksOn() const {
    return GetSetting(ProgressID::syllablesEnabledSetting, true);
}

bool PlayerProgress::GetDimensionOn(ContentType contentType) {
    return GetFromDictionary(ProgressID::DimensionOn, contentType, true);
}

void PlayerProgress::SetDimensionOn(ContentType contentType, bool value) {
    PutToDictionary(ProgressID::DimensionOn, contentType, value);
}

// The text itself is the key, so help whose text differs in any way counts as not played.
bool PlayerProgress::IsHelpPlayed(const std::string& helpText) {
    return GetFromDictionary(ProgressID::helpPlayed, helpText, false);
}

void PlayerProgress::AddAdaptationTrigger(const std::string& triggerName) {
    // Leaves early so that reaching a trigger again reports nothing. AddToList can then skip its
    // own search, and since it only queues the record, Changed is still needed to tell listeners
    // and stamp the time.
    if (ListContains(ProgressID::adaptationTrigger, triggerName)) return;
    AddToList(ProgressID::adaptationTrigger, triggerName, false);
    Changed(Critical);
}

bool PlayerProgress::CheckAdaptationTriggers(const std::vector<std::string>& triggerNames) {
    const auto reached = GetList<std::string>(ProgressID::adaptationTrigger);
    // Needed because all_of is true for an empty list of names. Once one trigger has been reached,
    // an empty list does give true.
    if (!reached || reached->empty()) return false;
    return std::ranges::all_of(triggerNames,
                               [&](const auto& name) { return ListContains(ProgressID::adaptationTrigger, name); });
}

Bytes PlayerProgress::GetOldPictureData() const {
    return GetSetting<Bytes>(ProgressID::playerPicture);
}

Bytes PlayerProgress::Serialize() {
    ProtoPlayerProgress record;
    record.playerID = playerID;
    record.coinCount = coinCount;
    record.timeStamp = lastPlayed.ticks;
    record.playedLevels = levels->Serialize();
    for (const auto& [key, value] : progressData) {
        // An entry that fails is missing from the bytes but stays in memory, so the next save
        // tries it again.
        if (auto entry = WriteEntry(key, value)) record.progressData.push_back(std::move(*entry));
    }
    return ProtoSerializer::SerializeProtoObject(record);
}

void PlayerProgress::Deserialize(ByteSpan data) {
    if (data.empty()) return;
    // Decoded into a local before any member is touched, so an exception leaves the record as it
    // was.
    const auto record = ProtoSerializer::DeserializeProtoObject<ProtoPlayerProgress>(data);

    playerID = record.playerID;
    coinCount = record.coinCount;
    lastPlayed = std::clamp(DateTime{record.timeStamp}, DateTime::MIN, DateTime::MAX);
    // Must follow the assignment of playerID, which the new PlayedLevels takes over.
    CreatePlayedLevels();
    if (record.playedLevels) levels->Deserialize(*record.playedLevels);

    progressData.clear();
    for (const ProtoPlayerProgressData& entry : record.progressData) {
        TaggedValue value = ReadEntry(entry);
        // Empty values are left out, so Contains is not true for an entry that could not be read.
        // If a key occurs twice, the later entry wins.
        if (value.HasValue()) progressData.insert_or_assign(ProgressID{entry.progressID}, std::move(value));
    }
}

std::filesystem::path PlayerProgress::GetFile(int64_t playerID) {
    return DataStorage::Instance().GetPlayerGameFile(playerID, PROGRESS_FILE_NAME);
}

// The argument picks the file and names a newly made record; a loaded one carries the ID stored in
// its file.
std::shared_ptr<PlayerProgress> PlayerProgress::LoadFromFile(int64_t playerID) {
    ErrorLog::LogWithoutConsole(fmt::format("Loading local player progress ({})", playerID));
    auto progress = LoadFromFile(GetFile(playerID));
    return progress ? progress : std::make_shared<PlayerProgress>(playerID);
}

std::shared_ptr<PlayerProgress> PlayerProgress::LoadFromFile(const std::filesystem::path& file) {
    return RecordFile::Load<PlayerProgress>(file);
}

// The result decides whether PlayerDataSaver is done with the record: false keeps it queued.
bool PlayerProgress::SaveToDisk(ByteSpan data) {
    ErrorLog::LogWithoutConsole(fmt::format("Saving player progress locally ({})", playerID));
    return RecordFile::Write("player progress", GetFile(playerID), data);
}

}
