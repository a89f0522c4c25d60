#include "engine/Engine.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/platform/GameLock.h"
#include "net/FeedbackSender.h"
#include "net/PingServer.h"
#include "net/http/HTTPRequest.h"
#include "startup/TolvaniGame.h"
#include "startup/TolvaniInitializer.h"
#include "support/servers/ServerFixture.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

using namespace testing;
using Certificate = StandInServers::Certificate;

class ConnectionTest : public ServerFixture {
protected:
    // The certificate goes to the base class, because the servers must have it before StartGame
    // lets the game connect to them.
    explicit ConnectionTest(Certificate certificate = Certificate::Trusted) : ServerFixture(certificate) {
        StartGame();
    }

    // Drops the time that the callback also delivers and keeps the status, which is enough to see
    // whether an exchange worked.
    Status AskTime() {
        return Call(game(), [](auto done) { game().GetServerTime(done); });
    }
};

TEST_F(ConnectionTest, ATimeRequestIsThreeBytes) {
    const auto [status, time] = Call<Status, DateTime>(game(), [](auto done) { game().GetServerTime(done); });
    EXPECT_EQ(status, Status::OK);
    EXPECT_LT(std::abs((time - DateTime::UtcNow()).TotalSeconds()), 60);
    // Matches a list of exactly one request, so a repeated request would fail here as well as a
    // longer one.
    EXPECT_THAT(servers.Requests(Command::GET_TIME), ElementsAre(Bytes{0x0B, 0x00, 0x7F}));
}

TEST_F(ConnectionTest, CallsRunByPriorityAndThenByArrival) {
    harness.ExpectError("Networking error: broken call");
    std::vector<std::string> order;
    // Lower numbers run first, so this call heads the queue. Its exception has to be logged and
    // must not keep the others from running.
    game().QueueNetworkCall([] { throw Exception("broken call"); }, 0);
    for (const auto& [priority, name] : {std::pair{20, "20"}, {10, "10a"}, {5, "5"}, {10, "10b"}})
        game().QueueNetworkCall([&order, name] { order.push_back(name); }, priority);
    // From here on a call runs at once in the thread that queues it. That is why "inline" comes
    // first in spite of its 99, ahead of calls still waiting.
    game().ForceSingleThreaded = true;
    game().QueueNetworkCall([&] { order.push_back("inline"); }, 99);
    game().WaitUntilAllCallsFinish();
    // After "inline" the order is 5, then both tens in the order they were queued, then 20.
    EXPECT_THAT(order, ElementsAre("inline", "5", "10a", "10b", "20"));
}

TEST_F(ConnectionTest, ShuttingDownFinishesTheRunningCallAndDropsTheRest) {
    // Traces the handover: the call sets 1 and waits, the test sets 2 to release it, and the call
    // ends with 3.
    int steps = 0;
    game().QueueNetworkCall([&] {
        ++steps;
        while (steps == 1)
            GameLock::Sleep(1);
        ++steps;
    });
    game().QueueNetworkCall([] { ADD_FAILURE(); });
    // Without this wait the quit could come before the first call has started, and that call would
    // be dropped like the second.
    ASSERT_TRUE(harness.AwaitThreads([&] { return steps == 1; }));

    ++steps;
    // Holds a reference of its own, since quitting gives up the instance and the object is still
    // used afterwards.
    const auto connection = game().shared_from_this();
    TolvaniGame::HandleQuit();
    // Reads 3 as soon as HandleQuit returns, so quitting waits for the running call to end.
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(GameServer::hasInstance() || AuthServer::hasInstance() || LogServer::hasInstance());
    connection->QueueNetworkCall([] { ADD_FAILURE(); });
    EXPECT_FALSE(connection->IsProcessing());
}

TEST_F(ConnectionTest, TwoFailuresTakeItOfflineAndFiveSuccessesRestoreIt) {
    servers.Fail(Command::GET_TIME, Fault::HttpError, 2);
    EXPECT_EQ(AskTime(), Status::NoConnection);
    // One failure is not enough to count as unreachable; the second in a row is.
    EXPECT_FALSE(game().ServerUnReachable());
    AskTime();
    EXPECT_TRUE(game().ServerUnReachable());
    for (int successes = 1; successes <= 5; ++successes) {
        EXPECT_EQ(AskTime(), Status::OK);
        EXPECT_FALSE(game().ServerUnReachable());
        // Recovery has two stages: the first success makes the server reachable again, while
        // PoorConnection stays true for successes 1 to 4 and clears at the fifth.
        EXPECT_EQ(game().PoorConnection, successes < 5);
    }
}

