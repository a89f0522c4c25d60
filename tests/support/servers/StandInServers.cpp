/*
 * Serves the game's commands, forms and files from one TLS server on the loopback address. A
 * request is recorded first, then meets any fault set for it, and otherwise is carried out on the
 * shared ServerData. Handlers run on httplib's threads while a test calls in from its own, so both
 * sides go through Host's mutex. Recover raises a counter and signals a condition variable, which
 * frees the handlers that are stalling or trickling.
 */
#include "support/servers/StandInServers.h"

#include "core/Deployment.h"
#include "core/files/FileOperations.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "net/protocol/WendraResponsePacket.h"
#include "support/servers/TestCertificate.h"

#include <httplib.h>

namespace WendraGame {

namespace {

namespace fs = std::filesystem;
using Certificate = StandInServers::Certificate;
using Fault = StandInServers::Fault;
using httplib::Request;
using httplib::Response;

constexpr const char* LOOPBACK = "127.0.0.1";
constexpr const char* BINARY = "application/octet-stream";

struct Endpoint {
    const char* path;
    int protocolVersion;
    int firstCommand;
    int lastCommand;

    bool Serves(WendraServerCommands command) const {
        const int number = static_cast<int>(command);
        // GET_TIME is answered at each endpoint, whatever its range. "/gameclient" takes 40 to 79
        // besides; command 80 there gets InvalidCommand.
        return command == WendraServerCommands::GET_TIME || (number >= firstCommand && number <= lastCommand);
    }
};

// The routes keep references to these entries, so they must outlive the server.
constexpr Endpoint ENDPOINTS[] = {{"/authclient", 4, 1, 39}, {"/gameclient", 11, 40, 79}, {"/logclient", 2, 80, 126}};
// Matched against the start of a line: "auth." covers a whole family of keys, "report=" just the
// one.
constexpr std::string_view SERVED_HOSTS[] = {"auth.", "game.", "log.", "report=", "common-feedback="};

/// Returns the server's own certificate; what the game is to trust is in "trusted.pem".
fs::path WriteCertificates(const fs::path& folder, Certificate kind) {
    fs::create_directories(folder);
    const std::string subject = kind == Certificate::ForAnotherHost ? "DNS:other.invalid" : "IP:127.0.0.1";
    const int daysLeft = kind == Certificate::Expired ? -1 : 365;
    WriteTestCertificate(folder / "trusted.pem", folder / "key.pem", subject, daysLeft);
    if (kind != Certificate::Untrusted) return folder / "trusted.pem";
    // Overwrites key.pem, which must fit the certificate returned. The order matters: written the
    // other way round, the key would belong to trusted.pem and the server could not use it with
    // stranger.pem.
    WriteTestCertificate(folder / "stranger.pem", folder / "key.pem", subject, daysLeft);
    return folder / "stranger.pem";
}

std::string DeploymentText(const fs::path& folder, int port) {
    std::string text;
    for (std::string line :
         Text::SplitLines(FileOperations::ReadTextFile(Platform::ExecutableFolder() / "deployment.ini"))) {
        if (line.starts_with(';')) continue;
        const std::string key = line.substr(0, line.find('='));
        if (std::ranges::any_of(SERVED_HOSTS, [&](auto start) { return line.starts_with(start); }))
            line = fmt::format("{}={}:{}", key, LOOPBACK, port);
        else if (key == "extraTrustRoot")
            line = fmt::format("{}={}", key, fs::absolute(folder / "trusted.pem").string());
        text += line + "\n";
    }
    return text;
}

constexpr auto TRICKLE_PAUSE = std::chrono::seconds(1);

/// States the length, sends three bytes that would pass for an answer, and hangs up.
void SendCutBody(Response& response, size_t statedLength) {
    // Returning false makes httplib drop the connection. With 1000 bytes stated, the client is
    // left 997 short.
    response.set_content_provider(statedLength, BINARY, [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("\x0B\x00\x01", 3);
        return false;
    });
}

}

class StandInServers::Host {
public:
    // A script whose timesLeft has reached 0 stays in the map but no longer counts.
    struct Script {
        std::variant<Fault, ServerAnswer> outcome;
        int timesLeft;
    };

    // The certificates are written while the server member is being built, so httplib finds both
    // files when it opens them.
    Host(const fs::path& folder, Certificate certificate, int wantedPort)
        : folder(folder), server(WriteCertificates(folder, certificate).c_str(), (folder / "key.pem").c_str()) {
        AddRoutes();
        // Either way of binding yields -1 on failure.
        port = wantedPort ? (server.bind_to_port(LOOPBACK, wantedPort) ? wantedPort : -1)
                          : server.bind_to_any_port(LOOPBACK);
        if (port < 0) throw IOException("The stand-in servers could not open their port");
        data.registrationKey = Deployment::RegistrationKey();
        // Address needs the port, so this and the deployment file have to wait until it is bound.
        data.filesAddress = Address("/files/");
        FileOperations::WriteTextFile(folder / "deployment.ini", DeploymentText(folder, port));

        // The data is filled in before this thread starts, which is why the constructor takes no
        // lock.
        listener = std::thread([this] { server.listen_after_bind(); });
        // Once this loop ends, clients can connect. The destructor needs it too, since stop() does
        // nothing to a server that is not running yet.
        while (!server.is_running())
            std::this_thread::yield();
    }

