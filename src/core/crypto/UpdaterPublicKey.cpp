/*
 * Checks a signature against an RSA public key that the deployment settings hold as XML. Each call
 * parses the key afresh, builds an OpenSSL key from its two numbers and verifies the text's bytes
 * with it.
 */
#include "core/crypto/UpdaterPublicKey.h"

#include "core/Deployment.h"
#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <pugixml.hpp>

#include <memory>

namespace WendraGame::UpdaterPublicKey {

namespace {

// Pairs an OpenSSL object with its free function, so that it is released on every way out,
// exceptions included.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

Owned<BIGNUM> ReadNumber(pugi::xml_node key, const char* name) {
    const Bytes bytes = FromBase64(key.child_value(name));
    return {BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), BN_free};
}

/// Null when the settings hold no key.
Owned<EVP_PKEY> GetPublicRSA() {
    pugi::xml_document document;
    document.load_string(Deployment::UpdaterPublicKey().c_str());
    const Owned<BIGNUM> modulus = ReadNumber(document.child("RSAKeyValue"), "Modulus");
    const Owned<BIGNUM> exponent = ReadNumber(document.child("RSAKeyValue"), "Exponent");

    const Owned<OSSL_PARAM_BLD> builder(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    // The builder keeps pointers to the numbers until OSSL_PARAM_BLD_to_param copies them, so both
    // must live at least until that call.
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get());
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get());
    const Owned<OSSL_PARAM> parameters(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);

    const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    // A zero modulus means there is no key to build, and the result stays null.
    if (!BN_is_zero(modulus.get()) && EVP_PKEY_fromdata_init(context.get()) == 1)
        EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, parameters.get());
    return {key, EVP_PKEY_free};
}

}

bool VerifySignature(std::string_view storedHashStr, std::string_view stringRepresentation) {
    try {
        const Owned<EVP_PKEY> key = GetPublicRSA();
        const Bytes signature = FromBase64(storedHashStr);
        const ByteSpan text = AsBytes(stringRepresentation);
        const Owned<EVP_MD_CTX> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        // A null key ends the chain before OpenSSL sees it. The comparison with 1 matters, because
        // OpenSSL may report errors as negative numbers, which would count as true.
        return key && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1 &&
               EVP_DigestVerify(context.get(), signature.data(), signature.size(), text.data(), text.size()) == 1;
    } catch (const FormatException&) {
        return false;
    }
}

}
