/*
 * Compares the encryption, hashing and signature helpers with results obtained independently:
 * known generator outputs, published digests and signatures made by the openssl command, which
 * must be installed. Accepted inputs are paired with damaged or wrong ones, which pins down where
 * a helper throws and where it just returns false.
 */
#include "core/Deployment.h"
#include "core/crypto/EncryptionTool.h"
#include "core/crypto/PasswordHashTool.h"
#include "core/crypto/UpdaterPublicKey.h"
#include "support/Files.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using namespace EncryptionTool;

TEST(EncryptionTool, TheKeyFollowsTheReferenceGenerator) {
    // The generator's first outputs for 5489 are 3499211612, 581869302 and 3890346734.
    EXPECT_THAT(GetKeyBytesInsecure(5489, 3), testing::ElementsAre(92, 118, 110));
}

TEST(EncryptionTool, BlocksOfAnyVersionDecryptAndDamagedOnesFail) {
    Harness harness;
    EXPECT_EQ(DecryptInsecure(EncryptInsecure("päivä", 7), 7), "päivä");

    Bytes block = EncryptInsecure(Bytes(), 7);
    // Empty data still takes 34 bytes: two for the version, 16 for the initialisation vector and
    // one full block of padding.
    EXPECT_EQ(block.size(), 34u);
    // A different version is only reported; the block still decrypts. The missing byte further
    // down leaves an incomplete cipher block, which throws.
    block[0] = 2;
    harness.ExpectError("Stored encryption version is 2, current is 1");
    EXPECT_EQ(DecryptInsecure(block, 7), Bytes());
    block.pop_back();
    EXPECT_THAT([&] { DecryptInsecure(block, 7); }, FailsWith<DecryptionException>("Could not decrypt bytes"));
    EXPECT_THAT([] { Decrypt("not base64!", CreateAes()); },
                FailsWith<DecryptionException>("Could not decrypt string"));
}

TEST(EncryptionTool, DigestsMatchThePublishedOnes) {
    const auto file = PutFile("abc", "abc");
    EXPECT_EQ(CalculateFileMD5Hash(file), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(ValidateFileHash(file, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
    // The seed is the first four SHA-1 bytes, A9 99 3E 36, read with the lowest byte first.
    EXPECT_EQ(GetRandomSeed("abc"), 0x363E99A9);
    EXPECT_THROW(CalculateFileMD5Hash(file.parent_path() / "missing"), IOException);
}

TEST(PasswordHashTool, OnlyTheRightPasswordMatches) {
    using namespace PasswordHashTool;
    const std::string stored = CreateHash("sesame");
    EXPECT_TRUE(ValidatePassword("sesame", stored));
    EXPECT_FALSE(ValidatePassword("Sesame", stored));
    // A stored hash reads iterations:salt:hash, with salt and hash in Base64. Here that is 2
    // iterations over "salt", a published PBKDF2 example, so the format and the algorithm are both
    // pinned.
    EXPECT_TRUE(
        ValidatePassword("password", "2:c2FsdA==:" + ToBase64(FromHex("ea600e44311f192490414fa62d3027f05da0c066"))));
    EXPECT_FALSE(ValidatePassword("anything", "2:c2FsdA==:"));
    EXPECT_THROW(ValidatePassword("anything", "2:c2FsdA=="), FormatException);
}

TEST(UpdaterPublicKey, OnlyTheDeploymentsKeySignsAFileList) {
    const std::string modulus = OutputOf("openssl genrsa -out key 2048 && openssl rsa -in key -noout -modulus");
    const std::string signature = ToBase64(AsBytes(OutputOf("printf list | openssl dgst -sha1 -sign key")));
    EXPECT_FALSE(UpdaterPublicKey::VerifySignature(signature, "list"));

    // openssl prints "Modulus=" and then the number in hex, so 8 characters are skipped and 512
    // digits taken for 2048 bits. AQAB is 65537 in Base64.
    Deployment::Override("Security", "updaterPublicKey",
                         fmt::format("<RSAKeyValue><Modulus>{}</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
                                     ToBase64(FromHex(modulus.substr(8, 512)))));
    EXPECT_TRUE(UpdaterPublicKey::VerifySignature(signature, "list"));
    EXPECT_FALSE(UpdaterPublicKey::VerifySignature(signature, "another list"));
    EXPECT_FALSE(UpdaterPublicKey::VerifySignature("?", "list"));

    Deployment::Override("Security", "updaterPublicKey", "");
    EXPECT_FALSE(UpdaterPublicKey::VerifySignature(signature, "list"));
}

}
}
