/*
 * Derives a digest from a password and a random salt, and later checks a password by deriving the
 * digest again with the count and salt read back from the stored text. Both directions go through
 * PBKDF2 and keep no state between calls.
 */
#include "core/crypto/PasswordHashTool.h"

#include "core/crypto/EncryptionTool.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace WendraGame::PasswordHashTool {

namespace {

enum StoredField { ITERATION_INDEX, SALT_INDEX, PBKDF2_INDEX };

}

std::string CreateHash(std::string_view password) {
    const Bytes salt = EncryptionTool::SecureRandomBytes(SALT_BYTES);
    const Bytes hash = PBKDF2(password, salt, PBKDF2_ITERATIONS, HASH_BYTES);
    return fmt::format("{}:{}:{}", PBKDF2_ITERATIONS, ToBase64(salt), ToBase64(hash));
}

bool ValidatePassword(std::string_view password, std::string_view goodHash) {
    const std::vector<std::string> fields = Text::Split(goodHash, ':');
    // Fewer than three fields are refused here, before the indexing below; a fourth field would be
    // ignored.
    if (fields.size() <= PBKDF2_INDEX) throw FormatException("A stored password hash has three fields");
    const int iterations = Format::ParseInt(fields[ITERATION_INDEX]);
    const Bytes salt = FromBase64(fields[SALT_INDEX]);
    const Bytes hash = FromBase64(fields[PBKDF2_INDEX]);
    // The stored count and digest length are used, not the constants, so hashes made with another
    // PBKDF2_ITERATIONS still validate. Emptiness is tested first because PBKDF2 throws for a
    // length of 0.
    return !hash.empty() && SlowEquals(hash, PBKDF2(password, salt, iterations, static_cast<int>(hash.size())));
}

Bytes PBKDF2(std::string_view password, ByteSpan salt, int iterations, int outputBytes) {
    if (iterations < 1 || outputBytes < 1) throw OutOfRangeException("PBKDF2 needs a positive count and length");
    Bytes hash(outputBytes);
    if (!PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                                static_cast<int>(salt.size()), iterations, outputBytes, hash.data()))
        throw Exception("Could not hash the password");
    return hash;
}

bool SlowEquals(ByteSpan a, ByteSpan b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}
