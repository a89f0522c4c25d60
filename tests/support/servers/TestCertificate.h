#pragma once

#include <filesystem>
#include <string>

namespace WendraGame {

/// Writes a new key, and a certificate signed by itself that is its own trust root. `subject` is in the form
/// "IP:127.0.0.1" or "DNS:name". A negative number of days gives a certificate that has expired.
void WriteTestCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                          const std::string& subject, int daysLeft);

}
