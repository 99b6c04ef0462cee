#include "ekyc/module_settings.h"

#include "apis/tls_pins.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QSslCertificate>

#include <functional>
#include <limits>

namespace ekyc {

namespace {

// One row per setting: the name used in the file and as the flag, and how to store a value.
struct SettingField {
    const char *name;
    std::function<bool(ModuleSettings &, const QString &)> assign;
};

bool assignUrl(QUrl &target, const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    target = url;
    return true;
}

bool assignBool(bool &target, const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == u"1" || v == u"true" || v == u"yes" || v == u"on") {
        target = true;
        return true;
    }
    if (v == u"0" || v == u"false" || v == u"no" || v == u"off") {
        target = false;
        return true;
    }
    return false;
}

// Zero or less would switch the bound off, which is what such a setting exists to prevent.
template <typename Number> bool assignPositive(Number &target, const QString &value)
{
    bool number = false;
    const qint64 parsed = value.trimmed().toLongLong(&number);
    if (!number || parsed <= 0 || parsed > std::numeric_limits<Number>::max())
        return false;
    target = Number(parsed);
    return true;
}

bool assignText(QString &target, const QString &value)
{
    target = value;
    return true;
}

bool assignQuarterTurn(int &degrees, const QString &value)
{
    bool number = false;
    const int parsed = value.trimmed().toInt(&number);
    if (!number || parsed < 0 || parsed >= 360 || parsed % 90 != 0)
        return false;
    degrees = parsed;
    return true;
}

const std::vector<SettingField> &fields()
{
    static const std::vector<SettingField> table{
        {"base-url",
         [](ModuleSettings &s, const QString &v) {
             const QUrl url(v, QUrl::StrictMode);
             if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
                 return false;
             // Endpoint paths are appended as they are, so the base must end with "/".
             s.baseUrl = v.endsWith(u'/') ? v : v + u'/';
             return true;
         }},
        {"partner-key",
         [](ModuleSettings &s, const QString &v) {
             if (v.isEmpty())
                 return false;
             s.partnerKey = v;
             return true;
         }},
        {"general-terms-url", [](ModuleSettings &s, const QString &v) { return assignUrl(s.generalTermsUrl, v); }},
        {"payment-account-terms-url",
         [](ModuleSettings &s, const QString &v) { return assignUrl(s.paymentAccountTermsUrl, v); }},
        {"debit-card-terms-url", [](ModuleSettings &s, const QString &v) { return assignUrl(s.debitCardTermsUrl, v); }},
        {"e-banking-terms-url", [](ModuleSettings &s, const QString &v) { return assignUrl(s.eBankingTermsUrl, v); }},
        {"app-download-url", [](ModuleSettings &s, const QString &v) { return assignUrl(s.appDownloadUrl, v); }},
        {"request-timeout-ms",
         [](ModuleSettings &s, const QString &v) { return assignPositive(s.requestTimeoutMs, v); }},
        {"request-deadline-ms",
         [](ModuleSettings &s, const QString &v) { return assignPositive(s.requestDeadlineMs, v); }},
        {"max-answer-bytes", [](ModuleSettings &s, const QString &v) { return assignPositive(s.maxAnswerBytes, v); }},
        {"tls-pins",
         [](ModuleSettings &s, const QString &v) {
             const std::optional<QList<QByteArray>> pins = tls_pins::parse(v);
             if (!pins)
                 return false;
             s.tlsPins = *pins;
             return true;
         }},
        {"tls-ca-file",
         [](ModuleSettings &s, const QString &v) {
             // Checked now, so that a wrong path is told at start rather than as a failing request.
             if (QSslCertificate::fromPath(v, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString).isEmpty())
                 return false;
             s.tlsCaFile = v;
             return true;
         }},
        {"development-build", [](ModuleSettings &s, const QString &v) { return assignBool(s.developmentBuild, v); }},
        {"platform",
         [](ModuleSettings &s, const QString &v) {
             const QString p = v.trimmed().toLower();
             if (p == u"android")
                 s.platform = Platform::Android;
             else if (p == u"ios")
                 s.platform = Platform::Ios;
             else if (p == u"desktop")
                 s.platform = Platform::Desktop;
             else
                 return false;
             return true;
         }},
        {"model-dir",
         [](ModuleSettings &s, const QString &v) {
             s.modelDirectory = v;
             return true;
         }},
        // Both cameras first, so that a camera's own setting from the same source wins.
        {"camera-sensor-orientation",
         [](ModuleSettings &s, const QString &v) {
             return assignQuarterTurn(s.cameraSensorOrientationFront, v) &&
                    assignQuarterTurn(s.cameraSensorOrientationBack, v);
         }},
        {"camera-sensor-orientation-front",
         [](ModuleSettings &s, const QString &v) { return assignQuarterTurn(s.cameraSensorOrientationFront, v); }},
        {"camera-sensor-orientation-back",
         [](ModuleSettings &s, const QString &v) { return assignQuarterTurn(s.cameraSensorOrientationBack, v); }},
        {"camera",
         [](ModuleSettings &s, const QString &v) {
             const QString choice = v.trimmed().toLower();
             if (choice == u"auto")
                 s.camera = ModuleSettings::CameraChoice::Auto;
             else if (choice == u"device")
                 s.camera = ModuleSettings::CameraChoice::Device;
             else if (choice == u"virtual")
                 s.camera = ModuleSettings::CameraChoice::Virtual;
             else
                 return false;
             return true;
         }},
        {"virtual-camera-footage-0",
         [](ModuleSettings &s, const QString &v) { return assignText(s.virtualCamera.footage0, v); }},
        {"virtual-camera-footage-1",
         [](ModuleSettings &s, const QString &v) { return assignText(s.virtualCamera.footage1, v); }},
        {"virtual-camera-layout",
         [](ModuleSettings &s, const QString &v) { return assignText(s.virtualCamera.layout, v); }},
        {"virtual-camera-padding",
         [](ModuleSettings &s, const QString &v) { return assignText(s.virtualCamera.padding, v); }},
        {"virtual-camera-phone",
         [](ModuleSettings &s, const QString &v) { return assignText(s.virtualCamera.phone, v); }},
    };
    return table;
}

QString environmentName(const char *name)
{
    return QStringLiteral("EKYC_") + QString::fromLatin1(name).toUpper().replace(u'-', u'_');
}

bool apply(ModuleSettings &settings, const SettingField &field, const QString &value, const QString &origin,
           QString &error)
{
    if (field.assign(settings, value))
        return true;
    error = QStringLiteral("invalid value for %1 (%2): \"%3\"").arg(QString::fromLatin1(field.name), origin, value);
    return false;
}

bool isLoopback(const QUrl &url)
{
    const QString host = url.host();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

// What no single value shows: the base URL and the TLS settings together, whichever source gave
// each. Plain HTTP to another machine would carry the customer's token and identity readable on
// the way; only the developer's own machine may be spoken to so.
QString combinationError(const ModuleSettings &settings)
{
    const QUrl base(settings.baseUrl);
    if (base.scheme() == u"https")
        return {};
    if (!isLoopback(base))
        return QStringLiteral("base-url \"%1\" is plain http:// to a host other than this machine: the token and the "
                              "customer's data would travel unencrypted; use https://")
            .arg(settings.baseUrl);
    if (!settings.tlsPins.isEmpty())
        return QStringLiteral("tls-pins are set, but base-url \"%1\" is plain http://, where there is no certificate "
                              "to check them against; use https://")
            .arg(settings.baseUrl);
    return {};
}

} // namespace

ModuleSettingsLoader::Result ModuleSettingsLoader::load(const QStringList &arguments,
                                                        const QProcessEnvironment &environment)
{
    ModuleSettings settings;
    QString error;

    QString configFile = environment.value(QStringLiteral("EKYC_CONFIG"));
    for (const QString &argument : arguments) {
        if (argument.startsWith(u"--config="))
            configFile = argument.mid(int(qstrlen("--config=")));
    }
    if (!configFile.isEmpty()) {
        if (!QFileInfo(configFile).isReadable())
            return {std::nullopt, QStringLiteral("config file cannot be read: ") + configFile};
        QSettings file(configFile, QSettings::IniFormat);
        for (const SettingField &field : fields()) {
            const QString key = QString::fromLatin1(field.name);
            if (file.contains(key) && !apply(settings, field, file.value(key).toString(), configFile, error))
                return {std::nullopt, error};
        }
    }

    for (const SettingField &field : fields()) {
        const QString name = environmentName(field.name);
        if (environment.contains(name) && !apply(settings, field, environment.value(name), name, error))
            return {std::nullopt, error};
    }

    for (const QString &argument : arguments) {
        for (const SettingField &field : fields()) {
            const QString prefix = QStringLiteral("--") + QString::fromLatin1(field.name) + u'=';
            if (argument.startsWith(prefix) &&
                !apply(settings, field, argument.mid(prefix.size()), QStringLiteral("command line"), error))
                return {std::nullopt, error};
        }
    }
    if (const QString problem = combinationError(settings); !problem.isEmpty())
        return {std::nullopt, problem};
    return {settings, {}};
}

QStringList ModuleSettingsLoader::flagNames()
{
    QStringList names{QStringLiteral("config")};
    for (const SettingField &field : fields())
        names << QString::fromLatin1(field.name);
    return names;
}

} // namespace ekyc
