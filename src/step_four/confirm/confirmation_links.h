#pragma once

#include <QObject>
#include <QUrl>

namespace ekyc {

class LinkOpener;
class Navigator;
class ToastHelper;

// What the links of the confirmation screen open: the three documents of general terms in the
// system's browser, and the registration-and-contract page on top of the confirmation.
class ConfirmationLinks : public QObject {
    Q_OBJECT

public:
    // The operator's addresses of the three terms documents.
    struct Documents {
        QUrl paymentAccountTerms;
        QUrl debitCardTerms;
        QUrl eBankingTerms;
    };

    ConfirmationLinks(LinkOpener &links, ToastHelper &toasts, Navigator &navigator, Documents documents,
                      QObject *parent = nullptr);

    // Each hands its document to the browser, or tells the customer that it cannot be opened.
    Q_INVOKABLE void openPaymentAccountTerms();
    Q_INVOKABLE void openDebitCardTerms();
    Q_INVOKABLE void openEBankingTerms();
    Q_INVOKABLE void openContract();

    static const QString notFoundMessage;

private:
    void openDocument(const QUrl &url);

    LinkOpener &m_links;
    ToastHelper &m_toasts;
    Navigator &m_navigator;
    Documents m_documents;
};

} // namespace ekyc
