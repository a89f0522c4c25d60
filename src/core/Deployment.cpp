/*
 * Answers questions about hosts, paths and keys from one ini file that the whole process shares.
 * It is read at first use, from the path in WENDRA_DEPLOYMENT or else from beside the executable.
 * Load replaces it whole, which drops earlier overrides.
 */
#include "core/Deployment.h"

#include "core/files/IniFile.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <cstdlib>

namespace WendraGame::Deployment {

namespace {

constexpr int HTTPS_PORT = 443;

IniFile& Settings() {
    static IniFile settings = [] {
        const char* chosen = std::getenv("WENDRA_DEPLOYMENT");
        IniFile file(chosen && *chosen ? chosen : Platform::ExecutableFolder() / "deployment.ini");
        // A missing file is only logged here, and lookups go on with what the empty settings give;
        // Load throws instead.
        if (!file.Read()) Log::Error("The deployment settings {} do not exist", file.Path().string());
        return file;
    }();
    return settings;
}

}

void Load(const std::filesystem::path& file) {
    IniFile loaded(file);
    if (!loaded.Read()) throw IOException(fmt::format("The deployment settings {} do not exist", file.string()));
    Settings() = std::move(loaded);
}

void Override(std::string_view section, std::string_view key, std::string value) {
    Settings().SetString(section, key, std::move(value));
}

std::string Value(std::string_view section, std::string_view key) {
    return Settings().GetString(section, key);
}

// "host:8443" gives port 8443, and "host" alone gives 443. An unset label becomes a name under
// .invalid, a domain reserved never to resolve.
Host GetHost(std::string_view label) {
    const std::string address = Value("Hosts", label);
    if (address.empty()) return {fmt::format("{}.invalid", label), HTTPS_PORT};
    const size_t colon = address.rfind(':');
    const std::optional<int> port =
        colon == std::string::npos ? std::nullopt : Format::TryParseInt(address.substr(colon + 1));
    return port ? Host{address.substr(0, colon), *port} : Host{address, HTTPS_PORT};
}

std::string GetURL(std::string_view label, std::string_view path) {
    const Host host = GetHost(label);
    if (host.port == HTTPS_PORT) return fmt::format("https://{}{}", host.name, path);
    return fmt::format("https://{}:{}{}", host.name, host.port, path);
}

std::string PrivacyPolicyURL() {
    return GetURL("web-service", Value("Paths", "privacyPolicy"));
}

std::filesystem::path ExtraTrustRoot() {
    const std::filesystem::path file = Value("Security", "extraTrustRoot");
    // A relative path starts at the settings file's folder. Empty is returned as it is, since
    // joining it would name the folder itself.
    return file.empty() ? file : Settings().Path().parent_path() / file;
}

std::string RegistrationKey() {
    return Value("Security", "registrationKey");
}

int32_t FileCipherSeed() {
    const std::optional<int> seed = Format::TryParseInt(Value("Security", "fileCipherSeed"));
    // There is no default seed: a missing or non-numeric value stops here.
    if (!seed) throw InvalidOperationException("No fileCipherSeed in " + Settings().Path().string());
    return *seed;
}

std::string UpdaterPublicKey() {
    return Value("Security", "updaterPublicKey");
}

}
