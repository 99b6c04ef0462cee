#include "transport_fixture.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace ekyc;

namespace {
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
constexpr qint64 megabyte = 1024 * 1024;
// What Qt's HTTP stack may hold ahead of the transport's reads.
constexpr qint64 readBuffer = 64 * 1024;

// A loopback HTTP server whose answer is as long as a test needs and never held whole: a JSON
// object of exactly `bodyBytes` bytes, written in pieces as the client takes them, or one byte at
// a time on a timer. Every request is read whole (head and Content-Length body) first.
class StreamingServer : public QObject {
public:
    enum class Framing { Declared, Unlengthed, Chunked, Drip };

    StreamingServer(Framing framing, qint64 bodyBytes) : m_framing(framing), m_bodyBytes(bodyBytes)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &StreamingServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
        m_drip.setInterval(5);
        connect(&m_drip, &QTimer::timeout, this, [this] {
            if (m_socket && m_sent < m_bodyBytes)
                write(m_socket, piece(1));
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    qint64 bodyBytesWritten() const { return m_sent; }

private:
    static constexpr qint64 pieceBytes = 64 * 1024;
    static inline const QByteArray opening = R"({"status":"SUCCESS","data":")";
    static inline const QByteArray closing = R"("})";

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void readRequest(QTcpSocket *socket)
    {
        m_request += socket->readAll();
        const qsizetype headEnd = m_request.indexOf("\r\n\r\n");
        if (m_socket || headEnd < 0)
            return;
        qint64 bodyLength = 0;
        for (const QByteArray &line : m_request.left(headEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                bodyLength = line.mid(int(qstrlen("content-length:"))).trimmed().toLongLong();
        }
        if (m_request.size() < headEnd + 4 + bodyLength)
            return;
        m_socket = socket;
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (m_framing == Framing::Declared || m_framing == Framing::Drip)
            head += "Content-Length: " + QByteArray::number(m_bodyBytes) + "\r\n";
        if (m_framing == Framing::Chunked)
            head += "Transfer-Encoding: chunked\r\n";
        socket->write(head + "\r\n");
        if (m_framing == Framing::Drip)
            m_drip.start();
    }

    // Keeps a few pieces queued while the client reads, and no more.
    void pump(QTcpSocket *socket)
    {
        if (socket != m_socket || m_framing == Framing::Drip)
            return;
        while (socket->bytesToWrite() < 4 * pieceBytes && m_sent < m_bodyBytes)
            write(socket, piece(std::min(pieceBytes, m_bodyBytes - m_sent)));
        if (m_sent == m_bodyBytes && socket->bytesToWrite() == 0 && !m_ended) {
            m_ended = true;
            if (m_framing == Framing::Chunked)
                socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        }
    }

    void write(QTcpSocket *socket, const QByteArray &bytes)
    {
        m_sent += bytes.size();
        if (m_framing == Framing::Chunked)
            socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
        else
            socket->write(bytes);
    }

    // The next `length` bytes of the answer: the opening, filler, the closing at the very end.
    QByteArray piece(qint64 length) const
    {
        QByteArray bytes(length, 'a');
        for (qint64 i = 0; i < length; ++i) {
            const qint64 at = m_sent + i;
            if (at < opening.size())
                bytes[i] = opening[at];
            else if (at >= m_bodyBytes - closing.size())
                bytes[i] = closing[at - (m_bodyBytes - closing.size())];
        }
        return bytes;
    }

    QTcpServer m_server;
    QTimer m_drip;
    Framing m_framing;
    qint64 m_bodyBytes;
    QByteArray m_request;
    QTcpSocket *m_socket = nullptr;
    qint64 m_sent = 0;
    bool m_ended = false;
};
} // namespace

Q_DECLARE_METATYPE(StreamingServer::Framing)

class TransportBoundsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersLongerThanTheLimitEndAsTheyArrive_data()
    {
        QTest::addColumn<StreamingServer::Framing>("framing");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("mostDelivered"); // by the reply, at most
        using F = StreamingServer::Framing;
        const qint64 limit = megabyte;
        QTest::newRow("declared 100 MB: ended from the head") << F::Declared << "get" << readBuffer;
        QTest::newRow("100 MB until the close") << F::Unlengthed << "get" << limit + readBuffer;
        QTest::newRow("100 MB chunked") << F::Chunked << "get" << limit + readBuffer;
        QTest::newRow("100 MB chunked, no log line") << F::Chunked << "getNoLog" << limit + readBuffer;
        QTest::newRow("100 MB chunked to a post") << F::Chunked << "post" << limit + readBuffer;
        QTest::newRow("100 MB chunked to an upload") << F::Chunked << "upload" << limit + readBuffer;
        QTest::newRow("declared 100 MB to an upload") << F::Declared << "upload" << readBuffer;
    }

    // The customer hears of it as of an unreachable service; nothing near the answer's length is
    // ever read.
    void answersLongerThanTheLimitEndAsTheyArrive()
    {
        QFETCH(StreamingServer::Framing, framing);
        QFETCH(QString, operation);
        QFETCH(qint64, mostDelivered);
        constexpr qint64 answerBytes = 100 * megabyte;
        StreamingServer server(framing, answerBytes);
        TransportFixture f(server.baseUrl());
        f.settings.maxAnswerBytes = megabyte;

        const TaskOutcome<HttpResponse> outcome = f.run(operation);
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.error.contains(QStringLiteral("%1").arg(megabyte)), qPrintable(outcome.error));
        QVERIFY(!outcome.decodeError);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
        QVERIFY2(f.network.mostDelivered <= mostDelivered, qPrintable(QString::number(f.network.mostDelivered)));
        QVERIFY2(server.bodyBytesWritten() < answerBytes / 4, qPrintable(QString::number(server.bodyBytesWritten())));
    }

    void answersUpToTheLimitAreRead_data()
    {
        QTest::addColumn<StreamingServer::Framing>("framing");
        QTest::addColumn<QString>("operation");
        using F = StreamingServer::Framing;
        QTest::newRow("declared") << F::Declared << "get";
        QTest::newRow("until the close") << F::Unlengthed << "post";
        QTest::newRow("chunked") << F::Chunked << "get";
        QTest::newRow("chunked to an upload") << F::Chunked << "upload";
    }

    // Exactly the limit is allowed: the bound is on what no real answer comes near, not an
    // off-by-one for one that does.
    void answersUpToTheLimitAreRead()
    {
        QFETCH(StreamingServer::Framing, framing);
        QFETCH(QString, operation);
        constexpr qint64 limit = 3 * readBuffer + 17;
        StreamingServer server(framing, limit);
        TransportFixture f(server.baseUrl());
        f.settings.maxAnswerBytes = limit;

        const TaskOutcome<HttpResponse> outcome = f.run(operation);
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        QCOMPARE(outcome.value->body.size(), limit);
        QVERIFY(outcome.value->body.endsWith("aaa\"}"));
        QCOMPARE(f.toastsShown(), QList<ShownToast>{});
    }

    void drippingAnswersEndAtTheDeadline_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char *operation : {"get", "post", "upload"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }

    // A byte every few milliseconds never lets the stall time-out end the request; the deadline
    // does, with the transport's message.
    void drippingAnswersEndAtTheDeadline()
    {
        QFETCH(QString, operation);
        StreamingServer server(StreamingServer::Framing::Drip, megabyte);
        TransportFixture f(server.baseUrl());
        f.settings.requestTimeoutMs = 60000;
        f.settings.requestDeadlineMs = 300;

        const TaskOutcome<HttpResponse> outcome = f.run(operation);
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.error.contains(QStringLiteral("within 300 ms")), qPrintable(outcome.error));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
        QVERIFY2(server.bodyBytesWritten() > 0, "the answer never started to drip");
    }
};

QTEST_GUILESS_MAIN(TransportBoundsTest)
#include "tst_transport_bounds.moc"
