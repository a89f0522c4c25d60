#include "accounts/UserSettings.h"

#include "accounts/User.h"
#include "core/files/DataStorage.h"
#include "data/WendraSerializer.h"
#include "engine/base/Log.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

namespace {

constexpr uint8_t FORMAT = 1;

}

void UserSettings::Set(UserSetting setting, TaggedValue value) {
    const TaggedValue* stored = currentSettings.settings.TryGet(KeyOf(setting));
    if (stored && *stored == value) return;
    currentSettings.settings.insert_or_assign(KeyOf(setting), std::move(value));
    currentSettings.changeCount++;
    changedLocally = true;
    SaveLocally();
}

std::filesystem::path UserSettings::GetSettingsFile() const {
    return DataStorage::Instance().GetUserGameFile(user.UserID(), "usersettings.dat");
}

void UserSettings::loadLocal() {
    currentSettings = {};
    const auto file = GetSettingsFile();
    if (!RecordFile::HasData(file)) return;
    try {
        if (auto stored = DeSerialize(FileOperations::ReadBinaryFileBytesAuto(file)))
            currentSettings = std::move(*stored);
    } catch (const std::exception& error) {
        Log::Warning("Could not read {}: {}", file.string(), error.what());
    }
}

void UserSettings::SaveLocally() const {
    RecordFile::Write("user settings", GetSettingsFile(), Serialize(currentSettings));
}

Bytes UserSettings::Serialize(const UserSettingsInternal& record) {
    ByteWriter writer;
    writer.WriteByte(FORMAT);
    writer.WriteInt32(record.changeCount);
    writer.WriteInt32(static_cast<int32_t>(record.settings.size()));
    for (const auto& [key, value] : record.settings) {
        writer.WriteInt16(key);
        writer.WriteBytes(WendraSerializer::Serialize(value));
    }
    return std::move(writer.bytes);
}

std::optional<UserSettings::UserSettingsInternal> UserSettings::DeSerialize(ByteSpan data) {
    try {
        ByteReader reader(data);
        reader.Skip(sizeof FORMAT);
        UserSettingsInternal record;
        record.changeCount = reader.ReadInt32();
        // The count sizes nothing: one that is too large runs into the end of the bytes.
        for (int32_t left = reader.ReadInt32(); left > 0; --left) {
            const int16_t key = reader.ReadInt16();
            TaggedValue value = WendraSerializer::Read(reader, DataType{reader.ReadByte()});
            if (value.HasValue()) record.settings.insert_or_assign(key, std::move(value));
        }
        return record;
    } catch (const std::exception& error) {
        Log::Error("Could not decode user settings: {}", error.what());
        return std::nullopt;
    }
}

void UserSettings::SendToServer(bool force) {
    const bool due = changedLocally && serverSettingsFetchResult == ServerSettingsFetchResult::found;
    if (!due && !force) return;
    // PENDING(net): queue GameServer::setUserSettings with Serialize(currentSettings); on OK, clear changedLocally
}

void UserSettings::MergeServerSettings(ByteSpan serverCopy) {
    Log::Info("Got user settings from server");
    serverSettingsFetchResult = ServerSettingsFetchResult::found;
    auto fetched = DeSerialize(serverCopy);
    if (!fetched || fetched->changeCount < currentSettings.changeCount) return SendToServer(true);
    currentSettings = std::move(*fetched);
    SaveLocally();
}

}
