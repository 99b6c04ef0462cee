#include "apis/diagnostic_log.h"
#include "support/api_test_support.h"

#include <QTest>

using namespace ekyc;

class DiagnosticLogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Bodies as the module sends and receives them: the OTP it posts, the identity the document
    // reading and the lead give back, the forms of step four.
    void customersSecretsAreMasked_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("the OTP posted") << R"({"otp":"482913","sessionToConfirmed":"s-1"})"
                                        << R"({"otp":"[REDACTED]","sessionToConfirmed":"s-1"})";
        QTest::newRow("step one: the ID number and the phone")
            << R"({"pid":"079099001234","phone":"0912345678","channel":"MOBILE_KMW/android"})"
            << R"({"pid":"[REDACTED]","phone":"0912345678","channel":"MOBILE_KMW/android"})";
        QTest::newRow("the card's reading, nested")
            << R"({"status":"SUCCESS","data":{"name":"NGUYỄN VĂN AN","pid":"079099001234","dob":"01/01/1990"}})"
            << R"({"status":"SUCCESS","data":{"name":"[REDACTED]","pid":"[REDACTED]","dob":"01/01/1990"}})";
        QTest::newRow("the lead: every name it carries")
            << R"({"data":{"fullName":"Nguyễn Văn An","nameInCard":"NGUYEN VAN AN","userNameRegisterOrlune":"annguyen","lastStepName":"3-3"}})"
            << R"({"data":{"fullName":"[REDACTED]","nameInCard":"[REDACTED]","userNameRegisterOrlune":"[REDACTED]","lastStepName":"3-3"}})";
        QTest::newRow("the finish: names in a list, the card product kept")
            << R"({"data":[{"fullName":"Nguyễn Văn An","zarUserName":"an.nguyen","cardName":"NAPAS_DEBIT"}]})"
            << R"({"data":[{"fullName":"[REDACTED]","zarUserName":"[REDACTED]","cardName":"NAPAS_DEBIT"}]})";
        QTest::newRow("keys in another case") << R"({"PID":"079099001234","FullName":"An","OTP":"482913"})"
                                              << R"({"PID":"[REDACTED]","FullName":"[REDACTED]","OTP":"[REDACTED]"})";
        QTest::newRow("values that are not texts")
            << R"({"pid":79099001234,"name":{"first":"An","last":"Nguyễn"},"otp":null})"
            << R"({"pid":"[REDACTED]","name":"[REDACTED]","otp":null})";
        QTest::newRow("places and branches keep their names")
            << R"({"provinceName":"Hà Nội","branchName":"Chi nhánh 1","wardName":"Phường 2"})"
            << R"({"provinceName":"Hà Nội","branchName":"Chi nhánh 1","wardName":"Phường 2"})";
    }

    void customersSecretsAreMasked()
    {
        QFETCH(QString, body);
        QFETCH(QString, line);
        const DiagnosticLog log(true, std::nullopt);
        const LogCapture capture;
        log.request(body);
        log.response(body);
        QCOMPARE(capture.apiLines(), (QStringList{"API_REQUEST: " + line, "API_RESPONSE: " + line}));
    }
};

QTEST_GUILESS_MAIN(DiagnosticLogTest)
#include "tst_diagnostic_log.moc"
