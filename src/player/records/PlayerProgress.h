#pragma once

#include "data/LevelEnums.h"
#include "data/TaggedValue.h"
#include "engine/base/DateTime.h"
#include "engine/base/OrderedMap.h"
#include "player/records/ChangeablePlayerData.h"
#include "player/records/PlayedLevels.h"
#include "shell/settings/SettingsEnums.h"

#include <algorithm>
#include <filesystem>

namespace WendraGame {

/// A player's coins, played levels and settings. Every feature keeps its state here under a ProgressID of its own.
///
/// Kinds are strict: a value is read as what it was stored as, except that an enumeration and its underlying integer
/// stand for each other. Reading another kind is logged and gives the default.
class PlayerProgress : public ChangeablePlayerData, public IWendraSerializable {
public:
    using enum DataChangeImportance;

    static constexpr std::string_view PROGRESS_FILE_NAME = "playerprogress.proto";
    static constexpr int VERSION = 4;

    /// To be filled by Deserialize.
    PlayerProgress();
    explicit PlayerProgress(int64_t playerID);
    PlayerProgress(const PlayerProgress&) = delete;

    /// An empty record when the player has none that can be read.
    static std::shared_ptr<PlayerProgress> LoadFromFile(int64_t playerID);
    /// Null when the file is missing or empty, or is damaged and has been moved aside.
    static std::shared_ptr<PlayerProgress> LoadFromFile(const std::filesystem::path& file);
    static std::filesystem::path GetFile(int64_t playerID);

    int CoinCount() const { return coinCount; }
    /// Spenders check the count first; nothing here keeps it above zero.
    void ChangeCoinCount(int deltaCoins);
    /// Passes the change.
    Event<int> CoinCountChangeListener;

    const Shared<PlayedLevels>& playedLevels() const { return levels; }
    /// The universal time of the last change.
    DateTime lastPlayedTimeStamp() const { return lastPlayed; }

    /// Coins and played levels do not count.
    bool isEmpty() const { return progressData.empty(); }
    bool Contains(ProgressID key) const { return progressData.contains(key); }
    /// The stored value of whatever kind, or null.
    const TaggedValue* FindSetting(ProgressID key) const { return progressData.TryGet(key); }

    /// Gives a copy, except that a `shared_ptr<Record>` shares the stored object. To change a stored list or map in
    /// place, use GetList or GetDictionary.
    template <class T>
    T GetSetting(ProgressID key, T defaultValue = {}) const;
    std::string GetSetting(ProgressID key, const char* defaultValue) const {
        return GetSetting<std::string>(key, defaultValue);
    }

    /// The stored list itself, or null. A change made through it is saved with the record's next reported change.
    template <class T>
    std::shared_ptr<std::vector<T>> GetList(ProgressID key) {
        return Lend<std::vector<T>>(key);
    }
    /// Likewise.
    template <class Key, class Value>
    std::shared_ptr<OrderedMap<Key, Value>> GetDictionary(ProgressID key) {
        return Lend<OrderedMap<Key, Value>>(key);
    }

    /// Storing nothing removes the key.
    void SetSetting(ProgressID key, TaggedValue value, DataChangeImportance importance = Normal);
    /// Stores the list or map itself, which the caller goes on sharing.
    template <class T>
        requires tagged::ListType<T> || tagged::DictionaryType<T>
    void SetSetting(ProgressID key, const std::shared_ptr<T>& collection, DataChangeImportance importance = Normal) {
        SetSetting(key, collection ? TaggedValue::Sharing(collection) : TaggedValue(), importance);
    }
    void RemoveSetting(ProgressID key, DataChangeImportance importance = Normal);
    /// Adds to an int; a missing one counts as 0.
    void ChangeCounter(ProgressID key, int change);

    template <class T>
    bool ListContains(ProgressID progressID, const T& value);
    /// The addition is saved, but no listener hears of it and the progress counter stays.
    template <class T>
    void AddToList(ProgressID progressID, const T& value, bool unique);
    template <class T>
    void AddRangeToList(ProgressID progressID, const std::vector<T>& values);

    template <class Key, class Value>
    Value GetFromDictionary(ProgressID progressID, const Key& key, Value defaultValue = {});
    /// Empty bytes remove the entry.
    template <class Key, class Value>
    void PutToDictionary(ProgressID progressID, const Key& key, Value value, DataChangeImportance importance = Normal);
    template <class Key, class Value>
    void RemoveFromDictionary(ProgressID progressID, const Key& key, DataChangeImportance importance = Normal);

    /// These two store the edition's default when the player has no choice yet.
    ItemCase GetLetterCase();
    ReadingLevelSetting GetReadingLevelSetting();
    bool SyllableMarksOn() const;
    bool GetDimensionOn(ContentType contentType);
    void SetDimensionOn(ContentType contentType, bool value);
    bool IsHelpPlayed(const std::string& helpText);
    void AddAdaptationTrigger(const std::string& triggerName);
    /// Whether all of them have been reached; false while none at all has.
    bool CheckAdaptationTriggers(const std::vector<std::string>& triggerNames);
    /// Empty unless the save is old enough to hold the player's picture.
    Bytes GetOldPictureData() const;

