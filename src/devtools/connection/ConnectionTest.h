#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class CanvasGroup;
class GameLog;
class InputField;
class Player;
class PlayerGroup;
class Toggle;
class User;

/// A developer's panel that sends the servers one request at a time (accounts, players, game states, logs, mini-logs,
/// research codes, the time) and writes what comes back to the log.
class ConnectionTest : public Component {
public:
    static void Describe(Description<ConnectionTest>& d);

    /// What the refresh-token field shows while the user holds one; the token itself is never shown.
    static constexpr const char* TOKEN_MASK = "********";

    void RegisterUser();
    void LoginUser();
    void RegisterPlayer();
    void GetPlayers();
    void GetPlayerProfiles();
    void SendGameData();
    void SendLogs();
    void GetLogs();
    void GetMiniLogLinks();
    void SendMiniLogs();
    void ValidateResearchCode();
    void PingAuth();
    void PingLog();
    void PingGame();

    /// A level log of ten made-up trials, the same every time, saved as the player's log waiting to be sent.
    static std::shared_ptr<GameLog> CreateFakeLog(const User& user, const Player& player);

    Ref<CanvasGroup> canvasGroup;
    Ref<InputField> emailField;
    Ref<InputField> passwordField;
    Ref<InputField> deviceNameField;
    Ref<InputField> refreshTokenField;
    Ref<InputField> newPlayerNameField;
    Ref<InputField> newPlayerIDField;
    Ref<Toggle> newPlayerGenderGirl;
    Ref<InputField> newPlayerCodeField;

protected:
    void OnStart() override;

private:
    /// The known user named in the e-mail field, else empty.
    std::shared_ptr<User> FieldUser() const;
    /// The players of that user's current group; empty when there is no such user.
    std::vector<std::shared_ptr<Player>> GroupPlayers() const;
    void SetInteractable(bool interactable);
    static bool HasPlayed(Player& player);
};

}
