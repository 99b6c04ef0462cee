#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <optional>

namespace ekyc {

// Public-key pins, written "sha256/BASE64": the SHA-256 of a certificate's DER
// SubjectPublicKeyInfo, as `openssl ... | openssl dgst -sha256 -binary | base64` prints it. A pin
// on the key rather than on the certificate survives the certificate's renewal with the same key.
namespace tls_pins {

// The digests of a comma-separated list of pins (blanks around each allowed); nothing when an
// entry is not a pin or the list holds none.
std::optional<QList<QByteArray>> parse(const QString &text);

// The pin digest of one certificate.
QByteArray digestOf(const QSslCertificate &certificate);

// Whether any certificate of the chain carries one of the pins.
bool chainHoldsPin(const QList<QSslCertificate> &chain, const QList<QByteArray> &pins);

} // namespace tls_pins
} // namespace ekyc
