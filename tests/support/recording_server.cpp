#include "support/recording_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>

namespace ekyc {

namespace {
constexpr qint64 pausedReadBuffer = 4096;
} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QByteArray("") : value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return !header(name).isNull();
}

QList<QByteArray> RecordedRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto &header : headers)
        names << header.first;
    return names;
}

RecordingServer::RecordingServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingServer::accept);
    m_server.listen(QHostAddress::LocalHost, 0);
}

RecordingServer::~RecordingServer()
{
    // Open connections die with m_server, after the members their handlers use.
    for (QTcpSocket *socket : m_buffers.keys())
        socket->disconnect(this);
}

QString RecordingServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void RecordingServer::expect(QByteArray method, QByteArray target, ScriptedAnswer answer)
{
    m_script.append({std::move(method), std::move(target), std::move(answer)});
}

void RecordingServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        if (m_readingPaused)
            socket->setReadBufferSize(pausedReadBuffer);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_held.remove(socket);
            socket->deleteLater();
        });
    }
}

void RecordingServer::pauseReading(bool paused)
{
    m_readingPaused = paused;
    for (QTcpSocket *socket : m_buffers.keys()) {
        socket->setReadBufferSize(paused ? pausedReadBuffer : 0);
        if (!paused)
            readFrom(socket);
    }
}

void RecordingServer::readFrom(QTcpSocket *socket)
{
    // Qt stops taking bytes from the system once the socket's own buffer is full.
    if (m_readingPaused)
        return;
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    RecordedRequest request;
    if (!takeRequest(buffer, request))
        return;
    m_requests.append(request);
    answer(socket, request);
    Q_EMIT requestRecorded();
}

bool RecordingServer::takeRequest(QByteArray &buffer, RecordedRequest &request)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request = {};
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const qsizetype bodyLength = request.header("Content-Length").toLongLong();
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() < bodyStart + bodyLength)
        return false;
    request.body = buffer.mid(bodyStart, bodyLength);
    buffer.remove(0, bodyStart + bodyLength);
    return true;
}

void RecordingServer::serve(QByteArray method, QByteArray target, ScriptedAnswer answer)
{
    m_standing.append({std::move(method), std::move(target), std::move(answer)});
}

void RecordingServer::hold(QByteArray method, QByteArray target)
{
    m_holding.append({std::move(method), std::move(target)});
}

void RecordingServer::answer(QTcpSocket *socket, const RecordedRequest &request)
{
    const QString received = QString::fromLatin1(request.method + ' ' + request.target);
    if (request.hasHeader("Transfer-Encoding"))
        return reject(socket, QStringLiteral("chunked bodies are not understood: ") + received);
    const bool scriptedNext = !m_script.isEmpty() && m_script.constFirst().method == request.method &&
                              m_script.constFirst().target == request.target;
    if (!scriptedNext && m_holding.contains(std::pair{request.method, request.target})) {
        m_held.insert(socket);
        return;
    }
    for (const Expectation &standing : std::as_const(m_standing)) {
        if (standing.method == request.method && standing.target == request.target)
            return send(socket, standing.answer);
    }
    if (m_script.isEmpty())
        return reject(socket, QStringLiteral("unexpected request ") + received);
    const Expectation next = m_script.takeFirst();
    if (next.method != request.method || next.target != request.target)
        return reject(socket, QStringLiteral("expected %1 %2, received %3")
                                  .arg(QString::fromLatin1(next.method), QString::fromLatin1(next.target), received));
    send(socket, next.answer);
}

void RecordingServer::reject(QTcpSocket *socket, const QString &problem)
{
    QTest::qFail(qPrintable(QStringLiteral("RecordingServer: ") + problem), __FILE__, __LINE__);
    send(socket, {500, QByteArrayLiteral(R"({"status":"FAIL","message":"unexpected request"})")});
}

void RecordingServer::send(QTcpSocket *socket, const ScriptedAnswer &answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.statusCode) + " Scripted\r\n";
    head += "Content-Type: application/json; charset=utf-8\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + answer.body);
    socket->disconnectFromHost();
}

} // namespace ekyc
