#pragma once

#include "step_four/contract/contract_origin.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QWebEngineCertificateError>
#include <QWebEngineUrlRequestInterceptor>
#include <QtQml/qqmlregistration.h>

class QQuickWebEngineProfile;

namespace ekyc {

// Refuses every request of the contract's web engine profile to another origin than the
// service's: scripts' fetches and beacons, images, frames, form posts, sockets, navigations and
// redirects alike, whatever the page does to make them.
class ContractRequestInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    explicit ContractRequestInterceptor(ContractOrigin origin, QObject *parent = nullptr)
        : QWebEngineUrlRequestInterceptor(parent), m_origin(std::move(origin))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const ContractOrigin m_origin;
};

// Puts the interceptor on the contract view's profile, with the origin of the page's service,
// once both are given; takes it off again when it goes, so the profile never holds a dead one.
// It lives in a QML module of its own, EKyc.ContractGuard, whose plugin the contract's view loads:
// only that plugin links Qt WebEngine, so its libraries load with the contract screen, not with the
// module (about 20 MB resident from the first screen on). The plugin knows nothing of the
// module's own types: it reads the page's properties.
class ContractRequestGuard : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(EKycContractRequestGuard)
    // The screen's EKycContractPage: its serviceUrl and tlsPins.
    Q_PROPERTY(QObject *page MEMBER m_page REQUIRED)
    // The view's WebEngineProfile.
    Q_PROPERTY(QObject *profile MEMBER m_profileObject REQUIRED)

public:
    using QObject::QObject;
    ~ContractRequestGuard() override;

    void classBegin() override {}
    void componentComplete() override;

    // A certificate the engine does not trust by itself (over TLS, the sandbox's self-signed one or
    // a private CA's) is accepted only when its chain holds one of the transport's pins, so that the
    // page comes from the service the module's requests reach; any other is refused.
    Q_INVOKABLE void answerCertificateError(const QWebEngineCertificateError &error) const;

private:
    QObject *m_page = nullptr;
    QObject *m_profileObject = nullptr;
    QList<QByteArray> m_tlsPins;
    QPointer<QQuickWebEngineProfile> m_profile;
    ContractRequestInterceptor *m_interceptor = nullptr;
};

} // namespace ekyc
