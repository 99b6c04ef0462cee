#include "tls_identity.h"

#include "private_files.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace sandbox {

namespace {

template <typename T, void (*Free)(T *)> struct Freer {
    void operator()(T *value) const { Free(value); }
};
using Certificate = std::unique_ptr<X509, Freer<X509, X509_free>>;
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Bio = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error("TLS: " + what);
}

// Ten years: a development service's certificate, trusted by its pin, not by its dates.
constexpr long validitySeconds = 10L * 365 * 24 * 3600;

void addExtension(X509 *certificate, int nid, const std::string &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr || X509_add_ext(certificate, extension, -1) != 1) {
        X509_EXTENSION_free(extension);
        fail("cannot add a certificate extension");
    }
    X509_EXTENSION_free(extension);
}

std::string subjectAltNames(const std::string &host)
{
    std::string names = "IP:127.0.0.1,DNS:localhost";
    if (host.empty() || host == "127.0.0.1" || host == "localhost") {
        return names;
    }
    const bool address = host.find_first_not_of("0123456789.:abcdefABCDEF") == std::string::npos &&
                         host.find_first_of(".:") != std::string::npos;
    return names + (address ? ",IP:" : ",DNS:") + host;
}

std::pair<Certificate, Key> make(const std::string &host)
{
    Key key(EVP_EC_gen("P-256"));
    Certificate certificate(X509_new());
    if (!key || !certificate) {
        fail("cannot make a key");
    }
    X509_set_version(certificate.get(), 2);
    std::array<unsigned char, 16> serial{};
    if (RAND_bytes(serial.data(), static_cast<int>(serial.size())) != 1) {
        fail("no random serial number");
    }
    serial[0] &= 0x7f;
    BIGNUM *number = BN_bin2bn(serial.data(), static_cast<int>(serial.size()), nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), validitySeconds);
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("ekyc-sandbox"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    // Its own anchor: a client may trust the certificate file itself as its CA.
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_subject_key_identifier, "hash");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), NID_subject_alt_name, subjectAltNames(host));
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) {
        fail("cannot sign the certificate");
    }
    return {std::move(certificate), std::move(key)};
}

std::string pemOf(const std::function<int(BIO *)> &write)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1) {
        fail("cannot encode PEM");
    }
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void store(const std::filesystem::path &folder, const Certificate &certificate, const Key &key)
{
    const auto keyPath = folder / TlsIdentity::keyFile;
    const auto certificatePath = folder / TlsIdentity::certificateFile;
    std::error_code ignored;
    std::filesystem::remove(keyPath, ignored);
    std::filesystem::remove(certificatePath, ignored);
    const std::string keyPem = pemOf(
        [&key](BIO *bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    const std::string certificatePem =
        pemOf([&certificate](BIO *bio) { return PEM_write_bio_X509(bio, certificate.get()); });
    // The certificate last: a start that finds it finds the key written whole before it.
    if (!private_files::writeNew(keyPath, keyPem)) {
        fail("cannot write " + keyPath.string());
    }
    std::ofstream out(certificatePath, std::ios::binary);
    if (!(out << certificatePem) || !out.flush()) {
        fail("cannot write " + certificatePath.string());
    }
}

std::pair<Certificate, Key> load(const std::filesystem::path &folder)
{
    const auto keyPath = folder / TlsIdentity::keyFile;
    // A key copied in with a looser mode is made owner-only again.
    if (!private_files::keepFile(keyPath)) {
        fail("cannot keep " + keyPath.string() + " private");
    }
    Bio certificateBio(BIO_new_file((folder / TlsIdentity::certificateFile).c_str(), "r"));
    Bio keyBio(BIO_new_file(keyPath.c_str(), "r"));
    Certificate certificate(certificateBio ? PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr)
                                           : nullptr);
    Key key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!certificate || !key) {
        fail("cannot read the certificate and key in " + folder.string());
    }
    return {std::move(certificate), std::move(key)};
}

std::string pinOf(X509 *certificate)
{
    unsigned char *der = nullptr;
    const int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
    if (size <= 0) {
        fail("cannot encode the public key");
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestSize = 0;
    const bool hashed =
        EVP_Digest(der, static_cast<std::size_t>(size), digest.data(), &digestSize, EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    if (!hashed) {
        fail("cannot hash the public key");
    }
    std::array<unsigned char, 4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1> text{};
    const int length = EVP_EncodeBlock(text.data(), digest.data(), static_cast<int>(digestSize));
    return "sha256/" + std::string(reinterpret_cast<const char *>(text.data()), static_cast<std::size_t>(length));
}

} // namespace

TlsIdentity::TlsIdentity(const std::filesystem::path &folder, const std::string &host)
{
    private_files::createFolders(folder);
    const bool kept = std::filesystem::exists(folder / certificateFile) && std::filesystem::exists(folder / keyFile);
    auto [certificate, key] = kept ? load(folder) : make(host);
    if (!kept) {
        store(folder, certificate, key);
    }
    m_context = SSL_CTX_new(TLS_server_method());
    if (m_context == nullptr || SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate(m_context, certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(m_context, key.get()) != 1 || SSL_CTX_check_private_key(m_context) != 1) {
        SSL_CTX_free(m_context);
        fail("the certificate and key in " + folder.string() + " do not make a TLS identity");
    }
    m_pin = pinOf(certificate.get());
}

TlsIdentity::~TlsIdentity()
{
    SSL_CTX_free(m_context);
}

} // namespace sandbox
