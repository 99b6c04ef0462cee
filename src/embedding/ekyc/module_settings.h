#pragma once

#include "ekyc/export.h"
#include "ekyc/platform.h"

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace ekyc {

// What the operator configures. Nothing here is configured by the customer.
struct ModuleSettings {
    // Where the sandbox listens by default; the defaults below lead there.
    static inline const QString sandboxUrl = QStringLiteral("http://127.0.0.1:8765/");
    // Onboarding service base URL; always ends with "/" so endpoint paths append directly.
    QString baseUrl = sandboxUrl;
    // Sent as "partnerCode" in the step-one bodies; distinct from the host's PARTNER_CODE.
    // The default is the development partner key of the sandbox, not a production secret.
    QString partnerKey = QStringLiteral("SORVIK_SANDBOX_DEVELOPMENT_PARTNER_KEY_0000000001");
    // The documents and the app page the customer opens in the system's browser. The defaults are
    // the sandbox's stand-in pages on its default address; an operator names the bank's own.
    QUrl generalTermsUrl = QUrl(sandboxUrl + QStringLiteral("terms/general"));
    QUrl paymentAccountTermsUrl = QUrl(sandboxUrl + QStringLiteral("terms/payment-account"));
    QUrl debitCardTermsUrl = QUrl(sandboxUrl + QStringLiteral("terms/debit-card"));
    QUrl eBankingTermsUrl = QUrl(sandboxUrl + QStringLiteral("terms/e-banking"));
    QUrl appDownloadUrl = QUrl(sandboxUrl + QStringLiteral("app/orlune"));
    // How long a request may go without any bytes moving before it ends as a transport failure,
    // so that a service that never answers does not keep the screen busy for good.
    int requestTimeoutMs = 30000;
    // How long a request may take in all, however steadily its bytes come, before it ends as a
    // transport failure: a service that drips its answer would otherwise keep the customer waiting.
    int requestDeadlineMs = 60000;
    // The longest answer the transport reads; a longer one ends as a transport failure as soon as
    // it is seen to be longer. Far above any answer the service gives (its largest, the province
    // list, is some tens of KB), so that only a broken or hostile service reaches it.
    qint64 maxAnswerBytes = 4 * 1024 * 1024;
    // SHA-256 digests of the DER SubjectPublicKeyInfo of certificates the service may present
    // (given as "sha256/BASE64"). When there are any, a connection whose certificate chain holds
    // none of them is ended before a request goes out on it.
    QList<QByteArray> tlsPins;
    // A PEM file of certificate authorities trusted besides the system's, for a private CA.
    QString tlsCaFile;
    // Development builds write the diagnostic request and response lines.
    bool developmentBuild = false;
    Platform platform = buildPlatform();
    // Folder of the on-device model files; empty means the ones built with the module.
    QString modelDirectory;
    // How far the device cameras' sensors are turned, in degrees (0, 90, 180 or 270), for platforms that do not say.
    // A phone's front and back sensors differ (270 and 90 on most Android phones).
    int cameraSensorOrientationFront = 0;
    int cameraSensorOrientationBack = 0;
    // Which cameras the standalone app hands the module: the device's, the virtual camera that plays
    // footage, or the device's when it has any and the virtual one otherwise. A host app brings its own.
    enum class CameraChoice { Auto, Device, Virtual };
    CameraChoice camera = CameraChoice::Auto;
    // The virtual camera's own settings, as given; it checks them when it is made.
    struct VirtualCameraTexts {
        QString footage0;
        QString footage1;
        QString layout;
        QString padding;
        QString phone;
    } virtualCamera;
};

// Builds the settings from, in rising precedence: the defaults, a config file (INI), the
// environment (EKYC_BASE_URL, ...) and command-line flags (--base-url=..., ...).
class EKYC_EXPORT ModuleSettingsLoader {
public:
    struct Result {
        std::optional<ModuleSettings> settings;
        QString error; // set when settings is empty
    };

    // A config file is taken from --config=FILE, else EKYC_CONFIG.
    static Result load(const QStringList &arguments, const QProcessEnvironment &environment);
    // Names of the flags this loader understands, for --help texts.
    static QStringList flagNames();
};

} // namespace ekyc
