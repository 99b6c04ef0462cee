#include "step_four/contract/contract_address.h"

#include <QUrl>

namespace ekyc {

std::optional<QString> contractAddress(const QString &baseUrl, const std::optional<QString> &token)
{
    if (!token || token->isEmpty())
        return std::nullopt;
    return baseUrl + QStringLiteral("contract?token=") + *token;
}

QString withoutToken(QString text, const QString &token)
{
    if (token.isEmpty())
        return text;
    const QString marker = QStringLiteral("<token>");
    text.replace(token, marker);
    // A web engine may hand the address back with the token's reserved characters escaped.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(token));
    if (encoded != token)
        text.replace(encoded, marker, Qt::CaseInsensitive);
    return text;
}

} // namespace ekyc
