#include "success/success_qml.h"

#include "shell/module_qml.h"

namespace ekyc {

void EKycSuccessPage::setFinishResponse(const QVariant &finishResponse)
{
    m_finishResponse = finishResponse.value<FinishResponseModel>();
    Q_EMIT changed();
}

QVariantList EKycSuccessPage::rows() const
{
    QVariantList items;
    for (const SuccessRow &row : successRows(m_finishResponse.data))
        items.append(QVariant::fromValue(row));
    return items;
}

void EKycSuccessPage::componentComplete()
{
    EKycModule &module = moduleOf(qmlEngine(this));
    m_links.emplace(SuccessLinks::Dependencies{module.links(), module.toasts(), module.api().getUrl(),
                                               module.settings().appDownloadUrl});
}

void EKycSuccessPage::openTutorial()
{
    if (m_links)
        m_links->openTutorial();
}

void EKycSuccessPage::openAppDownload()
{
    if (m_links)
        m_links->openAppDownload();
}

} // namespace ekyc
