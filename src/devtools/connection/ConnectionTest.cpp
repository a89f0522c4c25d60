/*
 * Drives the account, game and log servers by hand from a form, and writes the outcomes to the
 * log. Most operations follow one path: read the fields, leave quietly if a user or server is
 * missing, then queue a network call whose callback reports the status. The user comes either from
 * the email field or from UserHandler's current user, depending on the operation, and the two can
 * differ. The players are those of the field user's current group. SendLogs stands apart, as it
 * makes up a level of fake trials for each of these players.
 */
#include "devtools/connection/ConnectionTest.h"

#include "accounts/UserHandler.h"
#include "adaptation/Trial.h"
#include "adaptation/TrialItem.h"
#include "content/GameLevel.h"
#include "core/LaunchConfig.h"
#include "devtools/testscenes/FakeLevelHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "ingame/logging/GameLogger.h"
#include "net/AuthServer.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/logs/GameLog.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "ui/front/passcode/SubtractiveRandom.h"

#include <charconv>
#include <thread>

namespace WendraGame {

WENDRA_COMPONENT(ConnectionTest);

namespace {

using Status = WendraStatusCode;

constexpr int FAKE_TRIALS = 10;
// The seed is fixed and CreateFakeLog makes a new generator from it, so every fake log has the
// same run of right and wrong answers.
constexpr int ANSWER_SEED = 123456;
constexpr int TRIAL_SEED = 0;
// The fewest mini logs with which GetMiniLogLinks picks a player from the group by itself.
constexpr int MINILOGS_FOR_LINKS = 2;
constexpr int COINS_SENT = 100;
constexpr int POINTS_SENT = 5;
constexpr const char* SENT_LEVEL = "Stream 1:Level 1";

// Accepts a text only if all of it is one number that fits the type. Spaces are trimmed first
// because from_chars does not skip them. "12a" is refused because reading stops at the letter,
// before the end, and "3000000000" is refused for int32_t as out of range.
template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const std::string trimmed = Text::Trim(text);
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (error != std::errc{} || end != trimmed.data() + trimmed.size() || trimmed.empty()) return std::nullopt;
    return value;
}

/// The writing of a fake log takes a little time, so that its events get times of their own.
void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void Ping(WendraServerConnection* connection, const char* server, const char* Server) {
    Log::Info("Pinging {} server...", server);
    if (!connection) return;
    // The names are copied into strings because the answer comes after this function has returned.
    // The connection is kept as a plain pointer, so it must live until the queued call has run.
    connection->QueueNetworkCall([connection, server = std::string(server), Server = std::string(Server)] {
        connection->GetServerTime([server, Server](Status status, DateTime time) {
            if (status == Status::OK)
                Log::Info("{} server time is {}", Server, time.ToLocalTime().ToString());
            else
                Log::Error("Failed to get {} server time: {}", server, EnumName(status));
        });
    });
}

}

void ConnectionTest::Describe(Description<ConnectionTest>& d) {
    d.Field("canvasGroup", &ConnectionTest::canvasGroup);
    d.Field("emailField", &ConnectionTest::emailField);
    d.Field("passwordField", &ConnectionTest::passwordField);
    d.Field("deviceNameField", &ConnectionTest::deviceNameField);
    d.Field("refreshTokenField", &ConnectionTest::refreshTokenField);
    d.Field("newPlayerNameField", &ConnectionTest::newPlayerNameField);
    d.Field("newPlayerIDField", &ConnectionTest::newPlayerIDField);
    d.Field("newPlayerGenderGirl", &ConnectionTest::newPlayerGenderGirl);
    d.Field("newPlayerCodeField", &ConnectionTest::newPlayerCodeField);
    d.Operation("RegisterUser", &ConnectionTest::RegisterUser);
    d.Operation("LoginUser", &ConnectionTest::LoginUser);
    d.Operation("RegisterPlayer", &ConnectionTest::RegisterPlayer);
    d.Operation("GetPlayers", &ConnectionTest::GetPlayers);
    d.Operation("GetPlayerProfiles", &ConnectionTest::GetPlayerProfiles);
    d.Operation("SendGameData", &ConnectionTest::SendGameData);
    d.Operation("SendLogs", &ConnectionTest::SendLogs);
    d.Operation("GetLogs", &ConnectionTest::GetLogs);
    d.Operation("GetMiniLogLinks", &ConnectionTest::GetMiniLogLinks);
    d.Operation("SendMiniLogs", &ConnectionTest::SendMiniLogs);
    d.Operation("ValidateResearchCode", &ConnectionTest::ValidateResearchCode);
    d.Operation("PingAuth", &ConnectionTest::PingAuth);
    d.Operation("PingLog", &ConnectionTest::PingLog);
    d.Operation("PingGame", &ConnectionTest::PingGame);
}

