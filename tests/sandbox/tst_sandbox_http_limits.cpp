// What the sandbox refuses from the head of a request, before any of the body arrives, and how long
// and how often one client may hold a connection, and whose the port is: raw connections from
// chosen loopback addresses.
#include "raw_connection.h"
#include "sandbox_harness.h"

#include <QtTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr const char *registerPath = "/user-api/lead-auth/public/api/register";

std::string head(const std::string &requestLine, const std::string &headers)
{
    return requestLine + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

std::string clientHeaders()
{
    return "clientId: MOBILE_KMW/android\r\nchannel: SDK\r\n";
}

std::string code(const std::string &answer)
{
    const auto body = nlohmann::json::parse(RawConnection::bodyOf(answer), nullptr, false);
    return body.is_object() ? body.value("code", "") : "";
}

// An answer that is served: proves the sandbox still serves this address.
bool served(const std::string &from, int port)
{
    RawConnection connection(from, port);
    connection.send(head("GET /tutorial", "Connection: close\r\n"));
    return RawConnection::statusOf(connection.readUntilClosed(10s)) == 200;
}
} // namespace

class TestSandboxHttpLimits : public QObject {
    Q_OBJECT

private slots:
    void refusesFromTheHead_data();
    void refusesFromTheHead();
    void capsConnectionsPerAddress();
    void endsSlowRequests_data();
    void endsSlowRequests();
    void stopsWithoutWaitingForSlowClients();
    void keepsItsPortToItself();
};

void TestSandboxHttpLimits::refusesFromTheHead_data()
{
    QTest::addColumn<QString>("requestLine");
    QTest::addColumn<QString>("headers");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");

    const QString json = "Content-Type: application/json\r\n";
    const QString multipart = "Content-Type: multipart/form-data; boundary=b\r\n";
    const QString mb60 = "Content-Length: 62914560\r\n";
    const QString mb5 = "Content-Length: 5242880\r\n";
    const QString client = QString::fromStdString(clientHeaders());
    QTest::newRow("public path, body over 64 KB")
        << "POST /user-api/lead-auth/public/api/register" << client + json + "Content-Length: 70000\r\n"
        << false << 413 << "REQ-03";
    QTest::newRow("public path, 60 MB without a token")
        << "POST /user-api/lead-auth/public/api/register" << client + json + mb60 << false << 413 << "REQ-03";
    QTest::newRow("upload over its limit")
        << "POST /user-api/lead-auth/private/api/pid/front" << client + multipart + mb60 << true << 413 << "REQ-03";
    QTest::newRow("video over its limit")
        << "POST /user-api/lead-auth/private/api/pid/liveness" << client + multipart + "Content-Length: 40000000\r\n"
        << true << 413 << "REQ-03";
    QTest::newRow("upload in its limit, no token")
        << "POST /user-api/lead-auth/private/api/pid/front" << client + multipart + mb5 << false << 401 << "AUTH-01";
    QTest::newRow("upload in its limit, no client headers")
        << "POST /user-api/lead-auth/private/api/pid/front" << multipart + mb5 << true << 400 << "REQ-07";
    QTest::newRow("unknown path, large body") << "POST /nowhere" << json + "Content-Length: 1048576\r\n"
                                              << false << 413 << "REQ-03";
    QTest::newRow("body without a length")
        << "POST /user-api/lead-auth/public/api/register" << client + json + "Transfer-Encoding: chunked\r\n"
        << false << 411 << "REQ-01";
    QString many;
    for (int i = 0; i < 150; ++i) {
        many += QString("X-Filler-%1: x\r\n").arg(i);
    }
    QTest::newRow("too many headers") << "GET /tutorial" << many << false << 431 << "REQ-03";
}

void TestSandboxHttpLimits::refusesFromTheHead()
{
    QFETCH(QString, requestLine);
    QFETCH(QString, headers);
    QFETCH(bool, withToken);
    QFETCH(int, status);
    QFETCH(QString, code);

    SandboxHarness sandbox;
    std::string extra = headers.toStdString();
    if (withToken) {
        extra += "Authorization: Bearer " + sandbox.throughStepThree("0921000001", "012361000001").token + "\r\n";
    }
    RawConnection connection("127.0.0.1", sandbox.server().port());
    // Only the head: an answer that waited for the body would never come.
    QVERIFY(connection.send(head(requestLine.toStdString(), extra)));
    const std::string answer = connection.readUntilClosed(10s);
    QCOMPARE(RawConnection::statusOf(answer), status);
    QCOMPARE(QString::fromStdString(::code(answer)), code);
    // The unread body must not be taken for a next request: the connection ends with the answer.
    QVERIFY(connection.closedByPeer());
    QVERIFY(served("127.0.0.1", sandbox.server().port()));
}

