#include "step_four/contract/contract_page.h"

#include "foundation/logging.h"
#include "shell/module_qml.h"
#include "step_four/contract/contract_address.h"

namespace ekyc {

void ContractPage::componentComplete()
{
    const ApiHelper &api = moduleOf(qmlEngine(this)).api();
    const std::optional<QString> token = api.getJWT();
    const std::optional<QString> address = contractAddress(api.getUrl(), token);
    if (!address)
        return;
    m_token = *token;
    m_contractUrl = *address;
    m_isLoadedContractUrl = true;
    Q_EMIT changed();
}

void ContractPage::logConsoleMessage(int level, const QString &message, int lineNumber, const QString &sourceId) const
{
    qCDebug(lcStepFour).noquote() << "contract page console" << level
                                  << redacted(sourceId) + u':' + QString::number(lineNumber) << redacted(message);
}

void ContractPage::logLoadFailure(const QUrl &url, const QString &errorString, int errorCode) const
{
    qCWarning(lcStepFour).noquote() << "contract page did not load:" << redacted(url.toString())
                                    << redacted(errorString) << "code" << errorCode;
}

QString ContractPage::redacted(const QString &text) const
{
    return withoutToken(text, m_token);
}

} // namespace ekyc
