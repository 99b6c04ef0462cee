#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

// What the contract screen shows: the application's contract page, whose address carries the
// customer's token. Made by the screen; it reads the address once, when the screen is created.
// The address never goes into a log line, and neither does the token inside what the page
// reports (its console, its load failures).
class ContractPage : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(EKycContractPage)
    // The page's address; "" while there is none.
    Q_PROPERTY(QString contractUrl READ contractUrl NOTIFY changed)
    // There is a page to show (a token was stored).
    Q_PROPERTY(bool isLoadedContractUrl READ isLoadedContractUrl NOTIFY changed)

public:
    using QObject::QObject;

    QString contractUrl() const { return m_contractUrl; }
    bool isLoadedContractUrl() const { return m_isLoadedContractUrl; }

    // A console message of the page (the web view's level, message, line and source address).
    Q_INVOKABLE void logConsoleMessage(int level, const QString &message, int lineNumber,
                                       const QString &sourceId) const;
    // The page, or a part of it, did not load.
    Q_INVOKABLE void logLoadFailure(const QUrl &url, const QString &errorString, int errorCode) const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void changed();

private:
    QString redacted(const QString &text) const;

    QString m_token;
    QString m_contractUrl;
    bool m_isLoadedContractUrl = false;
};

} // namespace ekyc
