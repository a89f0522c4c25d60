#pragma once

#include "data/TaggedValue.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Object.h"

#include <filesystem>

namespace WendraGame {

class User;

WENDRA_ENUM(UserSetting, int32_t, AskForPasswordInPlayerManager = 1);

/// An adult's own preferences, kept for each edition and mirrored on the game server. Of two copies, the one that has
/// been changed more often wins.
class UserSettings : public Object {
public:
    enum class ServerSettingsFetchResult { notTriedYet, found, notfound };

    struct UserSettingsInternal {
        OrderedMap<int16_t, TaggedValue> settings;
        int32_t changeCount = 0;
    };

    explicit UserSettings(User& user) : user(user) {}

    /// The user's settings, made empty on first use.
    static UserSettings& Of(User& user);

    /// Throws InvalidCastException when the stored value is not a T.
    template <class T>
    T Get(UserSetting setting, T defaultValue) const {
        const TaggedValue* value = currentSettings.settings.TryGet(KeyOf(setting));
        return value ? value->As<T>() : defaultValue;
    }
    /// A new value is written to the file at once.
    void Set(UserSetting setting, TaggedValue value);

    bool askForPlayerManagerPassword() const { return Get(UserSetting::AskForPasswordInPlayerManager, false); }
    void SetAskForPlayerManagerPassword(bool ask) { Set(UserSetting::AskForPasswordInPlayerManager, ask); }

    /// A file that is missing or cannot be read gives empty settings.
    void loadLocal();
    void SaveLocally() const;
    std::filesystem::path GetSettingsFile() const;

    static Bytes Serialize(const UserSettingsInternal& record);
    /// Damaged bytes are logged and give nothing.
    static std::optional<UserSettingsInternal> DeSerialize(ByteSpan data);

    /// Without `force`, sends only what was changed here after the server's copy was fetched.
    void SendToServer(bool force = false);
    /// Takes the server's copy unless it is older than this one, which is then sent in its place.
    void MergeServerSettings(ByteSpan serverCopy);
    /// Fetches the server's copy, once in a run, and keeps trying at growing intervals while this user is current.
    void LoadFromServer();

private:
    static int16_t KeyOf(UserSetting setting) { return static_cast<uint8_t>(setting); }
    void LoadFromServerLater(double seconds);

    User& user;
    double retryTimer = 0;
    UserSettingsInternal currentSettings;
    bool changedLocally = false;
    ServerSettingsFetchResult serverSettingsFetchResult = ServerSettingsFetchResult::notTriedYet;
};

}