TEST_F(ConnectionTest, ASignInPageIsReportedButAPacketWithTagsIsNot) {
    harness.ExpectError("Received a HTML response");
    int warnings = 0;
    WendraServerConnection::onSuspectedFirewallBlock = [&] { ++warnings; };
    // A valid reply that happens to contain a tag. Searching the body for markup alone would
    // mistake it for a sign-in page.
    servers.Answer(Command::GET_TIME, {Status::OK, {DateTime::UNIX_EPOCH, std::string("<body>")}});
    EXPECT_EQ(AskTime(), Status::OK);
    servers.Fail(Command::GET_TIME, Fault::SignInPage);
    EXPECT_EQ(AskTime(), Status::NoConnection);
    AskTime();
    EXPECT_EQ(warnings, 1);
}

TEST_F(ConnectionTest, RedirectsAreFollowedFourTimesButNeverToPlainHttp) {
    servers.Fail(Command::GET_TIME, Fault::RedirectLoop, 4);
    EXPECT_EQ(AskTime(), Status::OK);
    // The first request and four followed redirects make five requests, which meet all five
    // faults. With four faults, the fifth request is answered normally.
    servers.Fail(Command::GET_TIME, Fault::RedirectLoop, 5);
    EXPECT_EQ(AskTime(), Status::NoConnection);
    // Following this one would send the request unencrypted, so it is refused at once, whatever
    // the number of redirects so far.
    servers.Fail(Command::GET_TIME, Fault::RedirectToHttp);
    EXPECT_EQ(AskTime(), Status::NoConnection);
    EXPECT_EQ(harness.CountLogged("Refused a redirect from https to http"), 1);
}

TEST_F(ConnectionTest, AnExchangeThatRunsOutOfTimeIsTriedOnceMore) {
    ASSERT_EQ(AskTime(), Status::OK); // the first exchange also reads the system's certificates, which takes a while
    servers.Fail(Command::GET_TIME, Fault::Stall, 1);
    // Sends the bytes of a time request directly, so that the repeat is seen in HTTPRequest itself
    // and not in the connection above it.
    HTTPRequest request("post", servers.Address("/gameclient"), {0x0B, 0x00, 0x7F});
    request.Send(1, true);
    EXPECT_EQ(harness.CountLogged("Send method time out in state Reading"), 1);
    ASSERT_TRUE(request.response);
    EXPECT_EQ(request.response->bytes.at(2), 1);
}

TEST_F(ConnectionTest, AServerThatFallsSilentIsOfflineAndNoError) {
    ASSERT_EQ(AskTime(), Status::OK);
    // Shortens the waits so that the silent server is given up quickly. This comes after the first
    // exchange, which may need the normal time.
    HTTPRequest::waits.transfer = 0.3f;
    HTTPRequest::waits.secondTry = 0.3f;
    servers.Fail(Command::GET_TIME, Fault::Stall);
    EXPECT_EQ(AskTime(), Status::NoConnection);
    // The waits are static and would otherwise stay short for tests that run later in the same
    // process.
    HTTPRequest::waits = {};
    EXPECT_GE(harness.CountLogged("Error reading status: Receiving timed out"), 1);
    // An error would also end a robots' run; the harness fails the test on one.
}

TEST_F(ConnectionTest, FeedbackReachesItsEndpoint) {
    const WebRequest request = FeedbackSender::SendFeedback("Hyvä peli", "", Bytes(), "[]", "");
    request.Wait();
    EXPECT_EQ(request.Error(), "");
    // The empty e-mail address is still sent as a field, while the two other empty arguments leave
    // none.
    EXPECT_THAT(servers.Forms("/feedback"),
                ElementsAre(ElementsAre(Pair("email", ""), Pair("feedback", "Hyvä peli"), Pair("log", "[]"),
                                        Pair("version", MatchesRegex(R"(\(1\)Pimora .* v[0-9]+ Linux)")))));
}

