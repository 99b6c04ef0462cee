#pragma once

#include "apis/endpoint_call.h"
#include "support/api_test_support.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>

namespace ekyc {

// A network manager that notes the most bytes any of its replies took in, whoever reads them.
class CountingNetwork : public QNetworkAccessManager {
public:
    qint64 mostDelivered = 0;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, data);
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this](qint64 received, qint64) { mostDelivered = std::max(mostDelivered, received); });
        return reply;
    }
};

// The transport on a CountingNetwork, its base URL given by the test.
struct TransportFixture {
    explicit TransportFixture(const QString &baseUrl) { settings.baseUrl = baseUrl; }

    QList<ShownToast> toastsShown() const
    {
        QList<ShownToast> shown;
        for (const QList<QVariant> &toast : toastSpy)
            shown.append({toast.at(0).toString(), toast.at(1).toBool()});
        return shown;
    }

    // One of the transport's operations by name, "get", "getNoLog", "post" or "upload" (of a small
    // picture), as the endpoints see it: the customer is told when no answer came.
    TaskOutcome<HttpResponse> run(const QString &operation)
    {
        const Exchange exchange = operation.startsWith(u"get") ? Exchange::Read
                                  : operation == u"post"       ? Exchange::Send
                                                               : Exchange::Upload;
        return outcomeOf(answered(reporter, exchange, send(operation)));
    }

    QCoro::Task<HttpResponse> send(const QString &operation)
    {
        if (operation == u"upload") {
            QFile file(directory.filePath(QStringLiteral("front.jpg")));
            if (!file.open(QIODevice::WriteOnly) || file.write("\xff\xd8 picture") < 0)
                throw ApiError(QStringLiteral("the picture cannot be written"));
            file.close();
            return api.upload(QStringLiteral("x"), file.fileName(), QStringLiteral("front"));
        }
        if (operation == u"post")
            return api.post(QStringLiteral("x"), QByteArray("{}"));
        return operation == u"get" ? api.get(QStringLiteral("x")) : api.getNoLog(QStringLiteral("x"));
    }

    QTemporaryDir directory;
    CountingNetwork network;
    ApiTestStore store;
    FakeDeviceInfo deviceInfo;
    ToastHelper toasts;
    QSignalSpy toastSpy{&toasts, &ToastHelper::toastRequested};
    FailureReporter reporter{toasts};
    ModuleSettings settings;
    ApiHelper api{network, store, deviceInfo, reporter, settings};
};

} // namespace ekyc
