#pragma once

#include "engine/base/Enum.h"
#include "net/http/HTTPResponse.h"
#include "net/http/NetworkStream.h"
#include "net/http/Uri.h"

namespace WendraGame {

WENDRA_ENUM(HTTPRequestState, int32_t, None, Initializing, StartSend, ConnectingTCP, ConnectedTCP, OpenSSL, ConnectSSL,
            ConnectedSSL, Writing, Reading, Done);

/// The client's patience, in true seconds.
struct HTTPWaits {
    /// For the run's first connect, so that a device without IPv4 soon gets to try IPv6.
    float firstConnect = 2;
    /// For a connect, and again for the handshake.
    float connect = 10;
    /// For silence while reading or writing.
    float transfer = 20;
    /// For the whole of the second try that follows a time-out.
    float secondTry = 15;
};

/// One HTTP/1.1 exchange with a server. Every attempt has a connection of its own; redirects are followed with the
/// same body, though never from https to http.
class HTTPRequest : public HTTPMessage {
public:
    static constexpr int MAX_RETRIES = 5;
    /// Change these only while no request runs.
    static inline HTTPWaits waits;

    /// The command's name is for the log. Throws FormatException for a bad address.
    HTTPRequest(std::string method, std::string_view address, Bytes body = {}, std::string commandName = {});

    /// The first of that name; empty when there is none.
    std::string GetHeader(std::string_view name) const;

    /// Runs the exchange to its end, without the game lock, and never throws. With `retry`, one that runs out of time
    /// is tried once more.
    void Send(float timeOutSeconds, bool retry);

    std::string method;
    /// Follows the redirects.
    Uri uri;
    bool acceptGzip = true;
    /// Makes the request conditional on the entity tag that this address last gave.
    bool useCache = false;

    HTTPRequestState State = HTTPRequestState::None;
    /// Of the last attempt; absent after an error or a time-out.
    std::optional<HTTPResponse> response;
    /// The message of the error that ended the exchange.
    std::optional<std::string> exception;

private:
    /// False when the time ran out.
    bool TryExchange(float timeOutSeconds);
    void Exchange(NetworkStream::Clock::time_point deadline);
    /// False when no connection could be made.
    bool Attempt(NetworkStream::Clock::time_point deadline);
    bool Connect(NetworkStream& stream);
    bool Secure(NetworkStream& stream);
    void FollowRedirect();
    Bytes Serialize() const;

    std::string commandName;
    std::filesystem::path extraTrustRoot;
};

}
