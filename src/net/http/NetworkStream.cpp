/*
 * Opens a TCP connection, puts TLS on it if asked, and moves bytes with a limit on each wait.
 * Connect comes first, then StartTls if wanted, then Write and Read. The socket does not block:
 * Await does its waiting, and tells apart the deadline, the caller's own limit and the time of
 * giving up. TLS works on memory, and PumpTls carries its bytes through the same SendRaw and
 * ReceiveRaw that plain traffic uses. The give-up times and the TLS context are shared by all
 * streams.
 */
#include "net/http/NetworkStream.h"

#include "engine/web/WebRequest.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <future>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace WendraGame {

namespace {

constexpr size_t TLS_RECORD_BYTES = 16 * 1024;
/// How often a wait looks whether the game has given up on its servers.
constexpr auto GIVE_UP_POLL = std::chrono::milliseconds(50);

constexpr NetworkStream::Clock::rep NEVER = NetworkStream::Clock::time_point::max().time_since_epoch().count();

/// For good, and for now.
std::atomic<NetworkStream::Clock::rep> givingUpAt{NEVER};
// Kept apart, so that WaitAgain can lift this one and leave the other standing; the earlier of the
// two applies.
std::atomic<NetworkStream::Clock::rep> givingUpForNowAt{NEVER};

NetworkStream::Clock::time_point GivingUpAt() {
    return NetworkStream::Clock::time_point(
        NetworkStream::Clock::duration(std::min(givingUpAt.load(), givingUpForNowAt.load())));
}

void ThrowIfGivenUp() {
    if (NetworkStream::GivenUp()) throw GivenUpException("The game no longer waits for the server");
}

using AddressList = std::shared_ptr<addrinfo>;

/// The system's look-up cannot be interrupted, so it runs on a thread that is left behind when it takes too long.
AddressList LookUp(const std::string& host, int port, int family, NetworkStream::Clock::time_point until) {
    if (WebRequest::IsReservedHost(host)) return nullptr;
    // Captures copies, because the thread may outlive this call and its arguments.
    std::packaged_task<AddressList()> lookUp([=] {
        const addrinfo hints{.ai_family = family, .ai_socktype = SOCK_STREAM};
        addrinfo* found = nullptr;
        const bool known = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0;
        return known ? AddressList(found, freeaddrinfo) : nullptr;
    });
    std::future<AddressList> answer = lookUp.get_future();
    std::thread(std::move(lookUp)).detach();
    // Running out of time looks like an unknown host. The future of a packaged task, unlike that
    // of std::async, does not wait for the thread when it is destroyed.
    return answer.wait_until(std::min(until, GivingUpAt())) == std::future_status::ready ? answer.get() : nullptr;
}

/// Reading the system's certificates is slow, so the result is kept.
std::shared_ptr<SSL_CTX> TlsContext(const std::filesystem::path& extraTrustRoot) {
    static std::mutex mutex;
    static std::shared_ptr<SSL_CTX> context;
    static std::filesystem::path loadedRoot;

    const std::lock_guard lock(mutex);
    if (context && loadedRoot == extraTrustRoot) return context;

    const std::shared_ptr<SSL_CTX> created(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!created) throw IOException("TLS is not available");
    SSL_CTX_set_min_proto_version(created.get(), TLS1_2_VERSION);
    SSL_CTX_set_verify(created.get(), SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(created.get());
    if (!extraTrustRoot.empty() && !SSL_CTX_load_verify_file(created.get(), extraTrustRoot.c_str()))
        throw IOException("Could not read the certificates in " + extraTrustRoot.string());
    // Recorded only after the load has worked, so a failure leaves the earlier context in place.
    loadedRoot = extraTrustRoot;
    return context = created;
}

// Must run before the handshake, which would otherwise accept a trusted certificate made out to
// another host. A numeric address is matched as such; a name is also sent to the server, which may
// choose its certificate by it.
void RequireHost(SSL* tls, const std::string& host) {
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls), host.c_str())) return;
    SSL_set_hostflags(tls, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (!SSL_set1_host(tls, host.c_str()) || !SSL_set_tlsext_host_name(tls, host.c_str()))
        throw IOException("Not a valid host name");
}

std::string TlsFailure(const SSL* tls) {
    if (const long result = SSL_get_verify_result(tls); result != X509_V_OK)
        return X509_verify_cert_error_string(result);
    const char* reason = ERR_reason_error_string(ERR_get_error());
    return reason ? reason : "TLS failure";
}

// To be called right after the failed call, while errno is still its own. The two codes that pass
// mean that the caller should wait and try again.
void ThrowUnlessTransient() {
    if (errno != EAGAIN && errno != EINTR) throw IOException(std::system_category().message(errno));
}

}

void NetworkStream::GiveUpAt(Clock::time_point when) {
    const Clock::rep wanted = when.time_since_epoch().count();
    // A failed exchange loads the current value into `known`, and the loop ends once that is no
    // later than the wanted time: 80 replaces 100, but 120 does not.
    for (Clock::rep known = givingUpAt.load(); wanted < known && !givingUpAt.compare_exchange_weak(known, wanted);)
        ;
}

void NetworkStream::GiveUpForNowAt(Clock::time_point when) {
    givingUpForNowAt = when.time_since_epoch().count();
}

void NetworkStream::WaitAgain() {
    givingUpForNowAt = NEVER;
}