    int64_t PlayerID() const override { return playerID; }
    void SetPlayerID(int64_t newPlayerID) override;
    const char* ClassName() const override { return "PlayerProgress"; }
    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::PlayerProgress; }
    Bytes Serialize() override;
    /// Throws, changing nothing, when the bytes are damaged.
    void Deserialize(ByteSpan data) override;
    using ChangeablePlayerData::SaveToDisk;
    bool SaveToDisk(ByteSpan data) override;

protected:
    void Changed(DataChangeImportance importance) override;

private:
    template <class T>
    static std::optional<T> Convert(const TaggedValue& value);
    template <class T>
    std::shared_ptr<T> Lend(ProgressID key);
    template <class T>
    T& LendOrCreate(ProgressID key);
    static void LogWrongKind(ProgressID key, const std::type_info& expected, const TaggedValue& stored);
    void CreatePlayedLevels();
    void PlayedLevelsChanged() { Changed(Normal); }

    int64_t playerID = 0;
    int coinCount = 0;
    DateTime lastPlayed;
    OrderedMap<ProgressID, TaggedValue> progressData;
    Shared<PlayedLevels> levels;
};

template <class T>
std::optional<T> PlayerProgress::Convert(const TaggedValue& value) {
    if constexpr (std::is_enum_v<T>) {
        if (const auto number = value.TryAs<std::underlying_type_t<T>>()) return static_cast<T>(*number);
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        const auto* named = std::get_if<tagged::NamedNumber>(&value.storage);
        if (named && named->dataType == DataType::ENUM && named->byteWidth == sizeof(T))
            return static_cast<T>(named->number);
    }
    return value.TryAs<T>();
}

template <class T>
T PlayerProgress::GetSetting(ProgressID key, T defaultValue) const {
    const TaggedValue* stored = progressData.TryGet(key);
    if (!stored) return defaultValue;
    if (std::optional<T> value = Convert<T>(*stored)) return std::move(*value);
    LogWrongKind(key, typeid(T), *stored);
    return defaultValue;
}

template <class T>
std::shared_ptr<T> PlayerProgress::Lend(ProgressID key) {
    TaggedValue* stored = progressData.TryGet(key);
    if (!stored) return nullptr;
    try {
        return stored->AsShared<T>();
    } catch (const InvalidCastException&) {
        LogWrongKind(key, typeid(T), *stored);
        return nullptr;
    }
}

template <class T>
T& PlayerProgress::LendOrCreate(ProgressID key) {
    std::shared_ptr<T> collection = Lend<T>(key);
    if (!collection) {
        collection = std::make_shared<T>();
        progressData[key] = TaggedValue::Sharing(collection);
    }
    return *collection;
}

template <class T>
bool PlayerProgress::ListContains(ProgressID progressID, const T& value) {
    const auto list = GetList<T>(progressID);
    return list && std::ranges::find(*list, value) != list->end();
}

template <class T>
void PlayerProgress::AddToList(ProgressID progressID, const T& value, bool unique) {
    auto& list = LendOrCreate<std::vector<T>>(progressID);
    if (unique && std::ranges::find(list, value) != list.end()) return;
    list.push_back(value);
    QueueForSaving();
}

template <class T>
void PlayerProgress::AddRangeToList(ProgressID progressID, const std::vector<T>& values) {
    auto& list = LendOrCreate<std::vector<T>>(progressID);
    list.insert(list.end(), values.begin(), values.end());
    Changed(Normal);
}

template <class Key, class Value>
Value PlayerProgress::GetFromDictionary(ProgressID progressID, const Key& key, Value defaultValue) {
    const auto dictionary = GetDictionary<Key, Value>(progressID);
    const Value* value = dictionary ? dictionary->TryGet(key) : nullptr;
    return value ? *value : defaultValue;
}

template <class Key, class Value>
void PlayerProgress::PutToDictionary(ProgressID progressID, const Key& key, Value value,
                                     DataChangeImportance importance) {
    auto& dictionary = LendOrCreate<OrderedMap<Key, Value>>(progressID);
    bool isNothing = false;
    if constexpr (std::is_same_v<Value, Bytes>) isNothing = value.empty();
    if (isNothing)
        dictionary.erase(key);
    else
        dictionary.insert_or_assign(key, std::move(value));
    Changed(importance);
}

template <class Key, class Value>
void PlayerProgress::RemoveFromDictionary(ProgressID progressID, const Key& key, DataChangeImportance importance) {
    const auto dictionary = GetDictionary<Key, Value>(progressID);
    if (dictionary && dictionary->erase(key) > 0) Changed(importance);
}

}
