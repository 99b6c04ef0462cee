#include "step_four/contract/contract_request_guard.h"

#include "foundation/logging.h"
#include "step_four/contract/contract_page.h"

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
    m_interceptor = new ContractRequestInterceptor(m_page->origin(), this);
    m_profile->setUrlRequestInterceptor(m_interceptor);
}

} // namespace ekyc
