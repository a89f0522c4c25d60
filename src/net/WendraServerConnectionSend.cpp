// One request and its reply: the token's renewal, the check of what came back, and the estimate of the line's quality.
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "net/AuthServer.h"
#include "net/http/HTTPRequest.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/User.h"

namespace WendraGame {

namespace {

using Status = WendraStatusCode;

// With a caller's time-out of 10 seconds, a request of 2000 bytes is given 12.
constexpr float SECONDS_PER_REQUEST_BYTE = 0.001f;
constexpr float SERVER_TIME_TIME_OUT = 10;
// Counted down to by ConnectionFail: from 0 it takes two failures in a row to get here, from
// BEST_QUALITY seven.
constexpr int OFFLINE_QUALITY = -2;
constexpr int BEST_QUALITY = 5;
constexpr int LOGGED_PAGE_LENGTH = 4000;

// The order matters: the response may be null, so its status is read last. Status 205 counts as an
// answer just like 200, and its body is read too.
bool hasResponseFailed(const HTTPRequest& request) {
    return request.exception || !request.response ||
           (request.response->status != 200 && request.response->status != 205);
}

/// A packet may hold such tags too, in a name for example.
bool IsWebPage(ByteSpan body, int protocolVersion) {
    // The body's bytes are lowered before they are compared, so the tags given here must be in
    // lower case. An empty range means that the tag was not found.
    const auto contains = [&](std::string_view tag) {
        return !std::ranges::search(body, tag, {}, [](uint8_t byte) { return std::tolower(byte); }).empty();
    };
    // The packet check comes last and so runs only for a body with a tag in it. A valid packet
    // that holds a player's name like "<html>" is still read as a packet.
    return (contains("<html>") || contains("<body>") || contains("</body>")) &&
           !WendraResponsePacket::IsPacket(body, protocolVersion);
}

void ReportWebPage(WendraServerCommands command, ByteSpan body) {
    Log::Warning("HTML response for {}: {}", command, Text::Truncate(AsText(body), LOGGED_PAGE_LENGTH));
    Log::Error("Received a HTML response, likely firewall or sign-in page..");
    // The handler is taken out before it is posted, so it is told of the first web page only,
    // until somebody sets it again.
    if (auto notify = std::exchange(WendraServerConnection::onSuspectedFirewallBlock, nullptr))
        MainThread::Post(std::move(notify));
}

}

/// What Send was given, kept for sending it again.
struct WendraServerConnection::Exchange {
    std::shared_ptr<User> user;
    WendraRequestPacket packet;
    SendListener listener;
    float timeOutSeconds;
    int tryCount;
};

// The arguments move into a shared Exchange because renewing the token may finish on another
// thread, long after this call has returned. A tryCount of 0 allows one renewal after the server
// rejects the token; any other value allows none.
void WendraServerConnection::Send(std::shared_ptr<User> user, WendraRequestPacket packet, SendListener sendListener,
                                  float timeOutSeconds, int tryCount) {
    Attempt(std::make_shared<Exchange>(std::move(user), std::move(packet), std::move(sendListener), timeOutSeconds,
                                       tryCount));
}

// Keeps exceptions from leaving the connection: a step that throws is logged, and the listener
// hears UnknownFailure instead. If the listener throws at that point too, this is only logged.
void WendraServerConnection::Guard(const Exchange& exchange, const DefaultDelegate& step) {
    const auto succeeds = [&](const DefaultDelegate& call) {
        try {
            call();
            return true;
        } catch (const std::exception& error) {
            Log::Exception(error, EnumName(exchange.packet.GetCommand()));
            return false;
        }
    };
    if (!succeeds(step)) succeeds([&] { exchange.listener(nullptr, Status::UnknownFailure); });
}

// Both the first sending and the one after a renewal start here, so the connection and the token
// are checked anew each time.
void WendraServerConnection::Attempt(const std::shared_ptr<Exchange>& exchange) {
    Guard(*exchange, [&] {
        cancelCurrent = false;
        const std::shared_ptr<User>& user = exchange->user;
        if (!ServerConnectionAvailable()) {
            connectionStatus = ServerConnectionStatus::OFFLINE;
            Log::Warning("No internet connection");
            exchange->listener(nullptr, Status::NoConnection);
        } else if (!user || user->HasAuthToken()) {
            // A request without a user, such as the one for the server time, needs no token and
            // goes straight out.
            PostRequest(exchange);
        } else if (user->isLocal()) {
            Log::Error("Trying to use servers with local user");
            // A local user gets the same status as a missing connection, but the connection's
            // quality is left as it was.
            exchange->listener(nullptr, Status::NoConnection);
        } else {
            RenewToken(exchange);
        }
    });
}

void WendraServerConnection::PostRequest(const std::shared_ptr<Exchange>& exchange) {
    // The token may have been renewed, also by another connection, since the packet was made.
    if (exchange->user) exchange->packet.SetParameter(0, exchange->user->AuthToken);
    // The packet's bytes are taken only after the token has been put in, or a repeated request
    // would carry the rejected one.
    HTTPRequest request("post", serverSettings.ServerURL(), exchange->packet.GetPacket(ProtocolVersion()),
                        EnumName(exchange->packet.GetCommand()));
    exchange->timeOutSeconds += SECONDS_PER_REQUEST_BYTE * static_cast<float>(request.bytes.size());
    request.Send(exchange->timeOutSeconds, true);
    if (!hasResponseFailed(request)) return HandleReply(exchange, request.response->bytes);

    // The quality is updated before the listener runs, so the listener already sees the new state
    // of the connection.
    ConnectionFail();
    Log::Info("Response failed: {}{}", request.exception.value_or(""),
              request.response ? fmt::format(" status {}", request.response->status) : "");
    exchange->listener(nullptr, Status::UnknownFailure);
}

void WendraServerConnection::HandleReply(const std::shared_ptr<Exchange>& exchange, const Bytes& body) {
    const WendraServerCommands command = exchange->packet.GetCommand();
    // This has to come before parsing: a sign-in page arrives with status 200 and would otherwise
    // pass for a mere invalid packet, with nobody told of the firewall.
    if (IsWebPage(body, ProtocolVersion())) {
        ReportWebPage(command, body);
        ConnectionFail();
        return exchange->listener(nullptr, Status::NoConnection);
    }

    WendraResponsePacket reply(body, command, ProtocolVersion());
    // A reply that cannot be read counts as no connection. The listener still gets a pointer to it
    // below, so it must look at the status before it reads any parameter.
    const Status status = reply.IsValid ? reply.serverResult : Status::NoConnection;
    // Only the first rejection leads to a renewal. tryCount then goes from 0 to 1, so a second
    // InvalidAuthToken reaches the listener instead of starting an endless round.
    if (status == Status::InvalidAuthToken && exchange->user && exchange->tryCount == 0) {
        // TokenRenewed takes a token that is not empty for a new one. Were the rejected token left
        // here, a failed renewal would look like success.
        exchange->user->AuthToken.clear();
        ++exchange->tryCount;
        return RenewToken(exchange);
    }
    // Any other status, even a refusal, shows that the server was reached and raises the quality.
    if (status == Status::NoConnection)
        ConnectionFail();
    else
        ConnectionSuccess();
    // The reply lives on this stack frame, so the listener must not keep the pointer after it
    // returns.
    exchange->listener(&reply, status);
}

// CheckAuth may answer during the call or later on another thread. On the sending thread the
// exchange simply goes on; elsewhere it is queued as a network call. Either way it runs under a
// Guard of its own, since the one in Attempt may have ended by then.
void WendraServerConnection::RenewToken(const std::shared_ptr<Exchange>& exchange) {
    const auto renewed = [self = shared_from_this(), exchange, sender = std::this_thread::get_id()](Status result) {
        const auto goOn = [connection = self.get(), exchange, result] {
            Guard(*exchange, [&] { connection->TokenRenewed(exchange, result); });
        };
        // After the password dialog this is the main thread, which must not wait for the server.
        if (std::this_thread::get_id() == sender)
            goOn();
        else
            self->QueueNetworkCall(goOn, HIGH_PRIORITY);
    };
    AuthServer::Instance().CheckAuth(exchange->user, renewed);
}

// The token decides, not the result: if there is one, the request is sent, whatever the renewal
// reported.
void WendraServerConnection::TokenRenewed(const std::shared_ptr<Exchange>& exchange, Status result) {
    if (!exchange->user->AuthToken.empty()) return Attempt(exchange);
    if (result == Status::InvalidRefreshToken) {
        Log::Warning("Invalid refresh token - need to log out!");
        AuthServer::Instance().InvokeLogoutListener();
    }
    // OK without a token becomes UnknownFailure, because a listener that sees OK expects a reply
    // and would get null here.
    exchange->listener(nullptr, result == Status::OK ? Status::UnknownFailure : result);
}

void WendraServerConnection::ConnectionFail() {
    // Once the server counts as unreachable, the quality falls no further. Otherwise each failure
    // takes off one, and only the one that reaches OFFLINE_QUALITY goes on to the lines below:
    // from 1, that is the third.
    if (ServerUnReachable() || --connectionQuality > OFFLINE_QUALITY) return;
    PoorConnection = true;
    connectionQuality = 0;
    connectionStatus = ServerConnectionStatus::OFFLINE;
    Log::Warning("Connection is now offline");
}

// One success is enough for ONLINE, but PoorConnection stays set until the quality has climbed to
// BEST_QUALITY. After going offline the quality is 0, so that takes five successes without a
// failure between them.
void WendraServerConnection::ConnectionSuccess() {
    connectionStatus = ServerConnectionStatus::ONLINE;
    connectionQuality = std::min(connectionQuality + 1, BEST_QUALITY);
    if (PoorConnection && connectionQuality == BEST_QUALITY) {
        connectionQuality = 0;
        PoorConnection = false;
    }
}

void WendraServerConnection::GetServerTime(GetServerTimeCallback callback) {
    if (Game::IsDebugBuild) Log::Info("Get server time from {}", serverSettings.ServerURL());
    // The callback is captured by value, since the listener may run after this method has
    // returned.
    const auto listener = [=](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) return Report(callback, Status::NoConnection, DateTime::MIN);
        // The time is read from the reply only when the status is OK; any other status is passed
        // on with DateTime::MIN.
        Report(callback, status, status == Status::OK ? reply->GetNextParameter<DateTime>() : DateTime::MIN);
    };
    Send(nullptr, WendraRequestPacket(WendraServerCommands::GET_TIME), listener, SERVER_TIME_TIME_OUT);
}

}
