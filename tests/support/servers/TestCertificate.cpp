/*
 * Makes a fresh P-256 key and a certificate signed with that same key, and writes both as PEM
 * files, replacing what was there. The shared pointers free the OpenSSL objects on every way out,
 * exceptions included.
 */
#include "support/servers/TestCertificate.h"

#include "engine/base/Exceptions.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace WendraGame {

void WriteTestCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                          const std::string& subject, int daysLeft) {
    constexpr long DAY = 24 * 60 * 60;
    const std::shared_ptr<EVP_PKEY> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::shared_ptr<X509> owner(X509_new(), X509_free);
    X509* certificate = owner.get();

    // Extensions, such as the subject names added below, need version 3.
    X509_set_version(certificate, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -30 * DAY);
    // With daysLeft at -1 the certificate was valid from 30 days ago until yesterday: expired, but
    // with its dates in order.
    X509_gmtime_adj(X509_getm_notAfter(certificate), daysLeft * DAY);
    X509_set_pubkey(certificate, key.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const uint8_t*>("Stand-in"), -1, -1, 0);
    // Issuer and subject are the same, so the file can serve as its own trust root.
    X509_set_issuer_name(certificate, name);
    const std::shared_ptr<X509_EXTENSION> names(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, subject.c_str()), X509_EXTENSION_free);
    X509_add_ext(certificate, names.get(), -1);
    // The signature covers all fields, so it comes after the last change.
    X509_sign(certificate, key.get(), EVP_sha256());

    const std::shared_ptr<BIO> certificateOut(BIO_new_file(certificateFile.c_str(), "w"), BIO_free);
    const std::shared_ptr<BIO> keyOut(BIO_new_file(keyFile.c_str(), "w"), BIO_free);
    if (!certificateOut || !keyOut || !PEM_write_bio_X509(certificateOut.get(), certificate) ||
        !PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        throw IOException("Could not write " + certificateFile.string());
}

}