void ConnectionTest::OnStart() {
    const std::shared_ptr<User> user = FieldUser();
    // Only the presence of a token matters here: the field gets the mask and not the token. The
    // device name then comes from the stored user, while without a token this device's own name is
    // offered.
    if (user && user->protoData.refreshToken && !user->protoData.refreshToken->empty()) {
        refreshTokenField->SetText(TOKEN_MASK);
        deviceNameField->SetText(user->protoData.deviceName.value_or(""));
    } else {
        deviceNameField->SetText(Tolvani::deviceName);
    }
}

// Looks the user up afresh from the text of the email field at each call, so editing the field
// changes which user the next operation works on. The result is null when that email is not known.
std::shared_ptr<User> ConnectionTest::FieldUser() const {
    return emailField ? UserHandler::Instance().FindUser(emailField->GetText()) : nullptr;
}

std::vector<std::shared_ptr<Player>> ConnectionTest::GroupPlayers() const {
    const std::shared_ptr<User> user = FieldUser();
    if (!user) return {};
    // A missing user and a missing group both end in an empty list, so callers test for players
    // alone. A list with players in it therefore also means that FieldUser found a user.
    const std::shared_ptr<PlayerGroup> group = user->CurrentGroup();
    return group ? group->iterablePlayers() : std::vector<std::shared_ptr<Player>>{};
}

void ConnectionTest::SetInteractable(bool interactable) {
    if (canvasGroup) canvasGroup->interactable = interactable;
}

bool ConnectionTest::HasPlayed(Player& player) {
    // Loading comes first because the progress and the played levels are read from the local data.
    // The data stays loaded afterwards, which GetMiniLogLinks relies on when it goes on to read
    // the mini logs.
    player.LoadLocalData();
    return player.progress() && player.playedLevels() && player.playedLevels()->GetTimesTriedAllLevels() >= 1;
}

void ConnectionTest::RegisterUser() {
    if (!AuthServer::hasInstance()) return;
    // The fields are copied now because the queued call may run later, when their text can have
    // changed.
    const std::string email = emailField->GetText();
    const std::string password = passwordField->GetText();
    Log::Info("Registering {}", email);
    SetInteractable(false);
    // This callback uses the component, so it goes through Bind. Callbacks in this class that
    // capture no `this` are handed over as they are.
    const auto done = Bind(this, [this, email](AuthServer::RegisterUserResult result) {
        // Comes before the result is looked at, so the form is usable again after a failure too.
        SetInteractable(true);
        Log::Info("register user result: {}", EnumName(result));
        // The answer carries only a result, so the user is looked up by the email that was sent,
        // not by what the field holds now.
        if (const std::shared_ptr<User> user = UserHandler::Instance().FindUser(email))
            Log::Info("Username {}, ID {}", user->UserName(), user->UserID());
        else
            Log::Info("No user is known as {}", email);
    });
    AuthServer::Instance().QueueNetworkCall(
        [email, password, done] { AuthServer::Instance().RegisterUser(email, password, done); });
}

void ConnectionTest::LoginUser() {
    if (!AuthServer::hasInstance()) return;
    const std::string email = emailField->GetText();
    const std::string password = passwordField->GetText();
    const std::string device = deviceNameField->GetText();
    Log::Info("Logging in {}", email);
    const auto done = Bind(this, [this](Status status, int64_t) {
        // A failed login empties the token field, so a mask left from an earlier login does not
        // suggest that a token is held.
        if (status != Status::OK) {
            Log::Info("Login failed: {}", EnumName(status));
            refreshTokenField->SetText("");
            return;
        }
        // Reads the current user and not the email field, so the message names whoever is current
        // once the login has been answered.
        const std::shared_ptr<User> user = UserHandler::Instance().CurrentUser();
        Log::Info("Logged in as {}", user ? user->UserName() : std::string());
        if (user && user->protoData.refreshToken && !user->protoData.refreshToken->empty())
            refreshTokenField->SetText(TOKEN_MASK);
    });
    AuthServer::Instance().QueueNetworkCall([email, password, device, done] {
        AuthServer::Instance().LoginWithPassword(email, password, device, true, done);
    });
}

