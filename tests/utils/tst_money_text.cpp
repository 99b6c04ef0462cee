#include "utils/money_text.h"

#include <QTest>

using namespace ekyc;

class MoneyTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << "1500000"
                                  << "VND"
                                  << "1 500 000 VND";
        QTest::newRow("fraction rounds up") << "38500000.6"
                                            << "VND"
                                            << "38 500 001 VND";
        QTest::newRow("half rounds up") << "50000.5"
                                        << "VND"
                                        << "50 001 VND";
        QTest::newRow("below half rounds down") << "50000.49"
                                                << "VND"
                                                << "50 000 VND";
        QTest::newRow("negative half away from zero") << "-1500.5"
                                                      << "VND"
                                                      << "-1 501 VND";
        QTest::newRow("under a thousand") << "999"
                                          << "VND"
                                          << "999 VND";
        QTest::newRow("zero") << "0"
                              << "VND"
                              << "0 VND";
        QTest::newRow("blanks around") << " 1100000 "
                                       << "VND"
                                       << "1 100 000 VND";
        QTest::newRow("the answer's currency") << "50000"
                                               << "USD"
                                               << "50 000 USD";
        QTest::newRow("empty") << ""
                               << "VND"
                               << "";
        QTest::newRow("only blanks") << "   "
                                     << "VND"
                                     << "";
        QTest::newRow("already grouped") << "1,500,000"
                                         << "VND"
                                         << "";
        QTest::newRow("words") << "miễn phí"
                               << "VND"
                               << "";
        QTest::newRow("not finite") << "inf"
                                    << "VND"
                                    << "";
        QTest::newRow("beyond whole units") << "1e300"
                                            << "VND"
                                            << "";
    }

    void format()
    {
        QFETCH(QString, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QCOMPARE(moneyText(amount, currency), text);
    }

    void vndByDefault() { QCOMPARE(moneyText(QStringLiteral("1000")), QStringLiteral("1 000 VND")); }
};

QTEST_GUILESS_MAIN(MoneyTextTest)
#include "tst_money_text.moc"
