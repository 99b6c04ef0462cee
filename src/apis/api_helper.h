#pragma once

#include "apis/api_error.h"
#include "apis/diagnostic_log.h"
#include "apis/http_response.h"
#include "apis/models/json_codec.h"
#include "helpers/toast_helper.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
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
class ReplyGuard;
class KeyValueStore;
struct BaseResponseModel;
struct ModuleSettings;

// Request headers in the order they go on the wire.
using HeaderList = QList<std::pair<QString, QString>>;

// The one HTTP transport to the onboarding service. It knows no endpoint: it builds the
// address and the headers, writes the diagnostic lines, shows the generic toasts and hands the
// raw answer back. Headers are read from the shared store for every request, so a token
// stored by one step is sent by every later request.
//
// Every operation fails with ApiError (no network, an undecodable answer where one is decoded,
// an unusable store or file). A call that gets no usable answer at all (no connection, an answer
// that is not a JSON object where one is decoded) also tells the customer, with the generic
// error toast. So does one the transport ends itself: an answer longer than the settings allow,
// a request past its deadline, a certificate chain without any of the pins. A helper that goes ends the requests it
// still runs (cancelRequests()), so each of its tasks completes; the network manager must outlive it.
class ApiHelper {
public:
    ApiHelper(QNetworkAccessManager &network, KeyValueStore &store, DeviceInfo &deviceInfo, ToastHelper &toasts,
              const ModuleSettings &settings);
    ~ApiHelper();
    ApiHelper(const ApiHelper &) = delete;
    ApiHelper &operator=(const ApiHelper &) = delete;

    QString getUrl() const;
    std::optional<QString> getJWT() const;
    HeaderList getHeader();
    HeaderList getHeaderFileUPload();

    // Shows the answer's message as an error toast when its status is "FAIL"; the status code
    // is not looked at.
    QCoro::Task<HttpResponse> get(QString path);
    // get() without the answer's log line, for answers too large to log.
    QCoro::Task<HttpResponse> getNoLog(QString path);
    // Without a body the request carries none. Status code 200: the "FAIL" message as an error
    // toast; any other status code: the generic message.
    QCoro::Task<HttpResponse> post(QString path, std::optional<QByteArray> body = std::nullopt);
    // One multipart file part "file" named name + ".jpeg"; the answer is not decoded.
    QCoro::Task<HttpResponse> upload(QString path, QString filePath, QString name);
    QCoro::Task<HttpResponse> uploadVideo(QString filePath);

    // Ends every request of this helper still running, telling no one, and fails every later one
    // before it is sent: for an owner going away. The waiting coroutines end now, with ApiError,
    // while the owner is still whole. A reply the network manager took down without finishing would
    // leave its coroutine suspended for good.
    void cancelRequests();

    // The toasts the transport shows; the endpoints show theirs through the same helper.
    ToastHelper &toasts() const { return m_toasts; }

    // For the customer, whenever the service could not do what was asked.
    static const QString genericErrorMessage;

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
    // Waits for the whole answer; fails, after telling the customer, when none came.
    QCoro::Task<HttpResponse> finish(Running running);
    QString deviceType();
    std::optional<QString> readStore(const QString &key) const;
    DiagnosticLog diagnostics() const;
    QNetworkRequest request(const QString &address, const HeaderList &headers) const;
    QCoro::Task<HttpResponse> getAndToast(QString path, bool logResponse);
    QCoro::Task<HttpResponse> sendFile(QString path, QString filePath, FilePart part);
    void toastFailure(const BaseResponseModel &envelope);

    QNetworkAccessManager &m_network;
    KeyValueStore &m_store;
    DeviceInfo &m_deviceInfo;
    ToastHelper &m_toasts;
    const ModuleSettings &m_settings;
    bool m_cancelling = false;
    QList<QPointer<QNetworkReply>> m_running;
};

// The answer's model (the transport's envelope too). An answer that does not decode fails the
// call; the customer learns of it from the generic error toast, unless `alreadyTold` (the
// transport has shown it for the status).
template <typename Model> Model decodeAnswer(ToastHelper &toasts, const HttpResponse &response, bool alreadyTold)
{
    try {
        return Model::fromJson(wire::parseObject(response.body));
    } catch (const DecodeError &) {
        if (!alreadyTold)
            toasts.showError(ApiHelper::genericErrorMessage);
        throw;
    }
}

} // namespace ekyc
