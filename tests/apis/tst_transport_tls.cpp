#include "apis/tls_pins.h"
#include "transport_fixture.h"

#include <QHostAddress>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

using namespace ekyc;

namespace {
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");

// A test-only EC P-256 pair for 127.0.0.1 and localhost, made as the sandbox makes its own, and
// valid from 2000 to 2099. Its pin, as OpenSSL prints it: `openssl x509 -pubkey -noout | openssl
// pkey -pubin -outform der | openssl dgst -sha256 -binary | base64`.
const QByteArray certificatePem = R"(-----BEGIN CERTIFICATE-----
MIIBZzCCAQ2gAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAlsb2NhbGhv
c3QwIBcNMDAwMTAxMDAwMDAwWhgPMjA5OTEyMzEwMDAwMDBaMBQxEjAQBgNVBAMM
CWxvY2FsaG9zdDBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABDzoQ2NzvzuW8YRr
DAI0Gvbg3I9Espar2ZKc33+RXh56VrMGpFdEBp2ufLwwQxWLXrnApFdBfV3OG8oL
l0eqLeujTjBMMA8GA1UdEwEB/wQFMAMBAf8wGgYDVR0RBBMwEYcEfwAAAYIJbG9j
YWxob3N0MB0GA1UdDgQWBBRsL34CllyZJ8A8T+EFdp/IeOMjXjAKBggqhkjOPQQD
AgNIADBFAiEAy3c4dT1vEm53B/kkaqpYSK/88cHaRRFhVGZy4L0LR2sCIBKhdZqy
YNUqmxzLWrY5uk7gMNs/RPyPIx8tvmpWzEEr
-----END CERTIFICATE-----
)";
const QByteArray privateKeyPem = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgH1iBcdnoQD5wwq9B
U3TJdnBNBJQVq0wvEgjM4dQF2/ahRANCAAQ86ENjc787lvGEawwCNBr24NyPRLKW
q9mSnN9/kV4eelazBqRXRAadrny8MEMVi165wKRXQX1dzhvKC5dHqi3r
-----END PRIVATE KEY-----
)";
const QString servicePin = QStringLiteral("sha256/PDLacTbV/tRH6plaTHgAX07K3t7IsWf65pL3ALhOFks=");
// Of some other key.
const QString otherPin = QStringLiteral("sha256/xXXi/ARCRBzEqSQtctU/g4rj58S7UkYhe55xPKVZ+ks=");

QList<QByteArray> digests(const QString &pins)
{
    return tls_pins::parse(pins).value_or(QList<QByteArray>{});
}

// A loopback HTTPS server with the pair above. It counts the bytes of requests that reach it
// decrypted and the connections that have ended, and answers each whole request head with a
// small success envelope.
class TlsServer : public QTcpServer {
public:
    TlsServer() { listen(QHostAddress::LocalHost, 0); }

    QString baseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(serverPort()); }
    qint64 requestBytes = 0;
    int endedConnections = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(QSslCertificate(certificatePem));
        socket->setPrivateKey(QSslKey(privateKeyPem, QSsl::Ec));
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            const QByteArray bytes = socket->readAll();
            requestBytes += bytes.size();
            m_heads[socket] += bytes;
            if (m_heads[socket].contains("\r\n\r\n") && !m_heads[socket].contains("Content-Length: ")) {
                answer(socket);
            } else if (const qsizetype end = m_heads[socket].indexOf("\r\n\r\n"); end >= 0) {
                const qsizetype at = m_heads[socket].indexOf("Content-Length: ") + qstrlen("Content-Length: ");
                const qint64 length = m_heads[socket].mid(at, m_heads[socket].indexOf("\r\n", at) - at).toLongLong();
                if (m_heads[socket].size() >= end + 4 + length)
                    answer(socket);
            }
        });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            ++endedConnections;
            m_heads.remove(socket);
            socket->deleteLater();
        });
        socket->startServerEncryption();
    }

private:
    void answer(QSslSocket *socket)
    {
        const QByteArray body = R"({"status":"SUCCESS","message":"OK"})";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        m_heads[socket].clear();
    }

    QHash<QSslSocket *, QByteArray> m_heads;
};
} // namespace

class TransportTlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsePins_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pins"); // -1: refused
        QTest::newRow("one pin") << servicePin << 1;
        QTest::newRow("two pins, blanks around them") << " " + servicePin + " ,\t" + otherPin << 2;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("trailing comma") << servicePin + "," << -1;
        QTest::newRow("another digest's name") << QString(servicePin).replace("sha256/", "sha1/") << -1;
        QTest::newRow("without the name") << servicePin.mid(7) << -1;
        QTest::newRow("not base64") << "sha256/PDLacTbV/tRH6pla!HgAX07K3t7IsWf65pL3ALhOFks=" << -1;
        QTest::newRow("a digest too short") << "sha256/PDLacTbV/tRH6plaTHgAX07K3t7IsWf65pL3AL==" << -1;
    }

    void parsePins()
    {
        QFETCH(QString, text);
        QFETCH(int, pins);
        const std::optional<QList<QByteArray>> parsed = tls_pins::parse(text);
        QCOMPARE(parsed ? int(parsed->size()) : -1, pins);
    }

    // The same value OpenSSL gives for the certificate's public key.
    void aCertificatesPinIsItsPublicKeysDigest()
    {
        const QSslCertificate certificate(certificatePem);
        QCOMPARE(QList<QByteArray>{tls_pins::digestOf(certificate)}, digests(servicePin));
        QVERIFY(tls_pins::chainHoldsPin({QSslCertificate(), certificate}, digests(otherPin + "," + servicePin)));
        QVERIFY(!tls_pins::chainHoldsPin({certificate}, digests(otherPin)));
        QVERIFY(!tls_pins::chainHoldsPin({certificate}, {}));
    }

    void requestsOverTls_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("pins");    // "": none set
        QTest::addColumn<bool>("trusted");    // the certificate is in the CA file
        QTest::addColumn<QString>("refusal"); // in the failure's message; "": answered
        for (const char *operation : {"get", "post", "upload"}) {
            QTest::addRow("%s: the service's pin", operation) << operation << servicePin << true << "";
            QTest::addRow("%s: the service's pin among others", operation)
                << operation << otherPin + "," + servicePin << true << "";
            QTest::addRow("%s: another key's pin", operation)
                << operation << otherPin << true << "none of the pinned keys";
        }
        QTest::newRow("no pins, trusted") << "get"
                                          << "" << true << "";
        // The pin adds to the chain's verification; it does not stand in for it.
        QTest::newRow("the service's pin, certificate not trusted") << "get" << servicePin << false << "certificate";
    }

    // Refused with the transport's message before any byte of the request reached the service.
    void requestsOverTls()
    {
        QFETCH(QString, operation);
        QFETCH(QString, pins);
        QFETCH(bool, trusted);
        QFETCH(QString, refusal);
        TlsServer server;
        TransportFixture f(server.baseUrl());
        if (trusted) {
            const QString caFile = f.directory.filePath(QStringLiteral("ca.pem"));
            QFile file(caFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(certificatePem);
            f.settings.tlsCaFile = caFile;
        }
        f.settings.tlsPins = digests(pins);

        const TaskOutcome<HttpResponse> outcome = f.run(operation);
        QCOMPARE(outcome.value.has_value(), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(f.toastsShown(), QList<ShownToast>{});
            QVERIFY(server.requestBytes > 0);
            return;
        }
        QVERIFY2(outcome.error.contains(refusal), qPrintable(outcome.error));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
        // All that the connection carried has arrived once the server has seen it end.
        QTRY_COMPARE(server.endedConnections, 1);
        QCOMPARE(server.requestBytes, 0);
    }

    // A refused connection is not kept for the next request, which would then skip the check.
    void everyRequestIsCheckedAgain()
    {
        TlsServer server;
        TransportFixture f(server.baseUrl());
        const QString caFile = f.directory.filePath(QStringLiteral("ca.pem"));
        QFile file(caFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(certificatePem);
        file.close();
        f.settings.tlsCaFile = caFile;
        f.settings.tlsPins = digests(otherPin);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QVERIFY(!f.run(QStringLiteral("post")).value);
            QTRY_COMPARE(server.endedConnections, attempt);
        }
        QCOMPARE(server.requestBytes, 0);
        QCOMPARE(f.toastsShown().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TransportTlsTest)
#include "tst_transport_tls.moc"
