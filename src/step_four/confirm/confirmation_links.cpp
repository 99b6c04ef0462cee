#include "step_four/confirm/confirmation_links.h"

#include "helpers/toast_helper.h"
#include "foundation/link_opener.h"
#include "shell/navigator.h"
#include "shell/routes.h"

#include <utility>

namespace ekyc {

const QString ConfirmationLinks::notFoundMessage = QStringLiteral("Lỗi không tìm thấy Sorvik ORLUNE");

ConfirmationLinks::ConfirmationLinks(LinkOpener &links, ToastHelper &toasts, Navigator &navigator, Documents documents,
                                     QObject *parent)
    : QObject(parent), m_links(links), m_toasts(toasts), m_navigator(navigator), m_documents(std::move(documents))
{
}

void ConfirmationLinks::openPaymentAccountTerms()
{
    openDocument(m_documents.paymentAccountTerms);
}

void ConfirmationLinks::openDebitCardTerms()
{
    openDocument(m_documents.debitCardTerms);
}

void ConfirmationLinks::openEBankingTerms()
{
    openDocument(m_documents.eBankingTerms);
}

void ConfirmationLinks::openContract()
{
    m_navigator.open(Routes::screen(Screen::Id::EKycContract));
}

void ConfirmationLinks::openDocument(const QUrl &url)
{
    if (m_links.canLaunch(url))
        m_links.launch(url);
    else
        m_toasts.show(notFoundMessage);
}

} // namespace ekyc
