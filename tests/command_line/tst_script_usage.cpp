// The scripts of scripts/ answer --help and -h with their usage before they do anything: no
// set-up, no build, no sandbox, no file changed. Each runs in place, fenced in: the commands a
// script's work starts with are stand-ins that record being started, and every folder it could
// write to (build folders, data, home, temporary files) lies inside the fence, which must stay as
// it was. The tree itself is compared through git before and after.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSourceDir = QStringLiteral(EKYC_SOURCE_DIR);

// What a script's work starts: packages, fetching, configuring, building, testing, a display.
const QStringList kFencedCommands{"apt-get", "sudo",  "dpkg-query", "npm",   "openssl", "tar",
                                  "cmake",   "ctest", "ninja",      "nproc", "xvfb-run"};

// Every file of scripts/ that starts as a script does; packages.txt is a list, not a script.
QStringList scripts()
{
    QStringList names;
    for (const QFileInfo &entry : QDir(kSourceDir + "/scripts").entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly) && file.read(2) == "#!")
            names << entry.fileName();
    }
    return names;
}

// The tree's own changes; ignored folders (the build trees, third_party/) are fenced instead.
QString treeStatus()
{
    QProcess git;
    git.start("git", {"-C", kSourceDir, "status", "--porcelain", "--untracked-files=all"});
    if (!git.waitForFinished(60000) || git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0)
        return QString();
    return QString::fromUtf8(git.readAllStandardOutput());
}

bool isGitCheckout()
{
    QProcess git;
    git.start("git", {"-C", kSourceDir, "rev-parse", "--is-inside-work-tree"});
    return git.waitForFinished(60000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0;
}

QStringList entriesBelow(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(path).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// The project's own variables a script names, each of which its usage must explain.
QStringList projectVariables(const QString &script)
{
    QFile file(kSourceDir + "/scripts/" + script);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression variable(QStringLiteral("\\bEKYC_[A-Z0-9_]+"));
    QSet<QString> names;
    for (const QRegularExpressionMatch &match : variable.globalMatch(QString::fromUtf8(file.readAll())))
        names << match.captured();
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted;
}

class Fence {
public:
    Fence()
    {
        QDir root(m_dir.path());
        root.mkpath("bin");
        root.mkpath("tmp");
        m_valid = m_dir.isValid();
        for (const QString &command : kFencedCommands) {
            QFile standIn(root.filePath("bin/" + command));
            m_valid = m_valid && standIn.open(QIODevice::WriteOnly) &&
                      standIn.write("#!/bin/sh\necho \"$(basename \"$0\") $*\" >>\"$FENCE_STARTED\"\nexit 1\n") > 0 &&
                      standIn.setPermissions(standIn.permissions() | QFileDevice::ExeOwner);
        }
        m_before = entriesBelow(m_dir.path());
    }

    // False when a stand-in could not be written: the real command would run in its place.
    bool isValid() const { return m_valid; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString started() const { return path("started"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", path("bin") + ':' + environment.value("PATH"));
        environment.insert("FENCE_STARTED", started());
        environment.insert("HOME", path("home"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("TMPDIR", path("tmp"));
        for (const char *build : {"EKYC_BUILD_DIR", "EKYC_SANITIZE_BUILD_DIR", "EKYC_FUZZ_BUILD_DIR"})
            environment.insert(build, path(build));
        // Without a display a script that went on would walk offscreen, not open a window.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        return environment;
    }

    // Whatever appeared in the fence since it was set up.
    QStringList changes() const
    {
        QStringList after = entriesBelow(m_dir.path());
        QStringList changed;
        for (const QString &entry : after)
            if (!m_before.contains(entry))
                changed << entry;
        for (const QString &entry : m_before)
            if (!after.contains(entry))
                changed << entry + " (removed)";
        return changed;
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    QStringList m_before;
};

} // namespace

class TestScriptUsage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answersBeforeDoingAnything_data();
    void answersBeforeDoingAnything();
};

void TestScriptUsage::initTestCase()
{
    // A wrong folder would leave the table empty and the test passing on nothing.
    QVERIFY2(scripts().contains("setup"), qPrintable(kSourceDir + "/scripts holds no scripts"));
}

void TestScriptUsage::answersBeforeDoingAnything_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("flag");
    for (const QString &script : scripts())
        for (const QString flag : {"--help", "-h"})
            QTest::addRow("%s %s", qPrintable(script), qPrintable(flag)) << script << flag;
}

void TestScriptUsage::answersBeforeDoingAnything()
{
    QFETCH(QString, script);
    QFETCH(QString, flag);
    Fence fence;
    QVERIFY(fence.isValid());
    const bool comparesTree = isGitCheckout();
    const QString treeBefore = comparesTree ? treeStatus() : QString();

    QProcess process;
    process.setProcessEnvironment(fence.environment());
    process.setWorkingDirectory(fence.path("tmp"));
    process.start(kSourceDir + "/scripts/" + script, {flag});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the script did not answer: it went on as if to work");
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());

    QFile started(fence.started());
    if (started.open(QIODevice::ReadOnly))
        QFAIL(qPrintable("the script started its work: " + QString::fromUtf8(started.readAll())));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, qPrintable(QString("exit %1: %2").arg(process.exitCode()).arg(err)));
    const QRegularExpression usageLine(
        QStringLiteral("^Usage: scripts/%1( |$)").arg(QRegularExpression::escape(script)),
        QRegularExpression::MultilineOption);
    QVERIFY2(usageLine.match(out).hasMatch(), qPrintable("no usage line naming the script on stdout:\n" + out));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    for (const QString &variable : projectVariables(script))
        QVERIFY2(out.contains(variable), qPrintable("the usage does not explain " + variable));

    QCOMPARE(fence.changes(), QStringList());
    if (comparesTree)
        QCOMPARE(treeStatus(), treeBefore);
}

QTEST_GUILESS_MAIN(TestScriptUsage)
#include "tst_script_usage.moc"
