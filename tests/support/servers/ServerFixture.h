#pragma once

#include "accounts/UserHandler.h"
#include "net/AuthServer.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "support/game/PlayerFixture.h"
#include "support/servers/StandInServers.h"

namespace WendraGame {

/// A test whose game is pointed at stand-in servers that hold one account, of which the device knows nothing yet.
/// Call StartGame, or start a scene, and wait with `harness.AwaitThreads` or Settle.
class ServerFixture : public testing::Test {
protected:
    using Status = WendraStatusCode;
    using Command = WendraServerCommands;
    using Fault = StandInServers::Fault;

    static constexpr const char* EMAIL = "teacher@example.org";
    static constexpr const char* PASSWORD = "owls-read-at-night";

    explicit ServerFixture(StandInServers::Certificate certificate = StandInServers::Certificate::Trusted);
    ~ServerFixture() override;

    static User& user() { return *UserHandler::Instance().CurrentUser(); }
    static AuthServer& auth() { return AuthServer::Instance(); }
    static GameServer& game() { return GameServer::Instance(); }
    static LogServer& logs() { return LogServer::Instance(); }

    /// Builds the runtime, connections included, without a scene.
    void StartGame();
    /// Starts the game if need be, logs in for good, and fetches the groups and their players' profiles.
    void SignIn(const std::string& email = EMAIL, const std::string& password = PASSWORD);
    /// As choosing a player does: loads their state from the server and makes them current.
    std::shared_ptr<Player> ChoosePlayer(int64_t playerID);
    /// Drops what is in memory and goes on in the data folder of that name, which may have been used before.
    void SwitchDevice(const std::string& name);

    /// Runs frames until no connection has work and every callback has been made.
    void Settle();

    /// Queues an operation, which is given its callback, and expects that to be called exactly once. Returns as many
    /// of the callback's arguments as types are named: one as it is, several as a tuple.
    template <class First = Status, class... Rest>
    auto Call(WendraServerConnection& connection, auto operation) {
        return Await<First, Rest...>([&](auto done) { connection.QueueNetworkCall([=] { operation(done); }); });
    }

    /// The same for an operation that does its own queueing.
    template <class First = Status, class... Rest>
    auto Await(auto operation) {
        const auto results = std::make_shared<std::vector<std::tuple<First, Rest...>>>();
        operation([results](First first, Rest... rest, auto&&...) { results->emplace_back(first, rest...); });
        EXPECT_TRUE(harness.AwaitThreads([&] { return !results->empty(); }));
        Settle();
        EXPECT_EQ(results->size(), 1u);
        if constexpr (sizeof...(Rest) == 0)
            return std::get<0>(results->at(0));
        else
            return results->at(0);
    }

    StandInServers servers;
    /// Of the account with EMAIL.
    const int64_t userID;
    Harness harness;
};

}
