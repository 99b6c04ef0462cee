#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

namespace ekyc {

// One request as it arrived: header names, values and order exactly as on the wire.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header of that name (case-insensitive), null when there is none.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QList<QByteArray> headerNames() const;
};

struct ScriptedAnswer {
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    ScriptedAnswer(int status, QByteArray content, Headers extraHeaders = {})
        : statusCode(status), body(std::move(content)), headers(std::move(extraHeaders))
    {
    }

    int statusCode;
    QByteArray body;
    Headers headers; // besides Content-Type and Content-Length
};

// A loopback HTTP/1.1 server for tests. It serves on the thread's event loop, so whatever
// waits there for a request (QCoro::waitFor, QSignalSpy::wait) also drives the server.
// Requests must arrive in the order they were expected; any other request fails the running
// test and is answered with 500. Bodies must come with Content-Length (multipart bodies are
// kept raw); every answer closes its connection.
class RecordingServer : public QObject {
    Q_OBJECT
public:
    explicit RecordingServer(QObject *parent = nullptr);
    ~RecordingServer() override;

    bool isListening() const { return m_server.isListening(); }
    // "http://127.0.0.1:<port>/", the service base URL for the code under test.
    QString baseUrl() const;

    void expect(QByteArray method, QByteArray target, ScriptedAnswer answer);
    // Answers every request for `target` with `answer`, in any order and as often as it comes,
    // ahead of the ordered script: for screens that load several things side by side.
    void serve(QByteArray method, QByteArray target, ScriptedAnswer answer);
    // Leaves every request for `target` that the script does not answer next unanswered, its
    // connection open, as a service that takes its time: the request stays in flight until the
    // client gives up on it.
    void hold(QByteArray method, QByteArray target);
    // While paused, the server takes in at most a few kilobytes of each connection, as a service on a
    // slow network: a client's upload then stalls once the system's buffers are full. Resuming
    // reads on.
    void pauseReading(bool paused);
    // Held requests whose client has not closed the connection yet.
    qsizetype heldConnections() const { return m_held.size(); }
    const QList<RecordedRequest> &requests() const { return m_requests; }
    // Expected requests that have not arrived yet.
    qsizetype pendingAnswers() const { return m_script.size(); }

Q_SIGNALS:
    void requestRecorded();

private:
    struct Expectation {
        QByteArray method;
        QByteArray target;
        ScriptedAnswer answer;
    };

    void accept();
    void readFrom(QTcpSocket *socket);
    // Takes one complete request off the front of buffer; false while it is incomplete.
    bool takeRequest(QByteArray &buffer, RecordedRequest &request);
    void answer(QTcpSocket *socket, const RecordedRequest &request);
    void reject(QTcpSocket *socket, const QString &problem);
    static void send(QTcpSocket *socket, const ScriptedAnswer &answer);

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Expectation> m_script;
    QList<Expectation> m_standing;
    QList<std::pair<QByteArray, QByteArray>> m_holding;
    QSet<QTcpSocket *> m_held;
    QList<RecordedRequest> m_requests;
    bool m_readingPaused = false;
};

} // namespace ekyc
