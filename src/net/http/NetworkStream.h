#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

struct addrinfo;
struct ssl_st;

namespace WendraGame {

/// The game is closing or being put away and waits for no server: see NetworkStream::GiveUpAt.
struct GivenUpException : IOException {
    using IOException::IOException;
};

/// The peer said nothing for longer than the stream's transfer wait: a server that is slow or holds its answer,
/// which the game meets as being offline, not as a fault in what the server sent.
struct SilenceException : IOException {
    using IOException::IOException;
};

/// The time allowed for a whole exchange has run out.
struct DeadlineException : Exception {
    using Exception::Exception;
};

/// One TCP connection, plain or under TLS. No operation outlasts its own wait or the stream's deadline; both go by
/// true time, whatever the game's clocks do.
class NetworkStream {
public:
    using Clock = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<float>;
    enum class Family { IPv4, IPv6 };

    /// `transferWait` is the longest silence while reading or writing.
    NetworkStream(Clock::time_point deadline, Seconds transferWait) : deadline(deadline), transferWait(transferWait) {}

    /// From that time on, every stream, open or yet to be opened, fails at once with an IOException: for a game that
    /// is closing, which must not wait for a server that trickles or holds its answer. Never moved later.
    static void GiveUpAt(Clock::time_point when);
    /// The same until WaitAgain, for a game that is being put away; a later call moves the time.
    static void GiveUpForNowAt(Clock::time_point when);
    static void WaitAgain();
    static bool GivenUp();
    ~NetworkStream();
    NetworkStream(const NetworkStream&) = delete;

    /// False when the host is unknown, refuses or does not answer in time.
    bool Connect(const std::string& host, int port, Family family, Seconds wait);
    /// Throws IOException, with the reason, unless the server shows in time a certificate that is trusted, in date
    /// and for this host. The file, if any, holds certificates to trust beside the system's.
    void StartTls(const std::string& host, const std::filesystem::path& extraTrustRoot, Seconds wait);

    // Both throw IOException.
    void Write(ByteSpan bytes);
    /// At least one byte, or none at the end of the stream.
    size_t Read(std::span<uint8_t> buffer);

private:
    static Clock::time_point After(Seconds wait);

    /// Whether the socket became ready by then.
    bool Await(short events, Clock::time_point until) const;
    bool ConnectTo(const addrinfo& address, Clock::time_point until);
    void Close();
    void SendRaw(ByteSpan bytes);
    size_t ReceiveRaw(std::span<uint8_t> buffer, Clock::time_point until);
    /// Repeats a TLS operation, carrying its bytes to and from the socket, until it has a result; 0 at the end.
    int PumpTls(const std::function<int()>& operation, Clock::time_point until);

    const Clock::time_point deadline;
    const Seconds transferWait;
    int socket = -1;
    std::shared_ptr<ssl_st> tls;
};

}
