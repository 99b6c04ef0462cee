// The command lines of every tool: --help prints the usage and does nothing else, and a flag
// given without its value is refused with the usage before anything starts.
#include "ekyc/module_settings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;

namespace {

struct Tool {
    const char *name;
    const char *executable;
    QStringList valueFlags;
};

QList<Tool> tools()
{
    QStringList appFlags{"--out", "--store"};
    for (const QString &flag : ModuleSettingsLoader::flagNames())
        appFlags << "--" + flag;
    return {
        {"ekyc-sandbox",
         EKYC_SANDBOX_EXECUTABLE,
         {"--port", "--host", "--db", "--files", "--fixed-otp", "--secret-file", "--token-ttl", "--partner-key",
          "--test-data", "--threads"}},
        {"ekyc-sandbox-load", EKYC_SANDBOX_LOAD_EXECUTABLE, {"--clients", "--journeys", "--seconds"}},
        {"ekyc-identity-check",
         EKYC_IDENTITY_CHECK_EXECUTABLE,
         {"--models", "--side", "--format", "--width", "--height"}},
        {"ekyc", EKYC_APP_EXECUTABLE, appFlags},
    };
}

// Whatever a faulty tool would create lands in a folder of the test's own, and a module that
// started anyway finds no service: port 9 on loopback is closed.
void startIsolated(QProcess &process, const QTemporaryDir &home, const QString &executable,
                   const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("EKYC_BASE_URL", "http://127.0.0.1:9/");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(executable, arguments);
}

} // namespace

class TestCommandLines : public QObject {
    Q_OBJECT

private slots:
    void answersBeforeStarting_data();
    void answersBeforeStarting();
    void appReadsASettingGivenEitherWay_data();
    void appReadsASettingGivenEitherWay();
};

void TestCommandLines::answersBeforeStarting_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("refusedFlag"); // named on standard error; empty for an answer
    QTest::addColumn<QString>("answer");      // what an answer prints on standard output

    const QString usage = QStringLiteral("usage:");
    for (const Tool &tool : tools()) {
        QTest::addRow("%s --help", tool.name) << tool.executable << QStringList{"--help"} << 0 << QString() << usage;
        QTest::addRow("%s -h", tool.name) << tool.executable << QStringList{"-h"} << 0 << QString() << usage;
        QTest::addRow("%s --version", tool.name)
            << tool.executable << QStringList{"--version"} << 0 << QString() << QStringLiteral(" " EKYC_VERSION);
        for (const QString &flag : tool.valueFlags)
            QTest::addRow("%s %s without a value", tool.name, qPrintable(flag))
                << tool.executable << QStringList{flag} << 2 << flag << usage;
    }
    // The next flag is not a value: taken as one, the sandbox would open a database named "--files",
    // and the app would walk with a store of that name.
    QTest::newRow("ekyc-sandbox --db before another flag")
        << EKYC_SANDBOX_EXECUTABLE << QStringList{"--db", "--files"} << 2 << "--db" << usage;
    QTest::newRow("ekyc --store before another flag")
        << EKYC_APP_EXECUTABLE << QStringList{"--store", "--headless"} << 2 << "--store" << usage;
    QTest::newRow("ekyc --base-url before another flag")
        << EKYC_APP_EXECUTABLE << QStringList{"--base-url", "--store", "store.ini"} << 2 << "--base-url" << usage;
    // Qt takes "--platform NAME" for its window system, which would abort on "android".
    QTest::newRow("ekyc --platform with its value apart")
        << EKYC_APP_EXECUTABLE << QStringList{"--platform", "android"} << 2 << "--platform" << usage;
}

void TestCommandLines::answersBeforeStarting()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, refusedFlag);
    QFETCH(QString, answer);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    startIsolated(process, home, executable, arguments);
    // A tool that started anyway (a server, a window) would not finish by itself.
    QVERIFY2(process.waitForFinished(60000), "still running: it started instead of answering");
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == exitCode, qPrintable(QString::number(process.exitCode()) + "\n" + out + err));

    const QRegularExpression usage("usage:", QRegularExpression::CaseInsensitiveOption);
    if (refusedFlag.isEmpty()) {
        QVERIFY2(out.contains(answer, Qt::CaseInsensitive), qPrintable(out));
        QVERIFY2(!out.contains("listening on") && !out.contains("failed requests"), qPrintable(out));
    } else {
        QVERIFY2(out.isEmpty(), qPrintable(out));
        QVERIFY2(err.contains(usage) && err.contains(refusedFlag), qPrintable(err));
    }
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void TestCommandLines::appReadsASettingGivenEitherWay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--base-url=VALUE") << QStringList{"--base-url=ftp://files.example/"};
    QTest::newRow("--base-url VALUE") << QStringList{"--base-url", "ftp://files.example/"};
}

void TestCommandLines::appReadsASettingGivenEitherWay()
{
    // A base URL the loader refuses shows that the value reached it, without starting the module.
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    startIsolated(process, home, EKYC_APP_EXECUTABLE, arguments);
    QVERIFY2(process.waitForFinished(60000), "still running: the value was dropped and the module started");
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 2);
    QVERIFY2(err.contains("invalid value for base-url"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_command_lines.moc"