void ConnectionTest::RegisterPlayer() {
    // The id has to fit 32 bits although players carry 64. An empty field, letters or a number
    // such as 3000000000 ends the operation here without a message.
    const std::optional<int32_t> id = ParseNumber<int32_t>(newPlayerIDField->GetText());
    const std::shared_ptr<User> user = UserHandler::Instance().CurrentUser();
    if (!id || !user || !GameServer::hasInstance()) return;
    auto player = std::make_shared<Player>(int64_t{*id});
    player->SetPlayerName(newPlayerNameField->GetText());
    // Without a toggle, or with it off, the player is registered as a boy.
    player->SetGender(newPlayerGenderGirl && newPlayerGenderGirl->IsOn() ? Gender::girl : Gender::boy);
    player->SetExcludedFromAnalysis(false);
    player->SetResearchCode(newPlayerCodeField->GetText());
    Log::Info("Registering player {} for user {}", player->playerName(), user->UserName());
    const auto done = Bind(this, [this](Status status, std::shared_ptr<Player>, int64_t, int64_t newID) {
        Log::Info("register player result: {} player id {}", EnumName(status), newID);
        // The id from the answer replaces the typed one, so a following GetMiniLogLinks looks for
        // the player under the new id.
        newPlayerIDField->SetText(std::to_string(newID));
    });
    GameServer::Instance().QueueNetworkCall(
        [player, done] { GameServer::Instance().RegisterPlayer(player, {}, done); });
}

void ConnectionTest::GetPlayers() {
    const std::shared_ptr<User> user = FieldUser();
    if (!user || !GameServer::hasInstance()) return;
    Log::Info("Getting players of user {}", user->UserName());
    // The ids and the times arrive as separate lists, and only the ids are reported.
    const auto done = [](Status status, std::vector<int64_t> ids, std::vector<DateTime>) {
        if (status != Status::OK) {
            Log::Error("Could not fetch players - {}", EnumName(status));
            return;
        }
        Log::Info("Players fetched:");
        for (const int64_t id : ids)
            Log::Info("Player {}", id);
    };
    GameServer::Instance().QueueNetworkCall([done] { GameServer::Instance().GetPlayersOfGroup({}, true, done); });
}

void ConnectionTest::GetPlayerProfiles() {
    const std::shared_ptr<User> user = FieldUser();
    if (!user || !GameServer::hasInstance()) return;
    // Makes the user named in the field the current one before the call is queued, and leaves it
    // so afterwards. The callback asks for the current user again, so its message names whoever is
    // current when the answer arrives.
    UserHandler::Instance().SetCurrentUser(user);
    Log::Info("Getting player profiles of user {}", user->UserName());
    const auto done = [](Status status, GameServer::PlayerList players) {
        if (status != Status::OK) {
            Log::Error("Could not fetch player profiles - {}", EnumName(status));
            return;
        }
        const std::shared_ptr<User> current = UserHandler::Instance().CurrentUser();
        Log::Info("Updated player profiles fetched for user: {}", current ? current->UserName() : std::string());
        for (const std::shared_ptr<Player>& player : players)
            Log::Info("{} - {}", player->playerID(), player->playerName());
    };
    GameServer::Instance().QueueNetworkCall([done] { GameServer::Instance().UpdatePlayerProfiles({}, done); });
}

