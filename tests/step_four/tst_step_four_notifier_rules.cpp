#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/step_four_rules.h"

#include <QTest>

using namespace ekyc;

class StepFourRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userName_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("error");
        const QString format = QStringLiteral("Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");
        QTest::newRow("empty") << "" << QStringLiteral("Vui lòng nhập tên đăng nhập");
        QTest::newRow("five letters and digits") << "abc12" << format;
        QTest::newRow("seven with a blank") << "abc 123" << format;
        QTest::newRow("fourteen with . _ @ and a digit") << "nguyen.van_a@1" << QString();
        QTest::newRow("six") << "abc123" << QString();
        QTest::newRow("fifty letters") << QString(50, 'a') << QString();
        QTest::newRow("fifty-one letters") << QString(51, 'a') << format;
        QTest::newRow("a diacritic") << QStringLiteral("nguyễn1") << format;
        QTest::newRow("a trailing newline") << "abc123\n" << format;
    }

    void userName()
    {
        QFETCH(QString, userName);
        QFETCH(QString, error);
        QCOMPARE(StepFourRules::userNameError(userName), error);
    }

    void email_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("no dot after the domain") << "a@b" << false;
        QTest::newRow("shortest") << "a@b.c" << true;
        QTest::newRow("blank before the at sign") << "a b@c.d" << false;
        QTest::newRow("valid prefix, then !!") << "a@b.c!!" << true;
        QTest::newRow("anything after a valid prefix") << "a@b.c d@@" << true;
        QTest::newRow("comma, inside the +-/ range") << "a,b@c.d" << true;
        QTest::newRow("backtick and braces") << "`{a}~@b.c" << true;
        QTest::newRow("no local part") << "@b.c" << false;
        QTest::newRow("dot in the domain name") << "a@b.c.d" << true;
        QTest::newRow("hyphen in the domain") << "a@b-c.d" << false;
        QTest::newRow("digit top-level") << "a@b.1" << false;
        QTest::newRow("leading blank") << " a@b.c" << false;
        QTest::newRow("colon is outside every range") << "a:b@c.d" << false;
    }

    void email()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(StepFourRules::isEmailValid(email), valid);
        QCOMPARE(FourPointTwoForm::isEmailValid(email), valid);
    }

    void emailError_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << QStringLiteral("Vui lòng nhập địa chỉ email");
        QTest::newRow("invalid") << "a@b" << QStringLiteral("Địa chỉ email không hợp lệ");
        QTest::newRow("valid") << "a@b.c" << QString();
    }

    void emailError()
    {
        QFETCH(QString, email);
        QFETCH(QString, error);
        QCOMPARE(StepFourRules::emailError(email), error);
    }

    void purposes()
    {
        const QList<EKycDropDownButtonModel> &list = StepFourRules::purposes();
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.at(0), (EKycDropDownButtonModel{0, QStringLiteral("Các mục đích khác phục vụ đời sống"),
                                                      QStringLiteral("OTHER")}));
        QCOMPARE(list.at(3).name, QStringLiteral("Thanh toán, chuyển tiền, kinh doanh\tquốc tế"));
        QCOMPARE(list.at(3).value, QStringLiteral("INTERNATIONAL_PAYMENT"));
        QCOMPARE(list.at(4).value, QStringLiteral("CASH_FLOW"));
        QCOMPARE(StepFourRules::purposeIndex(QStringLiteral("SALARY")), 1);
        QCOMPARE(StepFourRules::purposeIndex(QString()), -1);
        QCOMPARE(StepFourRules::purposeIndex(QStringLiteral("salary")), -1);
    }
};

QTEST_GUILESS_MAIN(StepFourRulesTest)
#include "tst_step_four_notifier_rules.moc"
