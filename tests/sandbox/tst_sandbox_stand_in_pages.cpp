// The stand-in pages of the documents and the app download link, and the module's defaults that
// lead to them.
#include "ekyc/module_settings.h"
#include "sandbox_harness.h"
#include "stand_in_pages.h"

#include <QtTest>

using namespace ekyc;

class TestSandboxStandInPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsLeadToAStandInPage_data();
    void defaultsLeadToAStandInPage();
    void pagesAreReadOnly();
};

void TestSandboxStandInPages::defaultsLeadToAStandInPage_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<QString>("title");
    const ModuleSettings defaults;
    QTest::newRow("general terms") << defaults.generalTermsUrl << QStringLiteral("Điều kiện giao dịch chung");
    QTest::newRow("payment account") << defaults.paymentAccountTermsUrl
                                     << QStringLiteral("Điều kiện giao dịch chung về Tài khoản thanh toán");
    QTest::newRow("debit card") << defaults.debitCardTermsUrl
                                << QStringLiteral("Điều kiện giao dịch chung về Thẻ ghi nợ");
    QTest::newRow("electronic banking") << defaults.eBankingTermsUrl
                                        << QStringLiteral("Điều kiện giao dịch chung về Dịch vụ ngân hàng điện tử");
    QTest::newRow("app download") << defaults.appDownloadUrl << QStringLiteral("Tải ứng dụng Sorvik ORLUNE");
}

// Each default is on the sandbox's default address, where the module's own base URL points, and
// the sandbox answers it with its page; no two documents share one.
void TestSandboxStandInPages::defaultsLeadToAStandInPage()
{
    QFETCH(QUrl, address);
    QFETCH(QString, title);
    const QString base = ModuleSettings().baseUrl;
    QVERIFY2(address.toString().startsWith(base), qPrintable(address.toString()));
    QCOMPARE(address.scheme(), QStringLiteral("http"));

    SandboxHarness sandbox;
    const Reply page = sandbox.get(address.path().toStdString());
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.find("text/html") == 0);
    const QString html = QString::fromStdString(page.raw);
    QVERIFY2(html.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<h1>") + title + QStringLiteral("</h1>")));
    QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));

    int sharing = 0;
    for (const auto &standIn : sandbox::StandInPages::pages())
        sharing += standIn.path == address.path().toStdString() ? 1 : 0;
    QCOMPARE(sharing, 1);
}

void TestSandboxStandInPages::pagesAreReadOnly()
{
    SandboxHarness sandbox;
    for (const auto &standIn : sandbox::StandInPages::pages()) {
        QCOMPARE(sandbox.get(standIn.path).status, 200);
        QVERIFY(sandbox.post(standIn.path, nlohmann::json::object()).status != 200);
    }
}

QTEST_GUILESS_MAIN(TestSandboxStandInPages)
#include "tst_sandbox_stand_in_pages.moc"
