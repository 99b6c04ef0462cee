#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace ekyc {

// What the scripted service answers in the step-two tests.
namespace SpecialAccountAnswers {

inline const QByteArray searchPath = "/user-api/lead-auth/private/api/search/special-account";
inline const QByteArray selectPath = "/user-api/lead-auth/private/api/select/special-account";
inline const QByteArray unSelectPath = "/user-api/lead-auth/private/api/un-selected/special-account";

// One special number on offer, with its fees as the service formats them.
inline QJsonObject offer(const QString &account, const QString &online, const QString &offline)
{
    return {{QStringLiteral("account"), account},
            {QStringLiteral("onlineFeeAmount"), online},
            {QStringLiteral("offlineFeeAmount"), offline},
            {QStringLiteral("feeCurrency"), QStringLiteral("VND")}};
}

inline QByteArray envelope(const QString &status, const QJsonObject &data = {})
{
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status},
                                     {QStringLiteral("code"), QStringLiteral("X")},
                                     {QStringLiteral("message"), QStringLiteral("Thông điệp")},
                                     {QStringLiteral("path"), QStringLiteral("/p")},
                                     {QStringLiteral("requestId"), QStringLiteral("r")},
                                     {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}

} // namespace SpecialAccountAnswers

} // namespace ekyc