bool NetworkStream::GivenUp() {
    return Clock::now() >= GivingUpAt();
}

NetworkStream::~NetworkStream() {
    Close();
}

void NetworkStream::Close() {
    if (socket >= 0) close(std::exchange(socket, -1));
}

NetworkStream::Clock::time_point NetworkStream::After(Seconds wait) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(wait);
}

bool NetworkStream::Await(short events, Clock::time_point until) const {
    // When both limits have passed, the deadline wins: this throws instead of giving false.
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        ThrowIfGivenUp();
        if (now >= until) return false;
        // Rounded up, as 0.4 ms cut to 0 would make poll return at once and the loop spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(until, deadline) - now);
        pollfd watched{.fd = socket, .events = events};
        // Also true when the socket has failed or hung up; the call that follows finds the error.
        // An interrupted poll goes round again.
        if (poll(&watched, 1, static_cast<int>(std::min(left, GIVE_UP_POLL).count())) > 0) return true;
    }
    throw DeadlineException("The exchange took too long");
}

bool NetworkStream::Connect(const std::string& host, int port, Family family, Seconds wait) {
    ThrowIfGivenUp();
    // One limit for the look-up and all addresses together: of 10 seconds, a look-up of 3 leaves
    // 7.
    const Clock::time_point until = After(wait);
    const AddressList addresses =
        LookUp(host, port, family == Family::IPv4 ? AF_INET : AF_INET6, std::min(until, deadline));
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        if (ConnectTo(*address, until)) return true;
        // ConnectTo overwrites the socket, so one that failed must be closed first.
        Close();
    }
    return false;
}

bool NetworkStream::ConnectTo(const addrinfo& address, Clock::time_point until) {
    socket = ::socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(socket, address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS) return false;

    int error = 0;
    socklen_t size = sizeof error;
    // The socket becomes writable when connecting fails as well, so SO_ERROR has to tell the
    // outcome.
    return Await(POLLOUT, until) && getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

void NetworkStream::StartTls(const std::string& host, const std::filesystem::path& extraTrustRoot, Seconds wait) {
    tls.reset(SSL_new(TlsContext(extraTrustRoot).get()), SSL_free);
    if (!tls) throw IOException("TLS is not available");
    // The library works on memory: its own socket writes would raise a signal when the peer has gone.
    SSL_set_bio(tls.get(), BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    RequireHost(tls.get(), host);
    if (!PumpTls([&] { return SSL_connect(tls.get()); }, After(wait))) throw IOException("Closed during the handshake");
}

int NetworkStream::PumpTls(const std::function<int()>& operation, Clock::time_point until) {
    std::array<uint8_t, TLS_RECORD_BYTES> buffer;
    while (true) {
        // SSL_get_error also looks at this thread's error queue, where an old entry would pass for
        // a new failure.
        ERR_clear_error();
        const int result = operation();
        const int error = SSL_get_error(tls.get(), result);
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (result <= 0 && error != SSL_ERROR_WANT_READ) throw IOException(TlsFailure(tls.get()));

        // Sent before returning or waiting: what TLS wrote has so far only reached memory, and the
        // server cannot answer what it has not received.
        for (int size = 0; (size = BIO_read(SSL_get_wbio(tls.get()), buffer.data(), buffer.size())) > 0;)
            SendRaw(ByteSpan(buffer).first(size));
        if (result > 0) return result;

        const size_t size = ReceiveRaw(buffer, until);
        // Callers read 0 in their own way: a failure in StartTls and Write, the end of the stream
        // in Read.
        if (size == 0) return 0;
        BIO_write(SSL_get_rbio(tls.get()), buffer.data(), static_cast<int>(size));
    }
}

void NetworkStream::SendRaw(ByteSpan bytes) {
    while (!bytes.empty()) {
        // The wait starts anew for each part, so it limits silence and not the whole transfer.
        if (!Await(POLLOUT, After(transferWait))) throw SilenceException("Sending timed out");
        // A peer that has gone gives an error here instead of a signal. Fewer bytes than offered
        // may be taken, hence the loop.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0)
            ThrowUnlessTransient();
        else
            bytes = bytes.subspan(sent);
    }
}

size_t NetworkStream::ReceiveRaw(std::span<uint8_t> buffer, Clock::time_point until) {
    while (Await(POLLIN, until)) {
        if (const ssize_t received = recv(socket, buffer.data(), buffer.size(), 0); received >= 0) return received;
        ThrowUnlessTransient();
    }
    throw SilenceException("Receiving timed out");
}

void NetworkStream::Write(ByteSpan bytes) {
    if (!tls) return SendRaw(bytes);
    const auto write = [&] { return SSL_write(tls.get(), bytes.data(), static_cast<int>(bytes.size())); };
    // By default SSL_write has no partial success, so a positive result covers all the bytes.
    // Empty input is skipped, as a result of 0 would look like a closed connection.
    if (!bytes.empty() && !PumpTls(write, After(transferWait))) throw IOException("Closed while sending");
}

size_t NetworkStream::Read(std::span<uint8_t> buffer) {
    if (!tls) return ReceiveRaw(buffer, After(transferWait));
    return PumpTls([&] { return SSL_read(tls.get(), buffer.data(), static_cast<int>(buffer.size())); },
                   After(transferWait));
}

}
