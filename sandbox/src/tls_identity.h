#pragma once

#include <filesystem>
#include <string>

#include <openssl/ssl.h>

namespace sandbox {

// The certificate and key the sandbox serves HTTPS with: self-signed, made at the first start in
// its data folder and kept there, so that a pin a client took once holds for later starts. The key
// file is readable by its owner only.
class TlsIdentity {
public:
    static constexpr const char *certificateFile = "tls-certificate.pem";
    static constexpr const char *keyFile = "tls-key.pem";

    // Loads the pair from folder, or makes one for host (besides 127.0.0.1 and localhost) when
    // either file is missing. Throws when they cannot be read, made or used together.
    TlsIdentity(const std::filesystem::path &folder, const std::string &host);
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity &) = delete;
    TlsIdentity &operator=(const TlsIdentity &) = delete;

    SSL_CTX *context() const { return m_context; }
    // "sha256/" and the base64 of the SHA-256 of the certificate's SubjectPublicKeyInfo (DER).
    const std::string &pin() const { return m_pin; }

private:
    SSL_CTX *m_context = nullptr;
    std::string m_pin;
};

} // namespace sandbox
