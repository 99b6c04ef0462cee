#include "apis/step_one_api.h"
#include "apis/step_two_api.h"
#include "support/api_test_support.h"

#include <QHash>
#include <QTest>

#include <functional>

using namespace ekyc;

namespace {
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
const QString partnerKey = QStringLiteral("TEST_PARTNER_KEY_0123456789_abcdefghijklmnopqrstu");
// Acceptable to every step-one and step-two answer model.
const QByteArray acceptedAnswer =
    R"({"status":"SUCCESS","code":"LEAD-01","message":"OK","path":"/p","requestId":"r-1","data":{}})";

struct StepApisFixture : ApiFixture {
    StepApisFixture()
    {
        settings.partnerKey = partnerKey;
        settings.platform = Platform::Android;
    }
    StepOneApi stepOne{api, settings};
    StepTwoApi stepTwo{api};
};

struct CallResult {
    bool succeeded = false;
    QString error;
    bool decodeError = false;
};

template <typename T> CallResult resultOf(QCoro::Task<T> task)
{
    const TaskOutcome<T> outcome = outcomeOf(std::move(task));
    return {outcome.value.has_value(), outcome.error, outcome.decodeError};
}

struct EndpointCall {
    QByteArray target;
    std::function<CallResult(StepApisFixture &)> run;
};

const QHash<QString, EndpointCall> calls{
    {"register",
     {"/user-api/lead-auth/public/api/register",
      [](StepApisFixture &f) { return resultOf(f.stepOne.stepOneSubmit("0912345678", "012345678901")); }}},
    {"update-phone",
     {"/user-api/lead-auth/public/api/update-phone",
      [](StepApisFixture &f) {
          return resultOf(f.stepOne.stepOneSubmitChangePhoneNumber("0987654321", "123456789"));
      }}},
    // Qt sends the doubled "/" of this path as a single one (see tst_api_helper).
    {"confirmOTP",
     {"/user-api/lead-auth/public/api/confirmOTP",
      [](StepApisFixture &f) {
          return resultOf(f.stepOne.stepOneConfirmOtp("0912345678", "012345678901", "sess-9", "004321"));
      }}},
    {"select",
     {"/user-api/lead-auth/private/api/select/special-account",
      [](StepApisFixture &f) { return resultOf(f.stepTwo.selectSpecialAccount("0912345678", true)); }}},
    {"search",
     {"/user-api/lead-auth/private/api/search/special-account",
      [](StepApisFixture &f) {
          return resultOf(f.stepTwo.searchSpecialAccount({"R5", "68", true}));
      }}},
    {"un-select",
     {"/user-api/lead-auth/private/api/un-selected/special-account",
      [](StepApisFixture &f) { return resultOf(f.stepTwo.uselectedSpecialAccount()); }}},
};
} // namespace

class StepApisTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("register")
            << "register"
            << QByteArray(
                   R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_KMW/android","partnerCode":"TEST_PARTNER_KEY_0123456789_abcdefghijklmnopqrstu"})");
        QTest::newRow("update-phone")
            << "update-phone"
            << QByteArray(
                   R"({"phone":"0987654321","pid":"123456789","channel":"MOBILE_KMW/android","partnerCode":"TEST_PARTNER_KEY_0123456789_abcdefghijklmnopqrstu"})");
        QTest::newRow("confirmOTP")
            << "confirmOTP"
            << QByteArray(
                   R"({"phone":"0912345678","pid":"012345678901","channel":"MOBILE_KMW/android","sessionToConfirmed":"sess-9","otp":"004321","partnerCode":"TEST_PARTNER_KEY_0123456789_abcdefghijklmnopqrstu"})");
        QTest::newRow("select") << "select" << QByteArray(R"({"accountNumber":"0912345678","isPhone":true})");
        QTest::newRow("search sends isPhone false whatever it was given")
            << "search" << QByteArray(R"({"range":"R5","suffix":"68","isPhone":false})");
        QTest::newRow("un-select has no body") << "un-select" << QByteArray();
    }

    void requests()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, body);
        StepApisFixture f;
        f.settings.developmentBuild = true;
        f.store.write("JWT", "tok.en");
        f.server.expect("POST", calls[call].target, {200, acceptedAnswer});
        const LogCapture log;
        const CallResult result = calls[call].run(f);
        QVERIFY2(result.succeeded, qPrintable(result.error));

        const RecordedRequest &sent = f.server.requests().at(0);
        QCOMPARE(sent.body, body);
        QCOMPARE(sent.header("Content-Type"), "application/json");
        QCOMPARE(sent.header("Authorization"), "Bearer tok.en");
        // A request line for the address, and one for the body when there is one.
        const QStringList requestLines = log.apiLines().filter(QRegularExpression("^API_REQUEST: "));
        QCOMPARE(requestLines.size(), body.isEmpty() ? 1 : 2);
        QCOMPARE(f.toastsShown(), QList<ShownToast>{});
    }

    // The transport's error toast, then this call's normal one, and the call fails.
    void statusCodeOtherThan200Fails_data()
    {
        QTest::addColumn<QString>("call");
        for (const char *call : {"register", "update-phone", "confirmOTP", "select", "search", "un-select"})
            QTest::newRow(call) << QString::fromLatin1(call);
    }

    void statusCodeOtherThan200Fails()
    {
        QFETCH(QString, call);
        StepApisFixture f;
        f.server.expect("POST", calls[call].target, {500, R"({"status":"FAIL","message":"Lỗi hệ thống"})"});
        const CallResult result = calls[call].run(f);
        QVERIFY(!result.succeeded);
        QVERIFY(!result.decodeError);
        QCOMPARE(result.error, generic);
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}, {generic, false}}));
    }

    // The customer learns of it once, from the generic error toast.
    void undecodableAnswerFailsWithOneGenericToast_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("register without data")
            << "register" << 200 << QByteArray(R"({"status":"SUCCESS","code":"LEAD-01","message":"OK"})");
        QTest::newRow("search without requestId")
            << "search" << 200 << QByteArray(R"({"status":"SUCCESS","code":"","message":"","path":"/p"})");
        QTest::newRow("confirmOTP with jwt of another type")
            << "confirmOTP" << 200 << QByteArray(R"({"status":"SUCCESS","data":{"jwt":["x"]}})");
        QTest::newRow("an error page, whatever its status code")
            << "select" << 503 << QByteArray("<html>Service Unavailable</html>");
        QTest::newRow("an empty body from a proxy") << "search" << 503 << QByteArray();
    }

    void undecodableAnswerFailsWithOneGenericToast()
    {
        QFETCH(QString, call);
        QFETCH(int, statusCode);
        QFETCH(QByteArray, answer);
        StepApisFixture f;
        f.server.expect("POST", calls[call].target, {statusCode, answer});
        const CallResult result = calls[call].run(f);
        QVERIFY(!result.succeeded);
        QVERIFY2(result.decodeError, qPrintable(result.error));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
    }

    // The refusal is what went wrong for the customer; that its data does not decode is told no
    // more.
    void refusalThatDoesNotDecodeIsToldOnce()
    {
        StepApisFixture f;
        f.server.expect("POST", calls["register"].target,
                        {200, R"({"status":"FAIL","code":"LEAD-07","message":"Số CCCD không hợp lệ","data":7})"});
        const CallResult result = calls["register"].run(f);
        QVERIFY(!result.succeeded);
        QVERIFY2(result.decodeError, qPrintable(result.error));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{"Số CCCD không hợp lệ", true}}));
    }

    // A "FAIL" answer is an answer: returned, with the transport's toast of its message.
    void failAnswerIsReturned()
    {
        StepApisFixture f;
        f.server.expect("POST", calls["register"].target,
                        {200, R"({"status":"FAIL","code":"LEAD-07","message":"Số CCCD không hợp lệ","data":{}})"});
        const TaskOutcome<StepOneResponseModel> outcome =
            outcomeOf(f.stepOne.stepOneSubmit("0912345678", "012345678901"));
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        QCOMPARE(outcome.value->status, "FAIL");
        QCOMPARE(outcome.value->code, "LEAD-07");
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{"Số CCCD không hợp lệ", true}}));
    }

    void answersReachTheCaller()
    {
        StepApisFixture f;
        f.server.expect(
            "POST", calls["confirmOTP"].target,
            {200,
             R"({"status":"SUCCESS","code":"LEAD-03","data":{"jwt":"new.tok.en","lastStep":"3-1","type":"SPECIAL"}})"});
        f.server.expect(
            "POST", calls["search"].target,
            {200,
             R"({"status":"SUCCESS","code":"","message":"","path":"/p","requestId":"r","data":{"vip5":[{"account":"12368","onlineFeeAmount":"500 000"}]}})"});

        const TaskOutcome<StepOneConfirmOTPResponseModel> confirmed =
            outcomeOf(f.stepOne.stepOneConfirmOtp("0912345678", "012345678901", "sess-9", "004321"));
        QVERIFY2(confirmed.value, qPrintable(confirmed.error));
        QCOMPARE(confirmed.value->data.jwt, "new.tok.en");
        QCOMPARE(confirmed.value->data.lastStep, "3-1");
        QCOMPARE(confirmed.value->data.type, "SPECIAL");

        const TaskOutcome<SearchSpecialAccountResponseModel> found =
            outcomeOf(f.stepTwo.searchSpecialAccount({"R5", "68", false}));
        QVERIFY2(found.value, qPrintable(found.error));
        QCOMPARE(found.value->data.list(5).size(), 1);
        QCOMPARE(found.value->data.list(5).first().onlineFeeAmount, "500 000");
    }
};

QTEST_GUILESS_MAIN(StepApisTest)
#include "tst_step_apis.moc"