void ConnectionTest::SendGameData() {
    const std::vector<std::shared_ptr<Player>> players = GroupPlayers();
    if (players.empty() || !GameServer::hasInstance()) return;
    const std::shared_ptr<Player> player = players.front();
    // Must come before the changes, since the progress and the played levels used next belong to
    // the local data.
    player->LoadLocalData();
    // Every press changes the group's first player for real: 100 more coins, 5 more points and
    // another entry for the test level. This happens before the server is asked, and the callback
    // takes nothing back if sending fails.
    player->progress()->ChangeCoinCount(COINS_SENT);
    player->playedLevels()->AddTimes(SENT_LEVEL, 1, 1);
    player->ChangeWendraPointsCount(POINTS_SENT);
    Log::Info("Updating game data for player {}", player->playerName());
    const auto done = [](Status status, std::shared_ptr<Player>, int, DateTime, int64_t, int, DateTime serverTime,
                         int64_t) {
        if (status == Status::OK)
            Log::Info("Game data sent, new time stamp:{}", serverTime.ToString());
        else
            Log::Error("Failed! {}", EnumName(status));
    };
    GameServer::Instance().QueueNetworkCall(
        [player, done] { GameServer::Instance().SetGameState(player, done, false); });
}

// Writes one level in the order of real play: scene start, level start, ten trials, level end,
// scene end. The log is returned still open, and the caller has to end it.
std::shared_ptr<GameLog> ConnectionTest::CreateFakeLog(const User& user, const Player& player) {
    const std::shared_ptr<GameLog> log = GameLog::StartLog(GameLogType::Level, LaunchConfig::Instance().gameID,
                                                           user.UserID(), player.playerID(), player.ResearchCode());
    log->LogEvent(GameLogEventType::SceneStart);
    auto level = std::make_shared<GameLevel>("Generic-PseudoRandom");
    level->SetFullName("TestStream: Fake Test Level 1");
    log->StartLevel(GameLogger::LoggedLevelOf(*level));
    Pause();
    SubtractiveRandom answers(ANSWER_SEED);
    UnitTest::FakeLevelHelper trials(TRIAL_SEED);
    // A trial pauses five times, or six when it is answered wrongly, at 5 ms or more each. With
    // the pause before the loop, one log takes at least 255 ms and blocks the calling thread
    // meanwhile, so SendLogs takes longer with each player in the group.
    for (int i = 0; i < FAKE_TRIALS; ++i) {
        const std::shared_ptr<Trial> trial = trials.CreateFakeTrial();
        log->StartTrial();
        log->LogTrialValues(GameLogger::LoggedTrialOf(*trial, trial->items));
        Pause();
        for (const GameLogEventType event : {GameLogEventType::TrialSoundStart, GameLogEventType::TrialSoundEnd,
                                             GameLogEventType::TrialItemsSelectable}) {
            log->LogTrialEvent(event);
            Pause();
        }
        TrialResult result = TrialResult::CorrectOnFirst;
        // A draw of 1 makes the trial a wrong one: a distractor is selected, the distractors
        // become unselectable, and only then is the target selected. Such a trial logs two
        // selections and a right one logs a single selection.
        if (answers.Next(2) == 1) {
            const TrialItems distractors = trial->GetDistractors();
            // Needs a fake trial with at least one distractor, as the first one is taken without a
            // test.
            log->ItemSelected(distractors.front()->loggingName(), false);
            std::vector<std::string> names;
            for (const TrialItemPtr& item : distractors)
                names.push_back(item->name);
            // Names all the distractors, the selected one included, joined by commas: two called
            // "a" and "b" give "a,b".
            log->LogTrialEvent(GameLogEventType::TrialItemsUnselectable, {{"items", Text::Join(",", names)}});
            Pause();
            result = TrialResult::Wrong;
        }
        log->ItemSelected(trial->firstTarget()->loggingName(), true);
        // The result was settled above, so a wrong trial stays Wrong although its last selection
        // is the target.
        log->EndTrial(result, 0);
        log->TrialFinished();
        Pause();
    }
    // The level is logged as quit even though all its trials were finished.
    log->EndLevel({{"result", EnumName(LevelResult::Quit)}});
    log->LogEvent(GameLogEventType::SceneEnd);
    return log;
}

void ConnectionTest::SendLogs() {
    const std::shared_ptr<User> user = FieldUser();
    for (const std::shared_ptr<Player>& player : GroupPlayers())
        CreateFakeLog(*user, *player)->EndLog();
    Log::Info("Created fake logs, sending now");
}

void ConnectionTest::GetLogs() {
    Log::Info("Using download links now");
}

