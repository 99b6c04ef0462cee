#include "step_four/contract/contract_request_guard.h"

#include "apis/tls_pins.h"
#include "foundation/logging.h"

#include <QQuickWebEngineProfile>

namespace ekyc {

void ContractRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (m_origin.contains(info.requestUrl()))
        return;
    info.block(true);
    // The address is left out: the page may have put the token into it.
    qCDebug(lcStepFour) << "contract page: a request to another origin was refused, kind" << info.resourceType();
}

ContractRequestGuard::~ContractRequestGuard()
{
    if (m_profile && m_interceptor)
        m_profile->setUrlRequestInterceptor(nullptr);
}

void ContractRequestGuard::componentComplete()
{
    m_profile = qobject_cast<QQuickWebEngineProfile *>(m_profileObject);
    if (!m_page || !m_profile) {
        qCWarning(lcStepFour) << "contract page: no web engine profile to guard";
        return;
    }
    m_tlsPins = m_page->property("tlsPins").value<QList<QByteArray>>();
    m_interceptor = new ContractRequestInterceptor(ContractOrigin(m_page->property("serviceUrl").toUrl()), this);
    m_profile->setUrlRequestInterceptor(m_interceptor);
}

void ContractRequestGuard::answerCertificateError(const QWebEngineCertificateError &error) const
{
    QWebEngineCertificateError answer = error;
    if (tls_pins::chainHoldsPin(answer.certificateChain(), m_tlsPins))
        answer.acceptCertificate();
    else
        answer.rejectCertificate();
}

} // namespace ekyc
