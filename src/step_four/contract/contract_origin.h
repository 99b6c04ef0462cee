#pragma once

#include <QString>
#include <QUrl>

namespace ekyc {

// The onboarding service's own origin: the scheme, host and port of its base URL. It is the only
// place the contract box loads anything from, since the page there holds the customer's token in
// its address and a page elsewhere could carry it away.
class ContractOrigin {
public:
    ContractOrigin() = default;
    explicit ContractOrigin(const QUrl &baseUrl);

    // The same scheme, host and port (a scheme's default port counts as written out). Nothing is
    // inside the origin of an address that has no host.
    bool contains(const QUrl &url) const;

private:
    QString m_scheme;
    QString m_host;
    int m_port = -1;
};

} // namespace ekyc
