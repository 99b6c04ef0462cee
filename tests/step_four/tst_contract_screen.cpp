#include "contract_test_view.h"
#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "process_memory.h"
#include "shell/ekyc_module.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_four/contract/contract_address.h"
#include "step_four/contract/contract_page.h"
#include "support/quick_fixture.h"
#include "support/recording_shell.h"
#include "support/web_engine_test_main.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QQuickItem>
#include <QTcpServer>
#include <QtQml/qqmlextensionplugin.h>

#include <httplib.h>

#include <optional>
#include <thread>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

using namespace ScreenNames;

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/step_four/EKycContract.qml"));
const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIwOTEyMzQ1Njc4In0.c2lnbmF0dXJlX29mX3Rlc3Q");

// A loopback web server holding a contract page that writes its own address, token included, to
// its console, on a green page.
class PageServer {
public:
    PageServer()
    {
        m_server.Get("/contract", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("<!DOCTYPE html><html><body style=\"background:#00B74F\"><h1>Hợp đồng</h1>"
                                 "<script>console.log('page opened ' + location.href);"
                                 "console.error('page token ' + new URLSearchParams(location.search).get('token'));"
                                 "</script></body></html>",
                                 "text/html; charset=utf-8");
        });
        // Bound before the thread starts: a connection that comes early waits in the backlog.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~PageServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// A base URL on which nothing listens.
QString deadBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
}

// Every line any part of the program logs, debug lines of every category included, with all it
// carries besides its text.
class AllLogLines {
public:
    AllLogLines()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler(capture);
    }
    ~AllLogLines()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    static QStringList lines()
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }
    static bool anyContains(const QString &part)
    {
        const QStringList all = lines();
        return std::any_of(all.begin(), all.end(), [&](const QString &line) { return line.contains(part); });
    }

private:
    static void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        QMutexLocker lock(&s_mutex);
        s_lines << QStringLiteral("%1|%2|%3|%4")
                       .arg(QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                            QString::fromUtf8(context.function), message);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

ModuleSettings settingsWith(const QString &baseUrl)
{
    ModuleSettings settings;
    settings.baseUrl = baseUrl;
    return settings;
}

// The real module with the host's store; the contract screen on top of the confirmation.
struct ContractFixture {
    explicit ContractFixture(const QString &baseUrl, std::optional<QString> jwt)
        : module(settingsWith(baseUrl), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); })
    {
        if (jwt)
            store.write(QStringLiteral("JWT"), *jwt);
        installModule(quick.engine(), module);
        module.start({});
        module.navigator().open(Routes::screen(Screen::Id::EKycStepFourConfirm));
        module.navigator().open(Routes::screen(Screen::Id::EKycContract));
    }

    bool load() { return quick.load(screenUrl, contractTestView()) && quick.driver().settle(); }
    ContractPage *page() const { return quick.root()->findChild<ContractPage *>(); }
    QQuickItem *webView() const { return quick.find(Contract::webView); }
    bool pageLoaded() const
    {
        return webView() && !webView()->property("loading").toBool() && webView()->property("loadProgress") == 100;
    }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    QuickFixture quick;
};

bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// The web engine's processes at work, as opposed to its zygotes: Chromium forks the page processes of a sandbox from
// those, which keep a single thread for it (and a forked page process keeps their arguments), while every process
// that draws a page runs many.
QList<ProcessMemory::ChildProcess> pageProcesses()
{
    QList<ProcessMemory::ChildProcess> pages = ProcessMemory::descendants(QStringLiteral("QtWebEngineProcess"));
    pages.removeIf([](const ProcessMemory::ChildProcess &process) {
        return ProcessMemory::read(QString::number(process.pid)).threads <= 1;
    });
    return pages;
}

int greenPixels(const QImage &image, const QRect &area)
{
    int green = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            green += pixel.green() > 150 && pixel.red() < 40 && pixel.blue() < 110;
        }
    }
    return green;
}

} // namespace

class ContractScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the contract screen's view links Qt WebEngine (through the request guard's plugin): its libraries
    // load with the screen, not with the module, where they cost about 20 MB resident from the first screen on.
    void initTestCase() { QVERIFY2(!webEngineLoaded(), "Qt WebEngine is loaded before any contract screen"); }

    void contractAddress_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<std::optional<QString>>("givenToken");
        QTest::addColumn<std::optional<QString>>("address");
        QTest::newRow("token") << u"https://svc.example/api/"_qs << std::optional(u"a.b.c"_qs)
                               << std::optional(u"https://svc.example/api/contract?token=a.b.c"_qs);
        // The base URL is taken as it is: nothing is added between it and the page's name.
        QTest::newRow("base without slash") << u"https://svc.example/api"_qs << std::optional(u"a.b.c"_qs)
                                            << std::optional(u"https://svc.example/apicontract?token=a.b.c"_qs);
        QTest::newRow("no token") << u"https://svc.example/"_qs << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("empty token") << u"https://svc.example/"_qs << std::optional(QString())
                                     << std::optional<QString>();
    }

    void contractAddress()
    {
        QFETCH(QString, baseUrl);
        QFETCH(std::optional<QString>, givenToken);
        QFETCH(std::optional<QString>, address);
        QCOMPARE(::contractAddress(baseUrl, givenToken), address);
    }

    void redaction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("knownToken");
        QTest::addColumn<QString>("redacted");
        QTest::newRow("in an address") << u"http://h/contract?token=a.b-c_d"_qs << u"a.b-c_d"_qs
                                       << u"http://h/contract?token=<token>"_qs;
        QTest::newRow("twice") << u"a.b a.b"_qs << u"a.b"_qs << u"<token> <token>"_qs;
        QTest::newRow("percent-encoded") << u"token=a%2Bb%3D and a+b="_qs << u"a+b="_qs
                                         << u"token=<token> and <token>"_qs;
        QTest::newRow("lower-case escapes") << u"token=a%2bb%3d"_qs << u"a+b="_qs << u"token=<token>"_qs;
        QTest::newRow("no token known") << u"anything"_qs << QString() << u"anything"_qs;
    }

    void redaction()
    {
        QFETCH(QString, text);
        QFETCH(QString, knownToken);
        QFETCH(QString, redacted);
        QCOMPARE(withoutToken(text, knownToken), redacted);
    }

    // The screen's address is the base URL immediately followed by "contract?token=" and the token,
    // and that is what the web view opens; the page is drawn, offscreen too.
    void showsTheContractPage()
    {
        PageServer server;
        ContractFixture f(server.baseUrl(), token);
        QVERIFY(f.load());
        QVERIFY(f.page());
        QVERIFY(f.page()->isLoadedContractUrl());
        QCOMPARE(f.page()->contractUrl(), server.baseUrl() + u"contract?token="_qs + token);
        QVERIFY(f.webView());
        QCOMPARE(f.webView()->property("url").toUrl(), QUrl(f.page()->contractUrl()));
        QTRY_VERIFY_WITH_TIMEOUT(f.pageLoaded(), 60000);
        QVERIFY(webEngineLoaded());

        QQuickItem *box = f.quick.find(Contract::box);
        QCOMPARE(box->width(), 375 * 0.9);
        QCOMPARE(box->height(), 812 * 0.7);
        const QRect area = box->mapRectToScene(box->boundingRect()).toRect().adjusted(4, 4, -4, -4);
        // Chromium hands its first frame over a moment after the load ends.
        QTRY_VERIFY_WITH_TIMEOUT(greenPixels(f.quick.grab(), area) > area.width() * area.height() / 2, 30000);
    }

    // Closed, the screen takes its part of Qt WebEngine along: the view, the view's own profile and the process
    // that drew the page. Without the sandbox, Chromium keeps no zygote to fork page processes from either, so no
    // web engine process is left at all; with it, the zygotes stay until the program ends.
    void closingTheScreenEndsItsPageProcess()
    {
        if (contractTestViewIsWebView())
            QSKIP("Qt WebView keeps its page processes to itself");
        PageServer server;
        ContractFixture f(server.baseUrl(), token);
        QVERIFY(f.load());
        QTRY_VERIFY_WITH_TIMEOUT(f.pageLoaded(), 60000);
        const QPointer<QQuickItem> view = f.webView();
        const QPointer<QObject> profile = view->property("profile").value<QObject *>();
        QVERIFY(profile);
        QVERIFY(!pageProcesses().isEmpty());

        f.quick.root()->deleteLater();
        QTRY_VERIFY(view.isNull());
        QVERIFY(profile.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(pageProcesses().isEmpty(), 30000);
        if (!webEngineSandboxed())
            QTRY_COMPARE(ProcessMemory::descendants(QStringLiteral("QtWebEngineProcess")).size(), 0);
    }

    void aTapOnAFreePlaceTakesTheFocusFromThePage()
    {
        PageServer server;
        ContractFixture f(server.baseUrl(), token);
        QVERIFY(f.load());
        QTRY_VERIFY_WITH_TIMEOUT(f.pageLoaded(), 60000);
        f.webView()->forceActiveFocus(Qt::MouseFocusReason);
        if (contractTestViewIsWebView())
            QEXPECT_FAIL("", "Qt WebView's item does not take the keyboard focus (docs/contract.md)", Continue);
        QVERIFY(f.webView()->hasActiveFocus());
        // Above the title: nothing but the screen's background.
        QTest::mouseClick(&f.quick.window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        QVERIFY(!f.webView()->hasActiveFocus());
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycContract));
    }

    void withoutATokenTheBoxStaysEmpty_data()
    {
        QTest::addColumn<std::optional<QString>>("jwt");
        QTest::newRow("none stored") << std::optional<QString>();
        QTest::newRow("empty") << std::optional(QString());
    }

    void withoutATokenTheBoxStaysEmpty()
    {
        QFETCH(std::optional<QString>, jwt);
        ContractFixture f(deadBaseUrl(), jwt);
        QVERIFY(f.load());
        QVERIFY(!f.page()->isLoadedContractUrl());
        QCOMPARE(f.page()->contractUrl(), QString());
        QVERIFY(f.quick.find(Contract::box)->isVisible());
        QVERIFY(!f.webView());
        QVERIFY(f.quick.click(f.quick.find(in(Contract::agree, Kit::actionButton))));
        QCOMPARE(f.module.navigator().stack().last(), Routes::screen(Screen::Id::EKycStepFourConfirm));
    }

    void texts()
    {
        ContractFixture f(deadBaseUrl(), std::nullopt);
        QVERIFY(f.load());
        QCOMPARE(f.quick.find(Contract::title)->property("text").toString(), u"Thông tin hợp đồng"_qs);
        QVERIFY(f.quick.find(Contract::title)->property("font").value<QFont>().bold());
        QCOMPARE(f.quick.find(in(Contract::agree, Kit::actionCaption))->property("text").toString(), u"Đồng ý"_qs);
    }

    // What the page writes on its console and a page that cannot be reached are both logged, the
    // token masked; no line anywhere carries it.
    void theTokenIsInNoLogLine_data()
    {
        QTest::addColumn<bool>("serving");
        // What shows the page has had its say, however it got logged.
        QTest::addColumn<QString>("awaited");
        QTest::addColumn<QString>("expectedLine");
        QTest::newRow("the page's console") << true << u"page token "_qs << u"contract page console"_qs;
        QTest::newRow("nothing listening")
            << false << u"contract page did not load"_qs << u"contract page did not load"_qs;
    }

    void theTokenIsInNoLogLine()
    {
        QFETCH(bool, serving);
        QFETCH(QString, awaited);
        QFETCH(QString, expectedLine);
        // Qt WebView hands the page's console to no one: nothing of it is logged, the engine's own
        // lines under it included, once the page, which writes to it while it loads, has loaded.
        const bool consoleUnseen = serving && contractTestViewIsWebView();
        std::optional<PageServer> server;
        if (serving)
            server.emplace();
        AllLogLines log;
        {
            ContractFixture f(serving ? server->baseUrl() : deadBaseUrl(), token);
            QVERIFY(f.load());
            if (consoleUnseen)
                QTRY_VERIFY_WITH_TIMEOUT(f.pageLoaded(), 60000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(AllLogLines::anyContains(awaited), 60000);
        }
        const QStringList lines = AllLogLines::lines();
        for (const QString &line : lines)
            QVERIFY2(!line.contains(token), qPrintable(line));
        if (consoleUnseen)
            return;
        // Said, with the token masked.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
            return line.contains(expectedLine) && line.contains(u"contract?token=<token>"_qs);
        }));
        if (serving)
            QVERIFY(AllLogLines::anyContains(u"page token <token>"_qs));
    }
};

EKYC_WEB_ENGINE_TEST_MAIN(ContractScreenTest)
#include "tst_contract_screen.moc"
