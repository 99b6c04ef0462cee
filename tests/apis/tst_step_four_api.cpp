#include "apis/step_four_api.h"
#include "support/api_test_support.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace ekyc;

namespace {
const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
// Acceptable to every step-four answer model.
const QByteArray acceptedAnswer =
    R"({"status":"SUCCESS","code":"","message":"OK","path":"/p","requestId":"r-1","data":{}})";

struct StepFourFixture : ApiFixture {
    StepFourApi stepFour{api};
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

FourPointOneRequestModel personalForm()
{
    FourPointOneRequestModel form;
    form.gender = "0";
    form.isUseCurAddress = true;
    form.residentialProvinceCode = "79";
    form.uses = "U01";
    return form;
}

FourPointTwoRequestModel cardForm()
{
    FourPointTwoRequestModel form;
    form.cardRegister = "VISA_DEBIT";
    form.isRegisterCard = true;
    form.receiveCardBranchName = "Chi nhánh Ba Đình";
    return form;
}

struct Operation {
    QByteArray method;
    QByteArray target;
    std::function<CallResult(StepFourFixture &)> run;
};

const QHash<QString, Operation> operations{
    {"get-lead",
     {"GET", "/user-api/lead-auth/private/api/get-lead",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getLeadInfo41()); }}},
    {"leadInfo",
     {"GET", "/user-api/lead-auth/private/api/leadInfo",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getLeadInfo42()); }}},
    {"places",
     {"GET", "/user-api/static/province/find-all?hasBranch=false",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getProvinceNotHasBranch()); }}},
    {"places with branches",
     {"GET", "/user-api/static/province/find-all?hasBranch=true",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getProvinceHasBranch()); }}},
    {"cards",
     {"GET", "/user-api/lead-auth/private/api/cardInfo",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getListCards()); }}},
    {"dao",
     {"GET", "/user-api/lead-auth/private/api/daoInfo?daoNumber=1234",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getDAO("1234")); }}},
    // The field takes any text; it must reach the service as one value.
    {"dao typed freely",
     {"GET", "/user-api/lead-auth/private/api/daoInfo?daoNumber=12%234%26x%3D%20%C4%90",
      [](StepFourFixture &f) { return resultOf(f.stepFour.getDAO("12#4&x= Đ")); }}},
    {"form 4.1",
     {"POST", "/user-api/lead-auth/private/api/additional/information",
      [](StepFourFixture &f) { return resultOf(f.stepFour.submitFourPointOne(personalForm())); }}},
    {"form 4.2",
     {"POST", "/user-api/lead-auth/private/api/stepFourSubmit",
      [](StepFourFixture &f) { return resultOf(f.stepFour.submitFourPointTwo(cardForm())); }}},
    {"registerOTP",
     {"POST", "/user-api/lead-auth/private/api/registerOTP",
      [](StepFourFixture &f) { return resultOf(f.stepFour.registerOTPFinalStep()); }}},
    // Qt sends the doubled "/" of this path as a single one (see tst_api_helper).
    {"confirmOTP",
     {"POST", "/user-api/lead-auth/private/api/confirmOTP",
      [](StepFourFixture &f) { return resultOf(f.stepFour.stepFourConfirmOtp("sess-9", "004321")); }}},
};

const QStringList gets{"get-lead", "leadInfo", "places", "places with branches", "cards", "dao"};
const QStringList posts{"form 4.1", "form 4.2", "registerOTP", "confirmOTP"};
} // namespace

class StepFourApiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answerLogged");
        for (const char *operation : {"get-lead", "leadInfo", "cards", "dao", "dao typed freely"})
            QTest::newRow(operation) << QString::fromLatin1(operation) << QByteArray() << true;
        QTest::newRow("places: too large to log") << "places" << QByteArray() << false;
        QTest::newRow("places with branches: too large to log") << "places with branches" << QByteArray() << false;
        QTest::newRow("form 4.1") << "form 4.1" << wire::encode(personalForm().toJson()) << true;
        QTest::newRow("form 4.2") << "form 4.2" << wire::encode(cardForm().toJson()) << true;
        QTest::newRow("registerOTP has no body") << "registerOTP" << QByteArray() << true;
        QTest::newRow("confirmOTP") << "confirmOTP" << QByteArray(R"({"sessionToConfirmed":"sess-9","otp":"004321"})")
                                    << true;
    }

    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(bool, answerLogged);
        StepFourFixture f;
        f.settings.developmentBuild = true;
        f.store.write("JWT", "tok.en");
        const Operation &call = operations[operation];
        f.server.expect(call.method, call.target, {200, acceptedAnswer});
        const LogCapture log;
        const CallResult result = call.run(f);
        QVERIFY2(result.succeeded, qPrintable(result.error));

        const RecordedRequest &sent = f.server.requests().at(0);
        QCOMPARE(sent.body, body);
        QCOMPARE(sent.header("Content-Type"), "application/json");
        QCOMPARE(sent.header("Authorization"), "Bearer tok.en");
        const QStringList answerLines = log.apiLines().filter(QRegularExpression("^API_RESPONSE: "));
        QCOMPARE(answerLines.filter(QStringLiteral("\"requestId\":\"r-1\"")).size(), answerLogged ? 1 : 0);
        QCOMPARE(f.toastsShown(), QList<ShownToast>{});
    }

    // This step's normal toast after whatever the transport showed, and the call fails.
    void statusCodeOtherThan200Fails_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<ShownToast>>("toasts");
        const QByteArray success = R"({"status":"SUCCESS","path":"/p"})";
        const QByteArray fail = R"({"status":"FAIL","message":"Lỗi hệ thống","path":"/p"})";
        for (const QString &operation : gets) {
            QTest::addRow("%s, success envelope", qPrintable(operation))
                << operation << success << QList<ShownToast>{{generic, false}};
            QTest::addRow("%s, FAIL envelope", qPrintable(operation))
                << operation << fail << QList<ShownToast>{{"Lỗi hệ thống", true}, {generic, false}};
        }
        for (const QString &operation : posts) {
            QTest::addRow("%s, FAIL envelope", qPrintable(operation))
                << operation << fail << QList<ShownToast>{{generic, true}, {generic, false}};
        }
    }

    void statusCodeOtherThan200Fails()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        QFETCH(QList<ShownToast>, toasts);
        StepFourFixture f;
        const Operation &call = operations[operation];
        f.server.expect(call.method, call.target, {500, answer});
        const CallResult result = call.run(f);
        QVERIFY(!result.succeeded);
        QVERIFY(!result.decodeError);
        QCOMPARE(result.error, generic);
        QCOMPARE(f.toastsShown(), toasts);
    }

    // The customer learns of it once, from the generic error toast.
    void undecodableAnswerFailsWithOneGenericToast_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("confirmation without path, though a success")
            << "confirmOTP" << QByteArray(R"({"status":"SUCCESS","code":"","message":"","data":{}})");
        QTest::newRow("leadInfo with a numeric id") << "leadInfo" << QByteArray(R"({"data":{"id":7}})");
        QTest::newRow("get-lead with a textual id") << "get-lead" << QByteArray(R"({"data":{"id":"7"}})");
        QTest::newRow("places not JSON") << "places" << QByteArray("<html>Gateway Timeout</html>");
        QTest::newRow("cards as a list") << "cards" << QByteArray(R"([{"cardType":"VISA_DEBIT"}])");
    }

    void undecodableAnswerFailsWithOneGenericToast()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, answer);
        StepFourFixture f;
        const Operation &call = operations[operation];
        f.server.expect(call.method, call.target, {200, answer});
        const CallResult result = call.run(f);
        QVERIFY(!result.succeeded);
        QVERIFY2(result.decodeError, qPrintable(result.error));
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{generic, true}}));
    }

    // A "FAIL" answer is an answer: returned, with the transport's toast of its message only.
    void failAnswerIsReturned()
    {
        StepFourFixture f;
        f.server.expect("POST", operations["registerOTP"].target,
                        {200, R"({"status":"FAIL","code":"OTP-05","message":"Vượt quá số lần gửi OTP"})"});
        const TaskOutcome<BaseResponseModel> outcome = outcomeOf(f.stepFour.registerOTPFinalStep());
        QVERIFY2(outcome.value, qPrintable(outcome.error));
        QCOMPARE(outcome.value->status, "FAIL");
        QCOMPARE(outcome.value->code, "OTP-05");
        QCOMPARE(f.toastsShown(), (QList<ShownToast>{{"Vượt quá số lần gửi OTP", true}}));
    }

    void answersReachTheCaller()
    {
        StepFourFixture f;
        f.server.expect("GET", operations["dao"].target,
                        {200, R"({"status":"SUCCESS","data":{"name":"Trần Thị B","id":12}})"});
        f.server.expect("POST", operations["confirmOTP"].target,
                        {200, R"({"status":"SUCCESS","path":"/confirmOTP","data":{"accountNumber":"0912345678"}})"});

        const TaskOutcome<DAOResponseModel> introducer = outcomeOf(f.stepFour.getDAO("1234"));
        QVERIFY2(introducer.value, qPrintable(introducer.error));
        QCOMPARE(introducer.value->data.name, "Trần Thị B");

        const TaskOutcome<FinishResponseModel> finished = outcomeOf(f.stepFour.stepFourConfirmOtp("sess-9", "004321"));
        QVERIFY2(finished.value, qPrintable(finished.error));
        QCOMPARE(finished.value->path, "/confirmOTP");
        QCOMPARE(finished.value->data.accountNumber, "0912345678");
    }
};

QTEST_GUILESS_MAIN(StepFourApiTest)
#include "tst_step_four_api.moc"
