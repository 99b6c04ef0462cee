#include "step_four/contract/contract_page.h"

#include "ekyc/link_opener.h"
#include "foundation/logging.h"
#include "shell/module_qml.h"
#include "step_four/contract/contract_address.h"

#include <QLoggingCategory>

#include <cstring>
#include <mutex>

namespace ekyc {

QUrl ContractPage::builtView()
{
#if defined(EKYC_CONTRACT_VIEW_WEBVIEW)
    return QUrl(QStringLiteral("qrc:/EKyc/step_four/contract/EKycContractWebView.qml"));
#else
    return QUrl(QStringLiteral("qrc:/EKyc/step_four/contract/EKycContractWebEngineView.qml"));
#endif
}

void ContractPage::componentComplete()
{
    EKycModule &module = moduleOf(qmlEngine(this));
    m_links = &module.links();
    const ApiHelper &api = module.api();
    m_serviceUrl = QUrl(api.getUrl());
    m_tlsPins = module.settings().tlsPins;
    m_origin = ContractOrigin(m_serviceUrl);
    const std::optional<QString> token = api.getJWT();
    const std::optional<QString> address = contractAddress(api.getUrl(), token);
    if (!address)
        return;
    m_token = *token;
    m_contractUrl = *address;
    m_isLoadedContractUrl = true;
    Q_EMIT changed();
}

bool ContractPage::openOutside(const QUrl &url)
{
    if (!m_tapped || isOwnOrigin(url) || !m_links || !m_links->canLaunch(url))
        return false;
    m_tapped = false;
    // Where it went is the page's business: the address may well carry the token.
    qCDebug(lcStepFour) << "contract page: a link to another origin went to the system's browser";
    return m_links->launch(url);
}

void ContractPage::refuseLoad(const QUrl &url)
{
    ++m_refusedLoads;
    Q_EMIT refusedLoadsChanged();
    openOutside(url);
}

bool ContractPage::showAgain()
{
    if (!m_shownAgain) {
        m_shownAgain = true;
        return true;
    }
    qCWarning(lcStepFour) << "the contract page keeps leaving for another origin: it is no longer shown";
    m_isAbandoned = true;
    Q_EMIT changed();
    return false;
}

namespace {

QLoggingCategory::CategoryFilter s_previousFilter = nullptr;

void withoutEngineConsole(QLoggingCategory *category)
{
    if (s_previousFilter)
        s_previousFilter(category);
    if (std::strcmp(category->categoryName(), "js") != 0)
        return;
    for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, false);
}

} // namespace

void ContractPage::silenceEngineConsole()
{
    static std::once_flag installed;
    std::call_once(installed, [] { s_previousFilter = QLoggingCategory::installFilter(withoutEngineConsole); });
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
