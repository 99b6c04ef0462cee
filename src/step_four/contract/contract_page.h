#pragma once

#include "step_four/contract/contract_origin.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

class LinkOpener;

// What the contract screen shows: the application's contract page, whose address carries the
// customer's token. Made by the screen; it reads the address once, when the screen is created.
// The address never goes into a log line, and neither does the token inside what the page
// reports (its console, its load failures).
//
// It also says what the page may reach: only the service's own origin loads in the box. A link
// to another origin goes to the system's browser, once for each tap of the customer's, so that a
// page cannot send the customer's browser anywhere on its own.
class ContractPage : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(EKycContractPage)
    // The page's address; "" while there is none.
    Q_PROPERTY(QString contractUrl READ contractUrl NOTIFY changed)
    // There is a page to show (a token was stored).
    Q_PROPERTY(bool isLoadedContractUrl READ isLoadedContractUrl NOTIFY changed)
    // The component that shows the page with the web view this build chose (EKYC_CONTRACT_VIEW).
    Q_PROPERTY(QUrl builtView READ builtView CONSTANT)
    // Loads of another origin that the view stopped once they had started (Qt WebView).
    Q_PROPERTY(int refusedLoads READ refusedLoads NOTIFY refusedLoadsChanged)
    // The view gave up on a page that keeps leaving for another origin: the box stays empty.
    Q_PROPERTY(bool isAbandoned READ isAbandoned NOTIFY changed)
    // What Qt WebEngine's request guard holds the page to, in a plugin of its own: the service's address, whose
    // origin alone the page may reach, and the pins of the service's keys (ModuleSettings::tlsPins).
    Q_PROPERTY(QUrl serviceUrl READ serviceUrl NOTIFY changed)
    Q_PROPERTY(QList<QByteArray> tlsPins READ tlsPins NOTIFY changed)

public:
    using QObject::QObject;

    QString contractUrl() const { return m_contractUrl; }
    bool isLoadedContractUrl() const { return m_isLoadedContractUrl; }
    static QUrl builtView();
    QUrl serviceUrl() const { return m_serviceUrl; }
    QList<QByteArray> tlsPins() const { return m_tlsPins; }
    int refusedLoads() const { return m_refusedLoads; }
    bool isAbandoned() const { return m_isAbandoned; }

    // Whether `url` may load inside the box.
    Q_INVOKABLE bool isOwnOrigin(const QUrl &url) const { return m_origin.contains(url); }
    // The customer touched the page: the next link to another origin may leave the box.
    Q_INVOKABLE void noteTap() { m_tapped = true; }
    // Hands a link of the page to another origin to the system's browser, if the customer tapped
    // since the last one left; false when it stays closed.
    Q_INVOKABLE bool openOutside(const QUrl &url);
    // The view stopped a load of another origin: a tapped link is handed on like openOutside().
    Q_INVOKABLE void refuseLoad(const QUrl &url);
    // The view found itself on another origin, too late to stop the load: whether it shows the
    // contract again. Once: a page that leaves on every load would be loaded without end, sending
    // its token out each time. After that the page is abandoned.
    Q_INVOKABLE bool showAgain();

    // A console message of the page (the web view's level, message, line and source address).
    Q_INVOKABLE void logConsoleMessage(int level, const QString &message, int lineNumber,
                                       const QString &sourceId) const;
    // Keeps the web engine's own console lines ("js" category) out of the log, for a view that
    // hands the page's console to no one (Qt WebView on Linux): they name the page's address.
    Q_INVOKABLE static void silenceEngineConsole();
    // The page, or a part of it, did not load.
    Q_INVOKABLE void logLoadFailure(const QUrl &url, const QString &errorString, int errorCode) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();
    void refusedLoadsChanged();

private:
    QString redacted(const QString &text) const;

    LinkOpener *m_links = nullptr;
    QUrl m_serviceUrl;
    QList<QByteArray> m_tlsPins;
    ContractOrigin m_origin;
    QString m_token;
    QString m_contractUrl;
    bool m_isLoadedContractUrl = false;
    bool m_tapped = false;
    int m_refusedLoads = 0;
    bool m_shownAgain = false;
    bool m_isAbandoned = false;
};

} // namespace ekyc
