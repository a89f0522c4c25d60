#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace WendraGame {

/// What differs between installations of the game rather than between editions: hosts, ports and keys. The values
/// come from "deployment.ini" beside the program, or from the file that WENDRA_DEPLOYMENT names in the environment.
/// It is read on first use. Change it only before the edition is loaded, since worker threads read it freely.
namespace Deployment {

struct Host {
    std::string name;
    int port = 443;
};

/// Reads another file in place of the usual one. Throws IOException when it cannot be read.
void Load(const std::filesystem::path& file);

/// Replaces one value for this run, for example ("Hosts", "auth.first-language", "127.0.0.1:8443").
void Override(std::string_view section, std::string_view key, std::string value);

/// Any value of the file; empty when it is not there.
std::string Value(std::string_view section, std::string_view key);

/// The host of that label in the section "Hosts". A label that is missing gives a reserved, unreachable name.
Host GetHost(std::string_view label);

/// An HTTPS address on a labelled host; `path` starts with a slash.
std::string GetURL(std::string_view label, std::string_view path);

std::string PrivacyPolicyURL();

/// A file of certificates to trust beside the system's; empty for none.
std::filesystem::path ExtraTrustRoot();

/// The key the authentication server asks of a client that registers a user.
std::string RegistrationKey();

/// The seed of the file cipher's key. Throws when it is not set: files must never be written under another key.
int32_t FileCipherSeed();

/// The RSA key, in XML key-value form, that the updater's file lists are signed for.
std::string UpdaterPublicKey();

}

}
