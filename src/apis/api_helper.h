#pragma once

#include "apis/api_error.h"
#include "apis/diagnostic_log.h"
#include "apis/http_response.h"
#include "apis/upload_progress.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace ekyc {

class DeviceInfo;
class FailureReporter;
class ReplyGuard;
class KeyValueStore;
struct ModuleSettings;

// Request headers in the order they go on the wire.
using HeaderList = QList<std::pair<QString, QString>>;

// The one HTTP transport to the onboarding service. It knows no endpoint: it builds the
// address and the headers, writes the diagnostic lines and hands the raw answer back, whatever
// its status code; endpoint_call.h judges it. Headers are read from the shared store for every
// request, so a token stored by one step is sent by every later request.
//
// Every operation fails with ServiceUnreachable when no HTTP answer came: no connection, or a
// request the transport ends itself (an answer longer than the settings allow, a request past its
// deadline, a certificate chain without any of the pins); with ApiError when the store or the file
// cannot be read or the helper is going. A helper that goes ends the requests it still runs
// (cancelRequests()), so each of its tasks completes; the network manager and the reporter must
// outlive it.
class ApiHelper {
public:
    ApiHelper(QNetworkAccessManager &network, KeyValueStore &store, DeviceInfo &deviceInfo,
              const FailureReporter &reporter, const ModuleSettings &settings);
    ~ApiHelper();
    ApiHelper(const ApiHelper &) = delete;
    ApiHelper &operator=(const ApiHelper &) = delete;

    QString getUrl() const;
    std::optional<QString> getJWT() const;
    HeaderList getHeader();
    HeaderList getHeaderFileUPload();

    QCoro::Task<HttpResponse> get(QString path);
    // get() without the answer's log line, for answers too large to log.
    QCoro::Task<HttpResponse> getNoLog(QString path);
    // Without a body the request carries none.
    QCoro::Task<HttpResponse> post(QString path, std::optional<QByteArray> body = std::nullopt);
    // One multipart file part "file" named name + ".jpeg".
    QCoro::Task<HttpResponse> upload(QString path, QString filePath, QString name, UploadProgress progress = {});
    QCoro::Task<HttpResponse> uploadVideo(QString filePath, UploadProgress progress = {});

    // Ends every request of this helper still running, telling no one, and fails every later one
    // before it is sent: for an owner going away. The waiting coroutines end now, with ApiError,
    // while the owner is still whole. A reply the network manager took down without finishing would
    // leave its coroutine suspended for good.
    void cancelRequests();

    // Where the endpoints tell the customer about the requests of this helper that failed.
    const FailureReporter &reporter() const { return m_reporter; }

private:
    struct FilePart {
        QString fileName;
        QByteArray contentType;
    };

    struct DeleteLater {
        void operator()(QObject *object) const { object->deleteLater(); }
    };
    using ReplyHandle = std::unique_ptr<QNetworkReply, DeleteLater>;
    struct Running {
        ReplyHandle reply;
        ReplyGuard *guard; // the reply's child
    };

    HeaderList headerSet(const QString &contentType);
    // Sends what `send` sends, unless the helper was cancelled; the reply is then one of this
    // helper's running requests, held to the settings' bounds, until finish() has it.
    Running start(const std::function<QNetworkReply *()> &send);
    // Waits for the whole answer; fails with ServiceUnreachable when none came.
    QCoro::Task<HttpResponse> finish(Running running);
    QString deviceType();
    std::optional<QString> readStore(const QString &key) const;
    DiagnosticLog diagnostics() const;
    QNetworkRequest request(const QString &address, const HeaderList &headers) const;
    // The default TLS configuration with the settings' CA file added.
    const QSslConfiguration &tlsWithCaFile() const;
    QCoro::Task<HttpResponse> read(QString path, bool logResponse);
    QCoro::Task<HttpResponse> sendFile(QString path, QString filePath, FilePart part, UploadProgress progress);

    QNetworkAccessManager &m_network;
    KeyValueStore &m_store;
    DeviceInfo &m_deviceInfo;
    const FailureReporter &m_reporter;
    const ModuleSettings &m_settings;
    bool m_cancelling = false;
    struct CaFileTls {
        QString caFile;
        QSslConfiguration configuration;
    };
    mutable std::optional<CaFileTls> m_tls;
    QList<QPointer<QNetworkReply>> m_running;
};

} // namespace ekyc
