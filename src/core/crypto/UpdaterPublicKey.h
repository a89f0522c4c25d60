#pragma once

#include <string_view>

namespace WendraGame::UpdaterPublicKey {

/// Whether `storedHashStr`, in Base64, is the update server's RSA signature (PKCS #1 v1.5, SHA-1) of the text.
/// Nothing verifies while the deployment settings hold no usable key.
bool VerifySignature(std::string_view storedHashStr, std::string_view stringRepresentation);

}