TEST_F(ConnectionTest, APingLocksThePanelUntilTheAnswerComes) {
    harness.StartSceneText(R"(
- name: Panel
  CanvasGroup: {}
  PingServer: {canvasGroup: ., logPingEvent: [{call: PrintServerTime}]}
  ServerConnectionChecker: {obj: Marker, serverToMonitor: Logs}
  children:
    - name: Marker
)");
    const Ref<SceneObject> panel = harness.Find("Panel");
    panel->GetComponent<PingServer>()->PingLog();
    // Checked before Settle, so the panel must be locked by PingLog itself and not by the answer.
    EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->interactable);
    Settle();
    EXPECT_TRUE(panel->GetComponent<CanvasGroup>()->interactable);
    EXPECT_EQ(harness.CountLogged("Server time is"), 1);

    // The checker keeps Marker out of reach of Find while the log server is connected. Step gives
    // it a turn to notice the shutdown.
    EXPECT_FALSE(SceneObject::Find("Marker"));
    LogServer::ShutDownInstance();
    harness.Step();
    EXPECT_TRUE(SceneObject::Find("Marker"));
}

struct BadCertificate {
    Certificate certificate;
    // Text that the log must contain, so that a refusal for some other cause does not pass.
    const char* reason;
};

class CertificateTest : public WithParamInterface<BadCertificate>, public ConnectionTest {
protected:
    // GetParam is static in GoogleTest, so it can be read here before the fixture's base class is
    // built.
    CertificateTest() : ConnectionTest(GetParam().certificate) {}
};

TEST_P(CertificateTest, IsRefusedBeforeAnythingIsSent) {
    EXPECT_EQ(AskTime(), Status::NoConnection);
    // The connection has to fail during the handshake. A check made later would already have
    // handed the request to the wrong server.
    EXPECT_EQ(servers.Count(Command::GET_TIME), 0);
    EXPECT_EQ(harness.CountLogged(GetParam().reason), 2);
    // Feedback travels as a WebRequest and not through the game connection, so the refusal is
    // tested for it separately.
    const WebRequest feedback = FeedbackSender::SendFeedback("text", "", Bytes(), "", "");
    feedback.Wait();
    EXPECT_FALSE(feedback.Succeeded());
}

INSTANTIATE_TEST_SUITE_P(Bad, CertificateTest,
                         Values(BadCertificate{Certificate::Untrusted, "self-signed"},
                                BadCertificate{Certificate::Expired, "has expired"},
                                BadCertificate{Certificate::ForAnotherHost, "mismatch"}));

TEST(ShippedDeploymentTest, NothingWaitsForANetworkEvenWhenSignedIn) {
    Harness harness;
    harness.AllowError("does not have a SceneName value");
    GameConstants::SelectEdition(GameID::Pimora);
    TolvaniInitializer::Initialize();
    // The adult is put together by hand with a token, as there is no server to sign in to.
    const auto adult = std::make_shared<User>(5, "adult@example.org");
    adult->AuthToken = "token";
    UserHandler::Instance().AddUser(adult);
    UserHandler::Instance().SelectUser(5);
    PlayerHandler::SetCurrentPlayer(CreateSavedPlayer("Aino", 42));
    PlayerHandler::CurrentPlayer()->progress()->GetLetterCase();

    EXPECT_FALSE(AuthServer::ConnectionAvailable() || GameServer::ConnectionAvailable() ||
                 LogServer::ConnectionAvailable());
    // Going to the background and back must not start a connection attempt either, so the status
    // stays UNKNOWN.
    Engine::SetSuspended(true);
    Engine::SetSuspended(false);
    EXPECT_EQ(GameServer::Instance().connectionStatus, ServerConnectionStatus::UNKNOWN);

    // Starts empty, so a callback that never came can be told from one that brought a status.
    std::optional<WendraStatusCode> result;
    GameServer::Instance().GetServerTime([&](WendraStatusCode status, DateTime) { result = status; });
    harness.Step();
    EXPECT_EQ(result, WendraStatusCode::NoConnection);
    TolvaniGame::HandleQuit();
    EXPECT_EQ(harness.CountLogged("Response failed"), 0);
}

}
}
