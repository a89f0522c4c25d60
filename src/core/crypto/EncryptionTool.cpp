/*
 * Encrypts and decrypts bytes and text with AES-128 in CBC mode through OpenSSL, and makes hashes
 * and number seeds. Each encryption and decryption ends in Transform, whose empty result the
 * callers turn into an exception. The forms that take a seed derive the key from it and store a
 * version and the IV before the ciphertext, so the seed and the block are enough to decrypt. Text
 * forms wrap the bytes in Base64.
 */
#include "core/crypto/EncryptionTool.h"

#include "core/files/FileErrors.h"
#include "core/math/MersenneTwister.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <fstream>

namespace WendraGame::EncryptionTool {

namespace {

// The numbers are passed to EVP_CipherInit, which takes 1 for encryption and 0 for decryption.
enum class Direction { Decrypt = 0, Encrypt = 1 };

std::optional<Bytes> Transform(ByteSpan input, const Aes& aes, Direction direction) {
    // OpenSSL reads 16 bytes each for key and IV through bare pointers and cannot see their
    // lengths, so another length must be stopped here.
    if (aes.key.size() != AES_LENGTH || aes.iv.size() != AES_LENGTH) return std::nullopt;
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes when encrypting, so one spare block is enough: 20 bytes become
    // 32, and 16 bytes also become 32.
    Bytes output(input.size() + AES_LENGTH);
    int length = 0;
    int finalLength = 0;
    // The order is fixed, and || stops at the first failure. The final step writes behind what the
    // update wrote; when decrypting, it also fails on wrong padding.
    if (!cipher ||
        !EVP_CipherInit(cipher.get(), EVP_aes_128_cbc(), aes.key.data(), aes.iv.data(), static_cast<int>(direction)) ||
        !EVP_CipherUpdate(cipher.get(), output.data(), &length, input.data(), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(cipher.get(), output.data() + length, &finalLength))
        return std::nullopt;
    output.resize(length + finalLength);
    return output;
}

// Good for one hash: add any amount of data, then call Finish once.
class Digest {
public:
    explicit Digest(const EVP_MD* algorithm) {
        if (!context || !EVP_DigestInit(context.get(), algorithm)) throw Exception("Could not start a digest");
    }

    Digest& Add(ByteSpan bytes) {
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size());
        return *this;
    }

    Digest& AddFile(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) ThrowLastFileError(file);
        std::array<char, 16384> chunk;
        // The last read usually comes up short and sets the fail state, so the loop goes by
        // gcount. A file of 40000 bytes is read as 16384, 16384 and 7232.
        while (stream.read(chunk.data(), chunk.size()).gcount() > 0)
            Add(AsBytes({chunk.data(), static_cast<size_t>(stream.gcount())}));
        // Tells a read error from the normal end of the file; otherwise the hash of a part would
        // pass for that of the whole.
        if (stream.bad()) throw IOException("Could not read " + file.string());
        return *this;
    }

