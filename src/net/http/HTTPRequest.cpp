/*
 * Carries out HTTP/1.1 requests. Send sets the time allowed, Exchange repeats attempts across
 * failed connects and redirects, and each attempt connects, adds TLS for https, writes the request
 * and reads the reply. The game lock is released meanwhile, so the entity tags, which requests
 * share, are touched only with the lock held again. An error ends up in `exception`, while a
 * time-out adds nothing there, which is how Send knows that a second try is due.
 */
#include "net/http/HTTPRequest.h"

#include "core/Deployment.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/Platform.h"

namespace WendraGame {

namespace {

using Clock = NetworkStream::Clock;
using Seconds = NetworkStream::Seconds;

constexpr std::string_view EOL = "\r\n";
/// What a failure to connect costs of the MAX_RETRIES attempts.
constexpr int ATTEMPTS_PER_FAILED_CONNECT = 4;

std::atomic<bool> firstCall = true;
/// By address. Guarded by the game lock.
std::map<std::string, std::string> etags;

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 307;
}

}

HTTPRequest::HTTPRequest(std::string method, std::string_view address, Bytes body, std::string commandName)
    : method(std::move(method)), uri(address), commandName(std::move(commandName)),
      extraTrustRoot(Deployment::ExtraTrustRoot()) {
    bytes = std::move(body);
}

std::string HTTPRequest::GetHeader(std::string_view name) const {
    const std::vector<std::string> values = GetHeaders(name);
    return values.empty() ? "" : values.front();
}

void HTTPRequest::Send(float timeOutSeconds, bool retry) {
    const GameLock::Release unlocked;
    if (acceptGzip) SetHeader("Accept-Encoding", "gzip");
    // The second try has a deadline of its own: a limit of 30 seconds and the default 15 allow
    // about 45 in all.
    if (!TryExchange(timeOutSeconds) && retry) TryExchange(waits.secondTry);
    State = HTTPRequestState::Done;
}

bool HTTPRequest::TryExchange(float timeOutSeconds) {
    State = HTTPRequestState::Initializing;
    try {
        // Fixed once, so that all attempts and redirects draw on the same time.
        Exchange(Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(timeOutSeconds)));
        return true;
    } catch (const DeadlineException&) {
        Log::Warning("Send method time out in state {}", State);
    } catch (const IOException& error) {
        exception = error.what();
    } catch (const std::exception& error) {
        Log::Info("Unhandled Exception, aborting request: {}", error.what());
        Log::Exception(error, commandName);
        exception = error.what();
    }
    // The reply may be half read, since it is created before its first byte arrives.
    response.reset();
    return exception.has_value();
}

void HTTPRequest::Exchange(Clock::time_point deadline) {
    // The budget is 5. Two failed connects use it up, going from 0 to 4 to 8, and so do one
    // failure and one redirect, or five redirects.
    for (int attempts = 0; attempts < MAX_RETRIES;) {
        if (!Attempt(deadline)) {
            attempts += ATTEMPTS_PER_FAILED_CONNECT;
        } else if (IsRedirect(response->status)) {
            FollowRedirect();
            ++attempts;
        } else {
            // Any other status ends the loop, a 404 as well as a 200. The tag is kept under the
            // address that answered, after redirects.
            if (const std::string etag = response->GetHeader("etag"); useCache && !etag.empty()) {
                const GameLock::Hold hold;
                etags[uri.ToString()] = etag;
            }
            return;
        }
    }
    exception = "Failed to connect after too many retries";
}

bool HTTPRequest::Attempt(Clock::time_point deadline) {
    State = HTTPRequestState::StartSend;
    if (useCache) {
        const GameLock::Hold hold;
        if (const auto known = etags.find(uri.ToString()); known != etags.end())
            SetHeader("If-None-Match", known->second);
    }
    // Set for each attempt, as a redirect may have changed the host.
    SetHeader("Host", uri.Authority());

    NetworkStream stream(deadline, Seconds(waits.transfer));
    // Only a failure up to here gives false and counts as a failed connect; a later one throws
    // past the loop in Exchange.
    if (!Connect(stream) || (uri.secure && !Secure(stream))) return false;
    State = HTTPRequestState::Writing;
    stream.Write(Serialize());
    State = HTTPRequestState::Reading;
    response.emplace().ReadFromStream([&](std::span<uint8_t> buffer) { return stream.Read(buffer); });
    return true;
}

bool HTTPRequest::Connect(NetworkStream& stream) {
    State = HTTPRequestState::ConnectingTCP;
    // Whichever thread comes first takes the short wait, and for IPv4 only. With the defaults the
    // first call waits at most 2 + 10 seconds, later ones 10 + 10.
    const Seconds firstWait(firstCall.exchange(false) ? waits.firstConnect : waits.connect);
    if (stream.Connect(uri.host, uri.port, NetworkStream::Family::IPv4, firstWait) ||
        stream.Connect(uri.host, uri.port, NetworkStream::Family::IPv6, Seconds(waits.connect))) {
        State = HTTPRequestState::ConnectedTCP;
        return true;
    }
    Log::Info("Connection timed out ({}) {}", waits.connect, commandName);
    if (Platform::Facts().isDebugBuild) Log::Warning("TCP connection timed out");
    return false;
}

// A refused certificate counts like a failed connect, and nothing of the request is written. A
// DeadlineException is no IOException, so it passes through.
bool HTTPRequest::Secure(NetworkStream& stream) {
    try {
        State = HTTPRequestState::ConnectSSL;
        stream.StartTls(uri.host, extraTrustRoot, Seconds(waits.connect));
        State = HTTPRequestState::ConnectedSSL;
        return true;
    } catch (const IOException& error) {
        Log::Info("No secure connection to {}: {}", uri.host, error.what());
        if (Platform::Facts().isDebugBuild) Log::Warning("SSL connection timed out");
        return false;
    }
}

void HTTPRequest::FollowRedirect() {
    // A location that is missing or relative makes Uri throw, which ends the exchange.
    Uri target(response->GetHeader("location"));
    if (uri.secure && !target.secure) throw IOException("Refused a redirect from https to http");
    uri = std::move(target);
}

Bytes HTTPRequest::Serialize() const {
    std::string head = fmt::format("{} {} HTTP/1.1{}", Text::ToUpper(method), uri.pathAndQuery, EOL);
    for (const auto& [name, values] : headers) {
        for (const std::string& value : values)
            head += fmt::format("{}:{}{}", name, value, EOL);
    }
    // Names are stored in lower case, so this finds a length that the caller set in any spelling.
    if (!bytes.empty() && !headers.contains("content-length"))
        head += fmt::format("content-length: {}{}", bytes.size(), EOL);
    head += EOL;

    Bytes request = ToBytes(head);
    request.insert(request.end(), bytes.begin(), bytes.end());
    return request;
}

}