void TestSandboxHttpLimits::capsConnectionsPerAddress()
{
    SandboxHarness sandbox([](sandbox::SandboxConfig &config) {
        config.limits.connectionsPerAddress = 3;
        config.limits.headTime = 60s;
    });
    const int port = sandbox.server().port();
    // Three connections from one address hold its share. Each is answered once before the next
    // opens, which proves it holds a slot: the cap is counted when a worker takes a connection up,
    // and workers can take connections up in another order than they arrived, so a connection not
    // yet answered may still lose its slot to a later one. Each then stays in the middle of its next
    // head, well inside the per-read time-out (30 s).
    std::vector<std::unique_ptr<RawConnection>> holders;
    for (int i = 0; i < 3; ++i) {
        holders.push_back(std::make_unique<RawConnection>("127.0.0.2", port));
        QVERIFY(holders.back()->send(head("GET /tutorial", "")));
        QCOMPARE(RawConnection::statusOf(holders.back()->readAnswer(10s)), 200);
        QVERIFY(holders.back()->send("GET /tutorial HTTP/1.1\r\n"));
    }
    // A fourth is closed before it is read.
    RawConnection fourth("127.0.0.2", port);
    QVERIFY(fourth.connected());
    fourth.send(head("GET /tutorial", "Connection: close\r\n"));
    const std::string answer = fourth.readUntilClosed(10s);
    QVERIFY2(answer.empty() && fourth.closedByPeer(), ("answered with " + std::to_string(answer.size()) + " bytes, " +
                                                       (fourth.closedByPeer() ? "then closed" : "left open"))
                                                          .c_str());
    // Other addresses are not held back by it.
    QVERIFY(served("127.0.0.1", port));
    QVERIFY(served("127.0.0.3", port));
    // Once one holder goes, the address gets its connection again.
    holders.pop_back();
    QTRY_VERIFY_WITH_TIMEOUT(served("127.0.0.2", port), 10000);
}

void TestSandboxHttpLimits::endsSlowRequests_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("head a byte at a time") << QString("GET /tutorial HTTP/1.1\r\nX-Slow: ");
    QTest::newRow("body a byte at a time") << QString::fromStdString(
        head("POST /user-api/lead-auth/public/api/register",
             clientHeaders() + "Content-Type: application/json\r\nContent-Length: 60000\r\n"));
}

void TestSandboxHttpLimits::endsSlowRequests()
{
    QFETCH(QString, start);
    SandboxHarness sandbox([](sandbox::SandboxConfig &config) {
        config.limits.headTime = 1s;
        config.limits.bodyTime = 1s;
    });
    RawConnection slow("127.0.0.2", sandbox.server().port());
    QVERIFY(slow.send(start.toStdString()));
    // A byte every 100 ms passes every per-read time-out (30 s): only the deadline ends it.
    const auto started = std::chrono::steady_clock::now();
    while (!slow.closedByPeer() && std::chrono::steady_clock::now() - started < 20s) {
        slow.readUntilClosed(100ms);
        slow.send("a");
    }
    QVERIFY(slow.closedByPeer());
    QVERIFY(std::chrono::steady_clock::now() - started < 10s);
    QVERIFY(served("127.0.0.2", sandbox.server().port()));
}

void TestSandboxHttpLimits::stopsWithoutWaitingForSlowClients()
{
    auto sandbox = std::make_unique<SandboxHarness>(
        [](sandbox::SandboxConfig &config) { config.limits.headTime = std::chrono::minutes(10); });
    RawConnection slow("127.0.0.2", sandbox->server().port());
    QVERIFY(slow.send("GET /tutorial HTTP/1.1\r\n"));
    QVERIFY(served("127.0.0.1", sandbox->server().port()));
    const auto started = std::chrono::steady_clock::now();
    sandbox.reset();
    QVERIFY(std::chrono::steady_clock::now() - started < 30s);
    QVERIFY(slow.waitForClose(10s));
}

// A second sandbox cannot start on a port that one listens on: sharing it, the kernel would spread
// the connections over both, each with its own count per address. A stopped one gives its port up.
void TestSandboxHttpLimits::keepsItsPortToItself()
{
    auto first = std::make_unique<SandboxHarness>();
    const int port = first->server().port();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             SandboxHarness([port](sandbox::SandboxConfig &config) { config.port = port; }));
    QVERIFY(served("127.0.0.1", port));
    first.reset();
    QVERIFY(!RawConnection("127.0.0.1", port).connected());
}

QTEST_GUILESS_MAIN(TestSandboxHttpLimits)
#include "tst_sandbox_http_limits.moc"
