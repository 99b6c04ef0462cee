#include "foundation/host_channel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace ekyc {

void JsonLinesHostChannel::invoke(const QString &method, const QString &argument)
{
    const QJsonObject line{{QStringLiteral("channel"), QStringLiteral("event")},
                           {QStringLiteral("method"), method},
                           {QStringLiteral("argument"), argument}};
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream) != size_t(bytes.size()) ||
        std::fflush(m_stream) != 0)
        throw std::runtime_error("the host event could not be written");
}

} // namespace ekyc