    ~Host() {
        // Must come first: httplib waits for its handlers when it shuts down, and a stalled one
        // would keep join() from returning.
        Recover();
        server.stop();
        listener.join();
    }

    std::string Address(std::string_view path) const { return fmt::format("https://{}:{}{}", LOOPBACK, port, path); }

    void Recover() {
        const std::lock_guard lock(mutex);
        scripts.clear();
        fileFaults.clear();
        everything.reset();
        // A count, not a flag, so nothing has to be reset: a stall begun at 2 ends when this
        // reaches 3, and one begun at 3 waits for 4. The data and the recorded requests and forms
        // are kept.
        ++recoveries;
        recovered.notify_all();
    }

    const fs::path folder;
    /// Guards the five fields below.
    std::mutex mutex;
    ServerData data;
    std::map<WendraServerCommands, Script> scripts;
    std::map<std::string, Fault> fileFaults;
    std::map<WendraServerCommands, std::vector<Bytes>> requests;
    std::map<std::string, std::vector<Form>> forms;
    std::optional<Fault> everything;

private:
    using Lock = std::unique_lock<std::mutex>;

    void AddRoutes() {
        // Sends small writes at once, so that trickled bytes are not held back and merged.
        server.set_tcp_nodelay(true);
        for (const Endpoint& endpoint : ENDPOINTS)
            server.Post(endpoint.path,
                        [this, &endpoint](const Request& in, Response& out) { ServePacket(endpoint, in, out); });
        server.Post("/(error|feedback)", [this](const Request& in, Response& out) { ServeForm(in, out); });
        server.Get("/files/(.+)", [this](const Request& in, Response& out) { ServeFile(in, out); });
    }

    void ServePacket(const Endpoint& endpoint, const Request& request, Response& response) {
        const Bytes body = ToBytes(request.body);
        // Byte 2 holds the command. at() throws for a shorter body, which httplib turns into
        // status 500 and which is not recorded.
        const WendraServerCommands command{body.at(2)};
        Lock lock(mutex);
        requests[command].push_back(body);

        std::optional<ServerAnswer> answer;
        std::optional<Fault> fault = everything;
        // A scripted fault replaces the general one, but a scripted answer does not: under
        // FailEverything(HttpError) the client still gets status 500.
        if (const auto script = scripts.find(command); script != scripts.end() && script->second.timesLeft > 0) {
            --script->second.timesLeft;
            // Copied, because a stall gives up the mutex and Recover then clears scripts.
            const auto outcome = script->second.outcome;
            if (std::holds_alternative<ServerAnswer>(outcome))
                answer = std::get<ServerAnswer>(outcome);
            else
                fault = std::get<Fault>(outcome);
        }
        if (fault && Misbehave(*fault, request, response, lock)) return;
        // The lock is held here even after a stall, so the command has the data to itself.
        if (!answer) answer = Run(endpoint, command, body);
        const std::string content(AsText(answer->Encode(endpoint.protocolVersion)));
        if (fault == Fault::Trickle)
            Trickle(response, content);
        else
            response.set_content(content, BINARY);
    }

    ServerAnswer Run(const Endpoint& endpoint, WendraServerCommands command, const Bytes& body) {
        // The version is checked first: a body that starts with 10 is turned away by
        // "/gameclient", which speaks 11, whatever its command.
        if (body[0] != endpoint.protocolVersion) return WendraStatusCode::InvalidProtocolVersion;
        if (!endpoint.Serves(command)) return WendraStatusCode::InvalidCommand;
        // A request is laid out like an answer, so the game's own reader serves.
        WendraResponsePacket packet(body, command, endpoint.protocolVersion);
        return RunServerCommand(data, packet);
    }

    void ServeForm(const Request& request, Response& response) {
        Lock lock(mutex);
        Form& form = forms[request.path].emplace_back();
        for (const auto& [name, part] : request.files)
            form[name] = part.content;
        // Without a fault the response is left alone, and httplib sends an empty 200. A stalled
        // post ends the same way, since Recover resets everything before waking it.
        if (everything && !Misbehave(*everything, request, response, lock) && everything == Fault::Trickle)
            Trickle(response, "OK");
    }