void ConnectionTest::GetMiniLogLinks() {
    const std::vector<std::shared_ptr<Player>> players = GroupPlayers();
    Log::Info("Checking {} players", players.size());
    std::shared_ptr<Player> chosen;
    // A typed id takes precedence and can name a player outside the group. That player is not
    // tested for being registered or for having mini logs. If the id cannot be read or no player
    // is loaded for it, the group is not searched instead, and the operation ends with the error
    // below.
    if (!newPlayerIDField->GetText().empty()) {
        if (const std::optional<int64_t> id = ParseNumber<int64_t>(newPlayerIDField->GetText())) {
            chosen = PlayerHandler::LoadPlayer(*id);
            if (chosen) chosen->LoadLocalData();
        }
    } else {
        for (const std::shared_ptr<Player>& player : players) {
            if (!player->IsRegistered()) {
                Log::Info("Player {} is local", player->playerID());
                continue;
            }
            // The order of the two tests matters, since HasPlayed loads the local data before the
            // mini logs are counted. The first player to pass both is taken, so the order of the
            // group decides between several.
            if (HasPlayed(*player) && player->MiniLogs()->miniLogs().size() >= MINILOGS_FOR_LINKS) {
                chosen = player;
                break;
            }
        }
    }
    if (!chosen || !GameServer::hasInstance()) {
        Log::Error("no suitable player");
        return;
    }
    // Comes after the early return above, which would otherwise leave the form disabled with no
    // callback to enable it.
    SetInteractable(false);
    const auto done = Bind(this, [this](Status status, std::shared_ptr<Player>, std::string) {
        SetInteractable(true);
        if (status == Status::OK)
            Log::Info("Got minilogs!");
        else
            Log::Error("Failed to get minilog links: {}", EnumName(status));
    });
    GameServer::Instance().QueueNetworkCall([chosen, done] { GameServer::Instance().GetLogs(chosen, {}, done, {}); });
}

void ConnectionTest::SendMiniLogs() {
    const std::vector<std::shared_ptr<Player>> players = GroupPlayers();
    Log::Info("Checking {} players for minilogs", players.size());
    if (!GameServer::hasInstance()) return;
    for (const std::shared_ptr<Player>& player : players) {
        // Being registered is tested first, so local players are passed over without loading their
        // data.
        if (!player->IsRegistered() || !HasPlayed(*player)) continue;
        Log::Info("Player {} has logs, queuing", player->playerID());
        // Each player gets a call and a callback of its own. The id is copied into the callback so
        // that its message names the right player, whatever order the answers come in.
        const int64_t id = player->playerID();
        const auto done = [id](Status status, std::shared_ptr<User>, std::shared_ptr<Player>) {
            if (status == Status::OK)
                Log::Info("Sent minilogs for player {}", id);
            else
                Log::Error("Minilog sending failed: {}", EnumName(status));
        };
        // The player is captured as a shared pointer, which keeps it alive until the queued call
        // has run, after the list here is gone.
        GameServer::Instance().QueueNetworkCall([player, done] { GameServer::Instance().SendMinilogs(player, done); });
    }
}

void ConnectionTest::ValidateResearchCode() {
    // The code is checked for the current user, and the email field plays no part. Both the user
    // and the code are fixed now, before the call waits in the queue.
    const std::shared_ptr<User> user = UserHandler::Instance().CurrentUser();
    if (!user || !GameServer::hasInstance()) return;
    const std::string code = newPlayerCodeField->GetText();
    const auto done = [](Status status) { Log::Info("Validation result: {}", EnumName(status)); };
    GameServer::Instance().QueueNetworkCall(
        [user, code, done] { GameServer::Instance().ValidatePlayerCode(user, code, done); });
}

void ConnectionTest::PingAuth() {
    // The instance is asked for only once it is known to exist. Otherwise Ping gets null, logs
    // that it is pinging and stops there. The name is passed twice, in lower case for use inside a
    // sentence and capitalised for the start of one.
    Ping(AuthServer::hasInstance() ? &AuthServer::Instance() : nullptr, "auth", "Auth");
}

void ConnectionTest::PingLog() {
    Ping(LogServer::hasInstance() ? &LogServer::Instance() : nullptr, "log", "Log");
}

void ConnectionTest::PingGame() {
    Ping(GameServer::hasInstance() ? &GameServer::Instance() : nullptr, "game", "Game");
}

}
