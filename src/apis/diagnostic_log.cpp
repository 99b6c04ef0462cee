#include "apis/diagnostic_log.h"

#include "apis/models/json_codec.h"
#include "foundation/logging.h"

#include <vector>

namespace ekyc {

namespace {
const QString redactedMark = QStringLiteral("[REDACTED]");
const QString tooDeepMark = QStringLiteral("[REDACTED: nested deeper than %1 levels]").arg(wire::maxNesting);

// The keys whose values no line may show: tokens, the codes texted to the customer, and who the
// customer is (the ID number and every name the messages carry: as read from the card, as printed
// on it, the user names chosen for the bank's apps).
bool isSecretKey(const std::string &key)
{
    static const QStringList identityKeys{QStringLiteral("otp"),        QStringLiteral("pid"),
                                          QStringLiteral("name"),       QStringLiteral("fullname"),
                                          QStringLiteral("nameincard"), QStringLiteral("usernameregisterorlune"),
                                          QStringLiteral("zarusername")};
    const QString name = QString::fromStdString(key).toLower();
    return name == u"jwt" || name == u"authorization" || name.endsWith(u"token") || identityKeys.contains(name);
}

// Iterative, so that the walk never depends on how deep the text nests.
void redactSecretValues(wire::Json &root)
{
    std::vector<wire::Json *> pending{&root};
    while (!pending.empty()) {
        wire::Json &json = *pending.back();
        pending.pop_back();
        if (json.is_object()) {
            for (auto &[key, value] : json.items()) {
                if (isSecretKey(key) && !value.is_null())
                    value = redactedMark;
                else
                    pending.push_back(&value);
            }
        } else if (json.is_array()) {
            for (wire::Json &item : json)
                pending.push_back(&item);
        }
    }
}

QString redact(const QString &text, const std::optional<QString> &storedToken)
{
    wire::Json json;
    try {
        json = wire::parseBounded(text.toUtf8());
    } catch (const DecodeError &) {
        // Too deep to write out again; and tokens in it cannot be told from the rest without
        // walking it, so none of it is written.
        return tooDeepMark;
    }
    QString scrubbed = text;
    if (!json.is_discarded() && json.is_structured()) {
        redactSecretValues(json);
        scrubbed = QString::fromStdString(json.dump(-1, ' ', false, wire::Json::error_handler_t::replace));
    }
    if (storedToken && !storedToken->isEmpty())
        scrubbed.replace(*storedToken, redactedMark);
    return scrubbed;
}
} // namespace

DiagnosticLog::DiagnosticLog(bool enabled, std::optional<QString> storedToken)
    : m_enabled(enabled), m_storedToken(std::move(storedToken))
{
}

void DiagnosticLog::request(const QString &text) const
{
    write(QLatin1StringView("API_REQUEST: "), text);
}

void DiagnosticLog::response(const QString &text) const
{
    write(QLatin1StringView("API_RESPONSE: "), text);
}

void DiagnosticLog::write(QLatin1StringView prefix, const QString &text) const
{
    if (m_enabled)
        qCDebug(lcApi).noquote() << prefix + redact(text, m_storedToken);
}

} // namespace ekyc
