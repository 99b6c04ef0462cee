#include "success/success_links.h"

#include "helpers/toast_helper.h"
#include "foundation/link_opener.h"

#include <utility>

namespace ekyc {

SuccessLinks::SuccessLinks(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

QUrl SuccessLinks::tutorialUrl() const
{
    return QUrl(m_deps.baseUrl + QStringLiteral("tutorial"));
}

void SuccessLinks::openTutorial()
{
    const QUrl address = tutorialUrl();
    if (m_deps.links.canLaunch(address))
        m_deps.links.launch(address);
    else
        m_deps.toasts.show(QStringLiteral("Lỗi không tìm thấy Đường dẫn"));
}

void SuccessLinks::openAppDownload()
{
    if (m_deps.links.canLaunch(m_deps.appDownloadUrl))
        m_deps.links.launch(m_deps.appDownloadUrl);
    else
        m_deps.toasts.show(QStringLiteral("Lỗi không tìm thấy Sorvik ORLUNE"));
}

} // namespace ekyc
