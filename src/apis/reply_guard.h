#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QNetworkReply;

namespace ekyc {

// Holds one running reply of the transport to the transport's bounds. It reads the answer out
// of the reply as it arrives, so that Qt never holds more of it than its read buffer, and ends
// the reply (abort()) when the answer is declared or seen to be longer than allowed, when the
// request outlasts its deadline, or, when there are pins, when the connection's certificate
// chain holds none of them: Qt emits encrypted() after the handshake and before the request goes
// out, and an abort() there sends nothing. Made right after the request is handed to Qt, before
// the event loop runs again, so that it sees the handshake; it lives as long as the reply.
class ReplyGuard : public QObject {
public:
    struct Bounds {
        qint64 maxAnswerBytes;
        int deadlineMs;
        QList<QByteArray> pins; // none: no pinning
    };

    ReplyGuard(QNetworkReply &reply, const Bounds &bounds);

    // Reads what the reply still holds; for when it has finished.
    void drain() { readAvailable(); }
    // Why the guard ended the reply; empty when it did not.
    const QString &failure() const { return m_failure; }
    // The answer read so far; empty once the guard ended the reply.
    const QByteArray &body() const { return m_body; }

private:
    void readAvailable();
    void checkDeclaredLength();
    void checkCertificateChain();
    void end(QString why);

    QNetworkReply &m_reply;
    Bounds m_bounds;
    QTimer m_deadline;
    QByteArray m_body;
    QString m_failure;
};

} // namespace ekyc
