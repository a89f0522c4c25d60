#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <filesystem>

/// The cipher of saved files, and digests. Safe on any thread.
///
/// The "insecure" operations make their key from a seed that every copy of the game has. They keep saved files from
/// casual reading and editing, and no more.
namespace WendraGame::EncryptionTool {

constexpr int16_t VERSION = 1;
constexpr int AES_LENGTH = 16;

struct EncryptionException : Exception {
    using Exception::Exception;
};

struct DecryptionException : Exception {
    using Exception::Exception;
};

/// The key and the initialisation vector of AES-128 in CBC mode with PKCS#7 padding.
struct Aes {
    Bytes key;
    Bytes iv;
};

/// With a new random vector, and a random key when none is given.
Aes CreateAes(ByteSpan encryptionKey = {});
Aes InitAES(int32_t seedNum);
Bytes GetKeyBytesInsecure(int32_t seedNum, int length);
/// From the system's cryptographic generator.
Bytes SecureRandomBytes(int length);

/// The text forms of these give and take Base64.
Bytes Encrypt(ByteSpan bytes, const Aes& aes);
std::string Encrypt(std::string_view text, const Aes& aes);
Bytes Decrypt(ByteSpan cipheredBytes, const Aes& aes);
std::string Decrypt(std::string_view text, const Aes& aes);

/// A cipher block: the 16-bit version, the initialisation vector, the ciphertext.
Bytes EncryptInsecure(ByteSpan bytes, int32_t seedNum);
std::string EncryptInsecure(std::string_view text, int32_t seedNum);
Bytes DecryptInsecure(ByteSpan cipheredBytes, int32_t seedNum);
std::string DecryptInsecure(std::string_view text, int32_t seedNum);

std::string ToHex(ByteSpan bytes, bool upperCase);
/// In lower-case hexadecimal.
std::string CalculateFileMD5Hash(const std::filesystem::path& file);
Bytes CalculateSHA1Hash(std::string_view text);
/// In Base64.
std::string CalculateSHA1FileHash(const std::filesystem::path& file);
bool ValidateFileHash(const std::filesystem::path& file, std::string_view hash);

/// The same number on every device for the same input.
int32_t GetRandomSeed(std::string_view seed);
int32_t GetRandomSeed(int32_t seed);

}
