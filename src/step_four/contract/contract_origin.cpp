#include "step_four/contract/contract_origin.h"

namespace ekyc {

namespace {

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == u"https" || scheme == u"wss")
        return url.port(443);
    if (scheme == u"http" || scheme == u"ws")
        return url.port(80);
    return url.port();
}

} // namespace

ContractOrigin::ContractOrigin(const QUrl &baseUrl)
    : m_scheme(baseUrl.scheme()), m_host(baseUrl.host(QUrl::FullyEncoded)), m_port(portOf(baseUrl))
{
}

bool ContractOrigin::contains(const QUrl &url) const
{
    // QUrl keeps schemes and host names in lower case, so plain comparisons suffice.
    return !m_host.isEmpty() && url.isValid() && url.scheme() == m_scheme && url.host(QUrl::FullyEncoded) == m_host &&
           portOf(url) == m_port;
}

} // namespace ekyc
