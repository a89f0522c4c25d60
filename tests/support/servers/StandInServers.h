#pragma once

#include "net/protocol/WendraServerCommands.h"
#include "support/servers/ServerData.h"

#include <filesystem>
#include <mutex>

namespace WendraGame {

/// The authentication, game and log servers, the error and feedback endpoints and a file host, all on one loopback
/// port over TLS. A tool for tests and for trying the game out: see docs/servers.md.
class StandInServers {
public:
    enum class Certificate { Trusted, Untrusted, Expired, ForAnotherHost };
    /// Stall holds the request unanswered, with the connection open; Trickle answers one byte a second.
    WENDRA_NESTED_ENUM(Fault, int, Stall, Trickle, CloseEarly, Noise, HugeLength, RedirectLoop, RedirectToHttp,
                       SignInPage, HttpError);
    static constexpr int ALWAYS = INT32_MAX;

    /// The fields of a posted form, by name.
    using Form = std::map<std::string, std::string>;

    /// The servers' data, locked for as long as this lives. Do not run frames meanwhile.
    struct LockedData {
        ServerData* operator->() const { return data; }

        std::unique_lock<std::mutex> lock;
        ServerData* data;
    };

    /// Keeps the certificate and the deployment settings in the folder. Port 0 takes any that is free.
    explicit StandInServers(const std::filesystem::path& folder, Certificate certificate = Certificate::Trusted,
                            int port = 0);
    ~StandInServers();

    /// The shipped deployment settings, with every server replaced by these. For Deployment::Load.
    std::filesystem::path DeploymentFile() const;
    /// `path` starts with a slash.
    std::string Address(std::string_view path) const;

    LockedData Data();

    /// The command's next requests meet the fault, or get the answer, and are not carried out.
    void Fail(WendraServerCommands command, Fault fault, int times = ALWAYS);
    void Answer(WendraServerCommands command, ServerAnswer answer, int times = 1);
    /// Every request for that file meets the fault.
    void FailFile(const std::string& name, Fault fault);
    /// Every command, and every file, meets the fault from now on.
    void FailEverything(Fault fault);
    /// Forgets all of the above, lets stalled commands be carried out and trickling answers go out whole.
    void Recover();

    /// The bodies of the command's requests so far.
    std::vector<Bytes> Requests(WendraServerCommands command) const;
    int Count(WendraServerCommands command) const { return static_cast<int>(Requests(command).size()); }
    /// What was posted to "/error" or "/feedback".
    std::vector<Form> Forms(const std::string& path) const;

private:
    class Host;

    std::unique_ptr<Host> host;
};

}
