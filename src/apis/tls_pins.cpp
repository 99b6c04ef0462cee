#include "apis/tls_pins.h"

#include <QCryptographicHash>
#include <QSslKey>

namespace ekyc::tls_pins {

namespace {
constexpr QLatin1StringView prefix("sha256/");
constexpr qsizetype digestSize = 32;
} // namespace

std::optional<QList<QByteArray>> parse(const QString &text)
{
    QList<QByteArray> digests;
    for (const QString &entry : text.split(u',')) {
        const QString pin = entry.trimmed();
        if (!pin.startsWith(prefix))
            return std::nullopt;
        const QByteArray::FromBase64Result digest =
            QByteArray::fromBase64Encoding(pin.mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!digest || digest.decoded.size() != digestSize)
            return std::nullopt;
        digests.append(digest.decoded);
    }
    return digests;
}

QByteArray digestOf(const QSslCertificate &certificate)
{
    // A public key's DER is its SubjectPublicKeyInfo.
    return QCryptographicHash::hash(certificate.publicKey().toDer(), QCryptographicHash::Sha256);
}

bool chainHoldsPin(const QList<QSslCertificate> &chain, const QList<QByteArray> &pins)
{
    for (const QSslCertificate &certificate : chain) {
        if (!certificate.isNull() && pins.contains(digestOf(certificate)))
            return true;
    }
    return false;
}

} // namespace ekyc::tls_pins
