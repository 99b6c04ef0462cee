// The ekyc-sandbox executable as scripts start it: its one line on standard output, its flags,
// and a clean stop on SIGTERM.
#include "sandbox_harness.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Runs the built executable as a child process and judges it from outside, by its output, HTTP
// answers and exit code. One test starts it on a port the system picks, registers a customer,
// reads the OTP back and then stops it with a signal. The other starts it once for each bad
// argument list and expects it to end by itself.
class TestSandboxExecutable : public QObject {
    Q_OBJECT

private slots:
    void printsItsAddressAndServesIt();
    void refusesBadFlags_data();
    void refusesBadFlags();
};

void TestSandboxExecutable::printsItsAddressAndServesIt()
{
    // Declared before the process so that it is destroyed after it: the directory with the
    // database outlives the child even when a check fails early.
    QTemporaryDir dir;
    QProcess process;
    QString said;
    const int port = startSandboxProcess(
        process, EKYC_SANDBOX_EXECUTABLE,
        {"--port", "0", "--db", dir.filePath("run.db"), "--fixed-otp", "246810", "--threads", "8"}, said);
    QVERIFY2(port > 0, qPrintable(said));

    httplib::Client client("127.0.0.1", port);
    auto headers = SandboxHarness::headers();
    auto registered = client.Post("/user-api/lead-auth/public/api/register", headers,
                                  SandboxHarness::stepOneBody("0918000001", "012351000001").dump(), "application/json");
    QVERIFY(registered);
    QCOMPARE(registered->status, 200);
    auto otp = client.Get("/dev/otp?phone=0918000001");
    QVERIFY(otp);
    QCOMPARE(QString::fromStdString(nlohmann::json::parse(otp->body)["data"]["otp"].get<std::string>()),
             QString("246810"));

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(20000));
    // A process killed by an unhandled SIGTERM would be reported as CrashExit, so this requires
    // the executable to catch the signal and exit by itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().trimmed().isEmpty());
    // The database file must still be there after the stop.
    QVERIFY(QFile::exists(dir.filePath("run.db")));
}

void TestSandboxExecutable::refusesBadFlags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown flag") << QStringList{"--colour", "blue"};
    QTest::newRow("fixed OTP of five digits") << QStringList{"--fixed-otp", "12345"};
    QTest::newRow("port that is not a number") << QStringList{"--port", "eighty"};
    QTest::newRow("flag without value") << QStringList{"--db"};
    QTest::newRow("card offer that is no count") << QStringList{"--cards", "two"};
}

void TestSandboxExecutable::refusesBadFlags()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    process.start(EKYC_SANDBOX_EXECUTABLE, arguments);
    // An executable that accepted the bad flag and began to serve would not finish, and would fail
    // here after 20 seconds.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 2);
    // Scripts read the address from standard output, so a refused start must leave it empty.
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestSandboxExecutable)
#include "tst_sandbox_executable.moc"