    Bytes Finish() {
        // The algorithm sets the size: 16 bytes for MD5, 20 for SHA-1.
        Bytes digest(EVP_MD_CTX_get_size(context.get()));
        EVP_DigestFinal(context.get(), digest.data(), nullptr);
        return digest;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

}

// An empty key is replaced by a random one, which the caller must keep to decrypt later. A key of
// the wrong length is accepted here and fails in Transform.
Aes CreateAes(ByteSpan encryptionKey) {
    return {encryptionKey.empty() ? SecureRandomBytes(AES_LENGTH) : Bytes(encryptionKey.begin(), encryptionKey.end()),
            SecureRandomBytes(AES_LENGTH)};
}

Aes InitAES(int32_t seedNum) {
    return CreateAes(GetKeyBytesInsecure(seedNum, AES_LENGTH));
}

// The same seed must give the same key in each run. Another generator, range or order of draws
// would make stored data unreadable.
Bytes GetKeyBytesInsecure(int32_t seedNum, int length) {
    MersenneTwister generator(seedNum);
    Bytes key(length);
    for (uint8_t& byte : key)
        byte = RandRange::RandInt(generator, 0, 128);
    return key;
}

Bytes SecureRandomBytes(int length) {
    Bytes bytes(length);
    if (RAND_bytes(bytes.data(), length) != 1) throw Exception("The system has no secure random numbers");
    return bytes;
}

Bytes Encrypt(ByteSpan bytes, const Aes& aes) {
    std::optional<Bytes> ciphertext = Transform(bytes, aes, Direction::Encrypt);
    if (!ciphertext) throw EncryptionException("Could not encrypt bytes");
    return std::move(*ciphertext);
}

std::string Encrypt(std::string_view text, const Aes& aes) {
    try {
        return ToBase64(Encrypt(AsBytes(text), aes));
    } catch (const Exception&) {
        // Keeps the first exception nested inside, so the cause can still be logged.
        std::throw_with_nested(EncryptionException("Could not encrypt string"));
    }
}

Bytes Decrypt(ByteSpan cipheredBytes, const Aes& aes) {
    std::optional<Bytes> plaintext = Transform(cipheredBytes, aes, Direction::Decrypt);
    if (!plaintext) throw DecryptionException("Could not decrypt bytes");
    return std::move(*plaintext);
}

std::string Decrypt(std::string_view text, const Aes& aes) {
    try {
        // Base64 is decoded inside the try, so an Exception from it also reaches the caller as a
        // DecryptionException.
        return std::string(AsText(Decrypt(FromBase64(text), aes)));
    } catch (const Exception&) {
        std::throw_with_nested(DecryptionException("Could not decrypt string"));
    }
}

// The block is the version (2 bytes), the IV (16) and the ciphertext: 20 bytes of input give 2 +
// 16 + 32 = 50. DecryptInsecure reads the parts in this order, so both must change together. The
// IV is new each time, so equal input gives different blocks.
Bytes EncryptInsecure(ByteSpan bytes, int32_t seedNum) {
    const Aes aes = InitAES(seedNum);
    ByteWriter block;
    block.WriteInt16(VERSION);
    block.WriteBytes(aes.iv);
    block.WriteBytes(Encrypt(bytes, aes));
    return std::move(block.bytes);
}

std::string EncryptInsecure(std::string_view text, int32_t seedNum) {
    return ToBase64(EncryptInsecure(AsBytes(text), seedNum));
}

Bytes DecryptInsecure(ByteSpan cipheredBytes, int32_t seedNum) {
    if (cipheredBytes.size() < sizeof VERSION + AES_LENGTH) throw ArgumentException("The cipher block is too short");
    ByteReader block(cipheredBytes);
    const int16_t version = block.ReadInt16();
    // Another version is only logged; decryption goes on with the same layout.
    if (version != VERSION) Log::Error("Stored encryption version is {}, current is {}", version, VERSION);
    const Aes aes{GetKeyBytesInsecure(seedNum, AES_LENGTH), block.ReadBytes(AES_LENGTH)};
    return Decrypt(block.ReadSpan(block.Remaining()), aes);
}

std::string DecryptInsecure(std::string_view text, int32_t seedNum) {
    return std::string(AsText(DecryptInsecure(FromBase64(text), seedNum)));
}

std::string ToHex(ByteSpan bytes, bool upperCase) {
    // Qualified, because the plain name would find this function instead.
    const std::string hex = WendraGame::ToHex(bytes);
    return upperCase ? Text::ToUpper(hex) : hex;
}

std::string CalculateFileMD5Hash(const std::filesystem::path& file) {
    return ToHex(Digest(EVP_md5()).AddFile(file).Finish(), false);
}

Bytes CalculateSHA1Hash(std::string_view text) {
    return Digest(EVP_sha1()).Add(AsBytes(text)).Finish();
}

std::string CalculateSHA1FileHash(const std::filesystem::path& file) {
    return ToBase64(Digest(EVP_sha1()).AddFile(file).Finish());
}

bool ValidateFileHash(const std::filesystem::path& file, std::string_view hash) {
    // Compares Base64 text exactly, letter case included. A file that cannot be read throws
    // instead of giving false.
    return CalculateSHA1FileHash(file) == hash;
}

int32_t GetRandomSeed(std::string_view seed) {
    const Bytes digest = CalculateSHA1Hash(seed);
    // Only the first four bytes of the digest are used, so equal text gives an equal seed.
    return ByteReader(digest).ReadInt32();
}

int32_t GetRandomSeed(int32_t seed) {
    ByteWriter writer;
    writer.WriteInt32(seed);
    // Hashes the number's four bytes, not its digits, so 7 and "7" are different input.
    return GetRandomSeed(AsText(writer.bytes));
}

}
