/*
 * Keeps one user's settings in memory, in a local file and on the game server. Each real change
 * raises a counter, and that counter decides which copy wins when the server's arrives. The server
 * copy has to be fetched and merged before ordinary changes are sent, so a device that has just
 * started does not overwrite newer settings. Fetching repeats on a timer until it succeeds, or
 * until the user is signed out or no longer current.
 */
#include "accounts/UserSettings.h"

#include "accounts/UserHandler.h"
#include "core/files/DataStorage.h"
#include "core/run/Game.h"
#include "data/WendraSerializer.h"
#include "engine/base/Log.h"
#include "net/GameServer.h"
#include "player/User.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

UserSettings& UserSettings::Of(User& user) {
    if (!user.settings) user.settings = std::make_shared<UserSettings>(user);
    return *user.settings;
}

namespace {

constexpr uint8_t FORMAT = 1;
constexpr double RETRY_SECONDS = 2;

}

void UserSettings::Set(UserSetting setting, TaggedValue value) {
    const TaggedValue* stored = currentSettings.settings.TryGet(KeyOf(setting));
    // Setting the same value again must not raise the counter, or this copy would look newer than
    // the server's without any difference.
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
    // Cleared first, so that a missing or unreadable file leaves empty settings and not those from
    // before.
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
    // The layout is the format byte, the change counter, the number of settings, and then a 16-bit
    // key and a value for each. Without settings that makes 1 + 4 + 4 = 9 bytes. DeSerialize must
    // read in the same order.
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
            // The first byte of a serialized value is its type, which is read here to tell the
            // serializer what follows. An entry without a value is dropped, but its bytes have
            // been consumed, so the next key is still found.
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
    // Until the server's copy has been merged, local changes wait here, as sending them could
    // replace newer settings. MergeServerSettings uses force to get past this.
    const bool due = changedLocally && serverSettingsFetchResult == ServerSettingsFetchResult::found;
    if ((!due && !force) || !GameServer::hasInstance()) return;

    const auto answered = [owner = user.shared_from_this(),
                           sent = currentSettings.changeCount](WendraStatusCode status) {
        UserSettings& settings = Of(*owner);
        // A change made while the call was under way must still be sent. If 5 was sent and the
        // counter now stands at 6, changedLocally stays true and the next SendToServer sends
        // again.
        if (status == WendraStatusCode::OK && settings.currentSettings.changeCount == sent)
            settings.changedLocally = false;
    };
    GameServer::Instance().QueueNetworkCall(
        [owner = user.shared_from_this(), data = Serialize(currentSettings), answered] {
            GameServer::Instance().setUserSettings(owner, data, answered);
        });
}

void UserSettings::LoadFromServer() {
    const bool signedIn = !user.AuthToken.empty() || !user.protoData.refreshToken.value_or("").empty();
    if (serverSettingsFetchResult == ServerSettingsFetchResult::found || !signedIn) return;
    // Ends the retries once someone else is current; the fetch has to be started again when this
    // user returns.
    if (UserHandler::Instance().CurrentUser().get() != &user) return;
    if (!GameServer::ConnectionAvailable() || user.AuthToken.empty()) return LoadFromServerLater(RETRY_SECONDS);

    const auto answered = Bind(this, [this](WendraStatusCode status, const Bytes& serverCopy) {
        if (status != WendraStatusCode::OK) {
            // Each failed answer lengthens the wait: starting from 0, it is 2, 6, 14 and then 30
            // seconds. A missing connection or token does not count as a failure and is tried
            // again after a steady 2 seconds.
            retryTimer = 2 * retryTimer + RETRY_SECONDS;
            return LoadFromServerLater(retryTimer);
        }
        retryTimer = 0;
        MergeServerSettings(serverCopy);
    });
    GameServer::Instance().QueueNetworkCall(
        [owner = user.shared_from_this(), answered] { GameServer::Instance().getUserSettings(owner, answered); });
}

void UserSettings::LoadFromServerLater(double seconds) {
    serverSettingsFetchResult = ServerSettingsFetchResult::notfound;
    if (const Ref<Game> game = Game::Instance()) game->CallAfter(seconds, Bind(this, &UserSettings::LoadFromServer));
}

void UserSettings::MergeServerSettings(ByteSpan serverCopy) {
    Log::Info("Got user settings from server");
    // Set before the comparison, since it stops further fetching and allows ordinary sending from
    // now on.
    serverSettingsFetchResult = ServerSettingsFetchResult::found;
    auto fetched = serverCopy.empty() ? std::nullopt : DeSerialize(serverCopy);
    // With a local counter of 5, a server copy at 4 loses and ours is sent, while one at 5 or 6 is
    // adopted. An empty or undecodable copy also makes ours the valid one.
    if (!fetched || fetched->changeCount < currentSettings.changeCount) return SendToServer(true);
    currentSettings = std::move(*fetched);
    SaveLocally();
}

}