    void ServeFile(const Request& request, Response& response) {
        const std::string name = request.matches[1];
        Lock lock(mutex);
        std::optional<Fault> fault = everything;
        // A fault set for this file wins over the general one, and either applies before the file
        // is looked up, so even an unknown name can meet it.
        if (fileFaults.contains(name)) fault = fileFaults.at(name);
        if (fault && Misbehave(*fault, request, response, lock)) return;
        if (!data.files.contains(name)) {
            response.status = 404;
        } else if (fault == Fault::Trickle) {
            Trickle(response, std::string(AsText(data.files.at(name))));
        } else {
            response.set_content(std::string(AsText(data.files.at(name))), BINARY);
        }
    }

    /// States the length and sends a byte a second, or the rest at once after a recovery.
    void Trickle(Response& response, std::string content) {
        // httplib calls the provider after the handler has returned, so the provider must share
        // ownership of the content.
        const auto shared = std::make_shared<std::string>(std::move(content));
        response.set_content_provider(
            shared->size(), BINARY, [this, shared, since = recoveries](size_t offset, size_t, httplib::DataSink& sink) {
                Lock lock(mutex);
                const bool whole = recovered.wait_for(lock, TRICKLE_PAUSE, [&] { return recoveries != since; });
                lock.unlock();
                // Called again with a higher offset until all is sent. For 5 bytes, a recovery
                // during the wait at offset 2 sends the remaining 3 together. The mutex is
                // released before writing, so a slow client does not hold up other requests.
                return sink.write(shared->data() + offset, whole ? shared->size() - offset : 1);
            });
    }

    /// False when the request is still to be served.
    bool Misbehave(Fault fault, const Request& request, Response& response, Lock& lock) {
        switch (fault) {
        case Fault::Stall:
            // Waiting releases the mutex; otherwise Recover could never take it to end the stall.
            recovered.wait(lock, [this, since = recoveries] { return recoveries != since; });
            return false;
        case Fault::Trickle: return false;
        case Fault::CloseEarly: SendCutBody(response, 1000); break;
        case Fault::HugeLength: SendCutBody(response, size_t{1} << 40); break;
        // The length is given because the second byte is zero, where a plain C string would end.
        case Fault::Noise: response.set_content(std::string("\x0B\x00\x01\xF3\x9C\x11\xE0\x7A", 8), BINARY); break;
        // Status 307 makes the client repeat the same method and body, and so meet the fault
        // again.
        case Fault::RedirectLoop: response.set_redirect(Address(request.path), 307); break;
        case Fault::RedirectToHttp:
            response.set_redirect(Text::Replace(Address(request.path), "https", "http"), 307);
            break;
        case Fault::SignInPage:
            response.set_content("<!doctype html><HTML><BODY>Sign in</BODY></HTML>", "text/html");
            break;
        case Fault::HttpError: response.status = 500; break;
        }
        return true;
    }

    httplib::SSLServer server;
    std::thread listener;
    int port = 0;
    std::condition_variable recovered;
    int recoveries = 0;
};

StandInServers::StandInServers(const fs::path& folder, Certificate certificate, int port)
    : host(std::make_unique<Host>(folder, certificate, port)) {}

StandInServers::~StandInServers() = default;

fs::path StandInServers::DeploymentFile() const {
    return host->folder / "deployment.ini";
}

std::string StandInServers::Address(std::string_view path) const {
    return host->Address(path);
}

StandInServers::LockedData StandInServers::Data() {
    // In `servers.Data()->AddAccount(...)` the lock lasts until the end of the statement. Calling
    // Fail, Requests or Recover on the same thread while holding it would deadlock, as the mutex
    // is not recursive.
    return {std::unique_lock(host->mutex), &host->data};
}

void StandInServers::Fail(WendraServerCommands command, Fault fault, int times) {
    const std::lock_guard lock(host->mutex);
    // Replaces whatever was scripted for the command, unused turns included.
    host->scripts[command] = {fault, times};
}

void StandInServers::Answer(WendraServerCommands command, ServerAnswer answer, int times) {
    const std::lock_guard lock(host->mutex);
    host->scripts[command] = {std::move(answer), times};
}

void StandInServers::FailEverything(Fault fault) {
    const std::lock_guard lock(host->mutex);
    host->everything = fault;
}

void StandInServers::FailFile(const std::string& name, Fault fault) {
    const std::lock_guard lock(host->mutex);
    host->fileFaults[name] = fault;
}

void StandInServers::Recover() {
    host->Recover();
}

std::vector<Bytes> StandInServers::Requests(WendraServerCommands command) const {
    const std::lock_guard lock(host->mutex);
    // Returns a copy, so a test can go through it while more requests arrive. A command not seen
    // yet gives an empty list.
    return host->requests[command];
}

std::vector<StandInServers::Form> StandInServers::Forms(const std::string& path) const {
    const std::lock_guard lock(host->mutex);
    return host->forms[path];
}

}
