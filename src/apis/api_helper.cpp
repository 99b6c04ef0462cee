#include "apis/api_helper.h"

#include "apis/api_error.h"
#include "apis/device_info.h"
#include "apis/models/json_codec.h"
#include "apis/models/response/base_response_model.h"
#include "apis/reply_guard.h"
#include "apis/request_failure.h"
#include "ekyc/key_value_store.h"
#include "ekyc/module_settings.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <QCoroNetworkReply>

#include <algorithm>
#include <memory>

namespace ekyc {

namespace {
const QString livenessPath = QStringLiteral("user-api/lead-auth/private/api/pid/liveness");
const QString contentTypeHeader = QStringLiteral("Content-Type");

QByteArray headerBytes(const QString &text)
{
    // QNetworkRequest drops a header whose value is a null QByteArray (what an absent store
    // value turns into); the service expects those headers sent empty.
    const QByteArray bytes = text.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes;
}
} // namespace

ApiHelper::ApiHelper(QNetworkAccessManager &network, KeyValueStore &store, DeviceInfo &deviceInfo,
                     const FailureReporter &reporter, const ModuleSettings &settings)
    : m_network(network), m_store(store), m_deviceInfo(deviceInfo), m_reporter(reporter), m_settings(settings)
{
}

ApiHelper::~ApiHelper()
{
    cancelRequests();
}

QString ApiHelper::getUrl() const
{
    return m_settings.baseUrl;
}

std::optional<QString> ApiHelper::getJWT() const
{
    return readStore(HostKeys::jwt);
}

HeaderList ApiHelper::getHeader()
{
    return headerSet(QStringLiteral("application/json"));
}

HeaderList ApiHelper::getHeaderFileUPload()
{
    return headerSet(QStringLiteral("multipart/form-data"));
}

HeaderList ApiHelper::headerSet(const QString &contentType)
{
    HeaderList headers{{contentTypeHeader, contentType},
                       {QStringLiteral("clientId"), clientIdentifier(m_settings.platform)},
                       {QStringLiteral("partnerCode"), readStore(HostKeys::partnerCode).value_or(QString())},
                       {QStringLiteral("campaignCode"), readStore(HostKeys::campaignCode).value_or(QString())}};
    const std::pair<QString, QString> device{QStringLiteral("deviceType"), deviceType()};
    const std::pair<QString, QString> lang{QStringLiteral("lang"), QStringLiteral("vi")};
    const std::pair<QString, QString> channel{QStringLiteral("channel"), QStringLiteral("SDK")};
    const std::optional<QString> token = getJWT();
    if (token && !token->isEmpty())
        headers << device << lang << channel
                << std::pair{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token};
    else
        headers << lang << channel << device;
    return headers;
}

QString ApiHelper::deviceType()
{
    if (const std::optional<QString> stored = readStore(HostKeys::deviceType))
        return *stored;
    const std::optional<QString> identifier = m_deviceInfo.deviceIdentifier();
    if (!identifier || identifier->isEmpty())
        return {};
    try {
        m_store.write(HostKeys::deviceType, *identifier);
    } catch (const StoreError &error) {
        throw ApiError(QStringLiteral("the device type cannot be stored: ") + QString::fromUtf8(error.what()));
    }
    return *identifier;
}

std::optional<QString> ApiHelper::readStore(const QString &key) const
{
    try {
        return m_store.read(key);
    } catch (const StoreError &error) {
        throw ApiError(QStringLiteral("the key-value store cannot be read: ") + QString::fromUtf8(error.what()));
    }
}

DiagnosticLog ApiHelper::diagnostics() const
{
    if (!m_settings.developmentBuild)
        return DiagnosticLog(false, std::nullopt);
    return DiagnosticLog(true, getJWT());
}

QNetworkRequest ApiHelper::request(const QString &address, const HeaderList &headers) const
{
    QNetworkRequest request{QUrl(address)};
    // Qt sends every header again to wherever a redirect points, Authorization included; the
    // token must not leave the service's origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Qt ends a transfer that stalls this long as cancelled; finish() fails it as for any transport
    // failure.
    request.setTransferTimeout(m_settings.requestTimeoutMs);
    if (!m_settings.tlsCaFile.isEmpty())
        request.setSslConfiguration(tlsWithCaFile());
    for (const auto &[name, value] : headers)
        request.setRawHeader(name.toUtf8(), headerBytes(value));
    return request;
}

const QSslConfiguration &ApiHelper::tlsWithCaFile() const
{
    // The file is read once for each setting it is named by, not for every request.
    if (!m_tls || m_tls->caFile != m_settings.tlsCaFile) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_settings.tlsCaFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        m_tls = CaFileTls{m_settings.tlsCaFile, tls};
    }
    return m_tls->configuration;
}

ApiHelper::Running ApiHelper::start(const std::function<QNetworkReply *()> &send)
{
    // Whatever a cancelled request's failure sets off (a retry, a screen that loads on opening) must not
    // go out: its reply would outlive everyone waiting for it.
    if (m_cancelling)
        throw ApiError(QStringLiteral("the request was not sent: its owner is going away"));
    ReplyHandle reply(send());
    auto *guard = new ReplyGuard(*reply, {m_settings.maxAnswerBytes, m_settings.requestDeadlineMs, m_settings.tlsPins});
    m_running.append(reply.get());
    return {std::move(reply), guard};
}

QCoro::Task<HttpResponse> ApiHelper::finish(Running running)
{
    const ReplyHandle reply = std::move(running.reply);
    ReplyGuard &guard = *running.guard;
    co_await reply.get();
    m_running.removeOne(reply.get());
    guard.drain();
    const QVariant statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool transportFailed =
        reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
    // Only a failure to get any usable HTTP answer is an error here; what the status code means is
    // the caller's business. A request its owner cancelled (the module going away) has nobody
    // waiting; one the time-out or the guard ended is cancelled too as far as Qt says, but the
    // customer is waiting for it.
    if (!guard.failure().isEmpty() || !statusCode.isValid() || transportFailed) {
        const QString message = QStringLiteral("the service could not be reached: ") +
                                (guard.failure().isEmpty() ? reply->errorString() : guard.failure());
        if (m_cancelling)
            throw ApiError(message);
        throw ServiceUnreachable(message);
    }
    co_return HttpResponse{statusCode.toInt(), guard.body()};
}

void ApiHelper::cancelRequests()
{
    m_cancelling = true;
    // abort() finishes the reply at once, and its coroutine runs on before abort() returns.
    for (const QPointer<QNetworkReply> &reply : std::exchange(m_running, {})) {
        if (reply)
            reply->abort();
    }
}

QCoro::Task<HttpResponse> ApiHelper::get(QString path)
{
    return read(std::move(path), true);
}

QCoro::Task<HttpResponse> ApiHelper::getNoLog(QString path)
{
    return read(std::move(path), false);
}

QCoro::Task<HttpResponse> ApiHelper::read(QString path, bool logResponse)
{
    const QString address = getUrl() + path;
    const QNetworkRequest get = request(address, getHeader());
    const DiagnosticLog log = diagnostics();
    log.request(address);
    const HttpResponse response = co_await finish(start([&] { return m_network.get(get); }));
    if (logResponse)
        log.response(response.text());
    co_return response;
}

QCoro::Task<HttpResponse> ApiHelper::post(QString path, std::optional<QByteArray> body)
{
    const QString address = getUrl() + path;
    const QNetworkRequest post = request(address, getHeader());
    const DiagnosticLog log = diagnostics();
    log.request(address);
    if (body)
        log.request(QString::fromUtf8(*body));
    const HttpResponse response =
        co_await finish(start([&] { return m_network.post(post, body.value_or(QByteArray())); }));
    if (log.enabled()) {
        // An answer is written with its message only when it decodes: one nested too deeply must
        // not be walked to find the tokens in it.
        try {
            const BaseResponseModel envelope = BaseResponseModel::fromJson(wire::parseObject(response.body));
            log.response(response.text());
            log.response(envelope.message);
        } catch (const DecodeError &) {
        }
    }
    co_return response;
}

QCoro::Task<HttpResponse> ApiHelper::upload(QString path, QString filePath, QString name, UploadProgress progress)
{
    return sendFile(std::move(path), std::move(filePath),
                    {name + QStringLiteral(".jpeg"), QByteArrayLiteral("file/jpeg")}, std::move(progress));
}

QCoro::Task<HttpResponse> ApiHelper::uploadVideo(QString filePath, UploadProgress progress)
{
    return sendFile(livenessPath, std::move(filePath), {QStringLiteral("liveness.mp4"), QByteArrayLiteral("file/mp4")},
                    std::move(progress));
}

QCoro::Task<HttpResponse> ApiHelper::sendFile(QString path, QString filePath, FilePart part, UploadProgress progress)
{
    HeaderList headers = getHeaderFileUPload();
    const DiagnosticLog log = diagnostics();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw ApiError(QStringLiteral("the file to upload cannot be read: %1 (%2)").arg(filePath, file.errorString()));

    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType);
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(part.fileName));
    filePart.setBody(file.readAll());
    multiPart->append(filePart);

    // The service cannot split the body without the boundary, and QNetworkAccessManager only
    // adds it when no Content-Type was given; so the header keeps its place and gains it here.
    for (auto &[name, value] : headers) {
        if (name == contentTypeHeader)
            value += QStringLiteral("; boundary=\"%1\"").arg(QString::fromLatin1(multiPart->boundary()));
    }
    Running running = start([&] { return m_network.post(request(getUrl() + path, headers), multiPart.get()); });
    multiPart.release()->setParent(running.reply.get());
    if (progress.receiver) {
        QObject::connect(running.reply.get(), &QNetworkReply::uploadProgress, progress.receiver,
                         [report = std::move(progress.report), told = -1](qint64 sent, qint64 total) mutable {
                             if (total <= 0)
                                 return;
                             const int percent = int(std::clamp<qint64>(sent * 100 / total, 0, 100));
                             if (percent != told)
                                 report(told = percent);
                         });
    }
    const HttpResponse response = co_await finish(std::move(running));
    log.response(response.text());
    co_return response;
}

} // namespace ekyc
