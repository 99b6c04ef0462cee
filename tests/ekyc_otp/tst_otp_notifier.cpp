#include "apis/step_four_api.h"
#include "apis/step_one_api.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/final_step_otp.h"
#include "ekyc_otp/step_one_otp.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/api_test_support.h"
#include "support/await_task.h"
#include "support/recording_shell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace ekyc;

using Move = RecordingNavigator::Move;
using Step = RecordingNavigator::Step;

namespace {

const QByteArray confirmPath = "/user-api/lead-auth/public/api/confirmOTP";
const QByteArray registerPath = "/user-api/lead-auth/public/api/register";
const QByteArray finalConfirmPath = "/user-api/lead-auth/private/api/confirmOTP";
const QByteArray finalRequestPath = "/user-api/lead-auth/private/api/registerOTP";
const QString limitMessage = QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại.");
const QString noTokenMessage = QStringLiteral("Có lỗi xảy ra, vui lòng thử lại sau");
const QString lengthMessage = QStringLiteral("Mã OTP phải có độ dài 6 ký tự.");

QByteArray confirmAnswer(const QString &status, const QString &code, const QJsonObject &data,
                         const QString &message = QStringLiteral("Thông điệp của dịch vụ"))
{
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status},
                                     {QStringLiteral("code"), code},
                                     {QStringLiteral("message"), message},
                                     {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject tokenData(const QString &jwt, const QString &lastStep = {}, const QString &type = {})
{
    return {{QStringLiteral("jwt"), jwt}, {QStringLiteral("lastStep"), lastStep}, {QStringLiteral("type"), type}};
}

const QByteArray rejected = confirmAnswer("FAIL", "OTP-01", {}, QStringLiteral("Mã OTP không đúng"));

// The OTP state holder and the step-one holder it reads, on a real transport that talks to a
// scripted loopback service.
struct Fixture : ApiFixture {
    Fixture()
    {
        stepOne.setPhoneNumber(QStringLiteral("0912345678"));
        stepOne.setIdNumber(QStringLiteral("123456789012"));
        stepOne.setSessionToConfirmed(QStringLiteral("session-7"));
        changed.clear();
    }

    // Fills the boxes from the first one on, as the customer types.
    void type(const QString &digits)
    {
        for (int box = 0; box < digits.size(); ++box)
            otp.setOtp(box, digits.mid(box, 1));
    }

    // Types six digits and confirms them against `answer`.
    void confirmWith(const QByteArray &answer, int statusCode = 200)
    {
        server.expect("POST", confirmPath, {statusCode, answer});
        type(QStringLiteral("123456"));
        awaitTask(otp.stepOneConfirmOTP());
    }

    QList<ShownToast> errorToasts() const
    {
        QList<ShownToast> errors = toastsShown();
        errors.removeIf([](const ShownToast &toast) { return !toast.isError; });
        return errors;
    }

    StepOneApi stepOneApi{api, settings};
    StepFourApi stepFourApi{api};
    RecordingNavigator navigator;
    RecordingDialogs dialogs;
    EKycStepOneNotifier stepOne{{stepOneApi, store, navigator, dialogs, toasts}};
    StepOneOtp stepOneOtp{{stepOneApi, stepOne.session(), store, navigator, dialogs, toasts}};
    FinalStepOtp finalStepOtp{{stepFourApi, stepOne.session(), navigator}};
    EKycOTPNotifier otp{{stepOneOtp, finalStepOtp, navigator, toasts}};
    QSignalSpy changed{&otp, &ChangeNotifier::changed};
};

} // namespace

class OtpNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each step is "box=content" as the screen reports a box's change (0 is the first box), or
    // "C" for clearOtp.
    void digitEntry_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("digits");
        QTest::addColumn<QString>("otp");
        QTest::addColumn<bool>("isOtpComplete");

        const QStringList typed{"0=1", "1=2", "2=3", "3=4", "4=5", "5=6"};
        QTest::newRow("three digits") << typed.mid(0, 3) << QStringList{"1", "2", "3", "", "", ""} << "123" << false;
        QTest::newRow("six boxes complete") << typed << QStringList{"1", "2", "3", "4", "5", "6"} << "123456" << true;
        QTest::newRow("emptying a middle box takes its own digit")
            << typed + QStringList{"1="} << QStringList{"1", "", "3", "4", "5", "6"} << "13456" << false;
        QTest::newRow("a corrected box sends what it shows")
            << QStringList{"0=1", "1=2", "2=3", "3=9", "4=5", "5=6", "3=", "3=4"}
            << QStringList{"1", "2", "3", "4", "5", "6"} << "123456" << true;
        QTest::newRow("the last box emptied and refilled")
            << typed + QStringList{"5=", "5=7"} << QStringList{"1", "2", "3", "4", "5", "7"} << "123457" << true;
        QTest::newRow("a box holds one character")
            << QStringList{"0=12"} << QStringList{"1", "", "", "", "", ""} << "1" << false;
        QTest::newRow("no such box") << QStringList{"6=1", "-1=2"} << QStringList(6, QString()) << "" << false;
        QTest::newRow("clearing empties every box")
            << typed + QStringList{"C"} << QStringList(6, QString()) << "" << false;
        QTest::newRow("typing again after clearing")
            << typed + QStringList{"C", "0=7"} << QStringList{"7", "", "", "", "", ""} << "7" << false;
    }

    void digitEntry()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, digits);
        QFETCH(QString, otp);
        QFETCH(bool, isOtpComplete);
        Fixture f;
        QSignalSpy cleared(&f.otp, &EKycOTPNotifier::otpCleared);
        for (const QString &step : script) {
            if (step == u"C") {
                f.otp.clearOtp();
                continue;
            }
            const qsizetype separator = step.indexOf(u'=');
            f.otp.boxChanged(step.left(separator).toInt(), step.mid(separator + 1));
        }
        QCOMPARE(f.otp.digits(), digits);
        QCOMPARE(f.otp.otp(), otp);
        QCOMPARE(f.otp.firstOtpDigit(), digits.first());
        QCOMPARE(f.otp.isOtpComplete(), isOtpComplete);
        QCOMPARE(cleared.count(), script.count(QStringLiteral("C")));
        QCOMPARE(f.changed.count(), script.size()); // every operation redraws, even one that changes nothing
    }

    void incompleteOtpIsNotSent()
    {
        Fixture f;
        f.type(QStringLiteral("12345"));
        f.changed.clear();
        awaitTask(f.otp.stepOneConfirmOTP());
        QCOMPARE(f.errorToasts(), (QList<ShownToast>{{lengthMessage, true}}));
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(f.otp.otp(), QStringLiteral("12345"));
        QCOMPARE(f.changed.count(), 0);
    }

    void confirmationSendsTheStepOneValues()
    {
        Fixture f;
        QList<bool> busy;
        connect(&f.otp, &ChangeNotifier::changed, [&] { busy << f.otp.isLoading(); });
        f.confirmWith(confirmAnswer("SUCCESS", "LEAD-00", tokenData("a.b.c")));

        QCOMPARE(f.server.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0912345678"));
        QCOMPARE(body.value(QStringLiteral("pid")).toString(), QStringLiteral("123456789012"));
        QCOMPARE(body.value(QStringLiteral("sessionToConfirmed")).toString(), QStringLiteral("session-7"));
        QCOMPARE(body.value(QStringLiteral("otp")).toString(), QStringLiteral("123456"));
        QVERIFY(busy.contains(true));
        QCOMPARE(busy.last(), false);
        QVERIFY(!f.otp.isLoading());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Step>>("navigation");
        QTest::addColumn<QString>("storedJwt"); // "-" when nothing may be stored
        QTest::addColumn<QList<ShownToast>>("errorToasts");
        QTest::addColumn<QString>("dialogKey"); // "" when none
        QTest::addColumn<qint64>("wrongOtpCount");

        const auto replaceBy = [](const Route &route) { return QList<Step>{{Move::Replace, route}}; };
        QTest::newRow("new application goes to step two")
            << confirmAnswer("SUCCESS", "LEAD-00", tokenData("a.b.c")) << replaceBy(Routes::stepTwo(QString()))
            << "a.b.c" << QList<ShownToast>{} << "" << qint64(0);
        QTest::newRow("step two done resumes at step three")
            << confirmAnswer("SUCCESS", "LEAD-00", tokenData("a.b.c", "2"))
            << replaceBy(Routes::screen(Screen::Id::EKycStepThree)) << "a.b.c" << QList<ShownToast>{} << ""
            << qint64(0);
        QTest::newRow("a reserved special number goes back to step two")
            << confirmAnswer("SUCCESS", "LEAD-00", tokenData("a.b.c", "3-3", " special "))
            << replaceBy(Routes::stepTwo(QStringLiteral("3-3"))) << "a.b.c" << QList<ShownToast>{} << "" << qint64(0);
        QTest::newRow("unknown last step stays") << confirmAnswer("SUCCESS", "LEAD-00", tokenData("a.b.c", "3-4"))
                                                 << QList<Step>{} << "a.b.c" << QList<ShownToast>{} << "" << qint64(0);
        QTest::newRow("accepted without a token")
            << confirmAnswer("SUCCESS", "LEAD-00", tokenData({}, "2")) << QList<Step>{} << "-"
            << QList<ShownToast>{{noTokenMessage, true}} << "" << qint64(0);
        QTest::newRow("existing digital account")
            << confirmAnswer("SUCCESS", "LEAD-04", tokenData("a.b.c")) << QList<Step>{} << "-" << QList<ShownToast>{}
            << "alert_dialog_lead_04" << qint64(0);
        QTest::newRow("service message") << confirmAnswer("SUCCESS", "LEAD-05", tokenData("a.b.c")) << QList<Step>{}
                                         << "-" << QList<ShownToast>{} << "alert_dialog_lead_05" << qint64(0);
        QTest::newRow("rejected") << rejected << QList<Step>{} << "-"
                                  << QList<ShownToast>{{QStringLiteral("Mã OTP không đúng"), true}} << "" << qint64(1);
    }

    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Step>, navigation);
        QFETCH(QString, storedJwt);
        QFETCH(QList<ShownToast>, errorToasts);
        QFETCH(QString, dialogKey);
        QFETCH(qint64, wrongOtpCount);
        Fixture f;
        f.confirmWith(answer);

        QCOMPARE(f.navigator.steps, navigation);
        QCOMPARE(f.store.read(HostKeys::jwt).value_or(QStringLiteral("-")), storedJwt);
        QCOMPARE(f.errorToasts(), errorToasts);
        QCOMPARE(f.dialogs.shown.isEmpty() ? QString() : f.dialogs.shown.last().key, dialogKey);
        QCOMPARE(f.otp.wrongOtpCount(), wrongOtpCount);
        // Whatever the answer, the next attempt starts from empty boxes, and "Tiếp tục" waits for
        // six digits again.
        QCOMPARE(f.otp.digits(), QStringList(EKycOTPNotifier::otpLength, QString()));
        QVERIFY(!f.otp.isOtpComplete());
        QVERIFY(!f.otp.isLoading());
    }

    void dialogTexts()
    {
        Fixture f;
        f.confirmWith(confirmAnswer("SUCCESS", "LEAD-04", {}));
        f.server.expect("POST", confirmPath,
                        {200, confirmAnswer("SUCCESS", "LEAD-05", {}, QStringLiteral("Hồ sơ đang được xử lý"))});
        f.type(QStringLiteral("654321"));
        awaitTask(f.otp.stepOneConfirmOTP());

        QCOMPARE(f.dialogs.shown.size(), 2);
        const AlertDialog &existing = f.dialogs.shown.at(0);
        QCOMPARE(existing.title, QStringLiteral("Thông báo"));
        QCOMPARE(existing.paragraphs,
                 (QStringList{QStringLiteral("Quý khách đã sở hữu tài khoản Sorvik Orlune, vui lòng đăng nhập Sorvik "
                                             "Orlune để thực hiện mở tài khoản mới."),
                              QStringLiteral("Trường hợp quên thông tin, Quý khách vui lòng liên hệ hotline "
                                             "1900000000 hoặc ra chi nhánh gần nhất để được hỗ trợ.")}));
        const AlertDialog &message = f.dialogs.shown.at(1);
        QCOMPARE(message.title, QStringLiteral("Thông báo"));
        QCOMPARE(message.paragraphs, QStringList{QStringLiteral("Hồ sơ đang được xử lý")});
        for (const AlertDialog &dialog : f.dialogs.shown) {
            QCOMPARE(dialog.buttons.size(), 1);
            QCOMPARE(dialog.buttons.first().title, QStringLiteral("Đồng ý"));
        }
        f.dialogs.press(QStringLiteral("Đồng ý"));
        QVERIFY(f.navigator.steps.isEmpty()); // the customer stays on the OTP screen
    }

    void fourthRejectionClosesTheScreen()
    {
        Fixture f;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            f.confirmWith(rejected);
            QCOMPARE(f.otp.wrongOtpCount(), attempt);
        }
        QVERIFY(f.navigator.steps.isEmpty());
        QVERIFY(!f.errorToasts().contains(ShownToast{limitMessage, true}));

        f.confirmWith(rejected);
        QCOMPARE(f.navigator.steps, (QList<Step>{{Move::Close, std::nullopt}}));
        QCOMPARE(f.errorToasts().last(), (ShownToast{limitMessage, true}));
        QCOMPARE(f.otp.wrongOtpCount(), 0); // a new OTP screen starts counting again
    }

    void failedRequestKeepsTheDigits_data()
    {
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("{}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html/>");
    }

    void failedRequestKeepsTheDigits()
    {
        QFETCH(int, statusCode);
        QFETCH(QByteArray, body);
        Fixture f;
        f.confirmWith(body, statusCode);
        QVERIFY(!f.otp.isLoading());
        QCOMPARE(f.otp.otp(), QStringLiteral("123456"));
        QCOMPARE(f.otp.wrongOtpCount(), 0);
        QVERIFY(f.navigator.steps.isEmpty());
        QVERIFY(!f.toastsShown().contains(ShownToast{noTokenMessage, true}));
    }

    void tokenThatCannotBeStored()
    {
        Fixture f;
        f.store.failWrites = true;
        QTest::ignoreMessage(QtWarningMsg, "the token could not be stored or the flow could not go on");
        f.confirmWith(confirmAnswer("SUCCESS", "LEAD-00", tokenData("a.b.c")));
        QVERIFY(f.navigator.steps.isEmpty());
        QCOMPARE(f.errorToasts().last(), (ShownToast{noTokenMessage, true}));
        QVERIFY(!f.otp.isLoading());
    }

    void resendLimitHoldsForTheRun()
    {
        Fixture f;
        for (int request = 1; request <= 3; ++request) {
            QVERIFY(f.otp.increaseResendOtpCount());
            QCOMPARE(f.otp.resendOtpCount(), request);
        }
        QVERIFY(f.toastsShown().isEmpty());
        // The fourth and every later one are refused; the count never returns to 0.
        for (int request = 4; request <= 5; ++request) {
            QVERIFY(!f.otp.increaseResendOtpCount());
            QCOMPARE(f.otp.resendOtpCount(), request);
        }
        QCOMPARE(f.errorToasts(), (QList<ShownToast>{{limitMessage, true}, {limitMessage, true}}));
        QCOMPARE(f.changed.count(), 5);
    }

    void resendRegistersAgain_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<ShownToast>>("errorToasts");
        const auto answer = [](const char *status, const char *session, const QString &message) {
            return QJsonDocument(
                       QJsonObject{{QStringLiteral("status"), status},
                                   {QStringLiteral("code"), "LEAD-01"},
                                   {QStringLiteral("message"), message},
                                   {QStringLiteral("data"), QJsonObject{{QStringLiteral("sessionToConfirmed"), session},
                                                                        {QStringLiteral("phoneT24"), "0900000000"}}}})
                .toJson(QJsonDocument::Compact);
        };
        QTest::newRow("sent") << answer("SUCCESS", "session-8", QStringLiteral("Đã gửi")) << QList<ShownToast>{};
        QTest::newRow("refused") << answer("FAIL", "", QStringLiteral("Quá nhiều yêu cầu"))
                                 << QList<ShownToast>{{QStringLiteral("Quá nhiều yêu cầu"), true},
                                                      {QStringLiteral("Quá nhiều yêu cầu"), true}};
    }

    void resendRegistersAgain()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<ShownToast>, errorToasts);
        Fixture f;
        f.server.expect("POST", registerPath, {200, answer});
        awaitTask(f.otp.resendStepOneOtp());

        QCOMPARE(f.server.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0912345678"));
        QCOMPARE(body.value(QStringLiteral("pid")).toString(), QStringLiteral("123456789012"));
        // The transport shows a refusal, and so does the resend itself.
        QCOMPARE(f.errorToasts(), errorToasts);
        // The OTP still confirms the session of the answer that opened the screen.
        QCOMPARE(f.stepOne.sessionToConfirmed(), QStringLiteral("session-7"));
        QVERIFY(f.navigator.steps.isEmpty());
        QVERIFY(!f.stepOne.isLoading());
    }

    void finalConfirmation_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("opensSuccess");
        QTest::addColumn<qint64>("wrongOtpCount");
        QTest::newRow("accepted") << QByteArray(R"({"status":"SUCCESS","code":"00","message":"","path":"/p",)"
                                                R"("data":{"fullName":"NGUYEN VAN A","accountNumber":"68686"}})")
                                  << true << qint64(0);
        QTest::newRow("rejected") << QByteArray(R"({"status":"FAIL","code":"OTP-01","message":"Sai mã","path":"/p"})")
                                  << false << qint64(1);
    }

    void finalConfirmation()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, opensSuccess);
        QFETCH(qint64, wrongOtpCount);
        Fixture f;
        f.server.expect("POST", finalConfirmPath, {200, answer});
        f.type(QStringLiteral("123456"));
        awaitTask(f.otp.stepFourConfirmOTP());

        QCOMPARE(QJsonDocument::fromJson(f.server.requests().first().body).object(),
                 (QJsonObject{{"sessionToConfirmed", "session-7"}, {"otp", "123456"}}));
        QCOMPARE(f.navigator.steps.size(), opensSuccess ? 1 : 0);
        if (opensSuccess) {
            const Step &step = f.navigator.steps.first();
            QCOMPARE(step.move, Move::Open);
            QCOMPARE(step.route->screen, Screen::Id::EKycSuccess);
            const auto shown =
                step.route->arguments.value(QStringLiteral("finishResponse")).value<FinishResponseModel>();
            QCOMPARE(shown.data.accountNumber, QStringLiteral("68686"));
            QCOMPARE(shown.data.fullName, QStringLiteral("NGUYEN VAN A"));
        }
        QCOMPARE(f.otp.wrongOtpCount(), wrongOtpCount);
        QCOMPARE(f.otp.otp(), QStringLiteral("123456")); // this mode keeps the digits
        QVERIFY(!f.otp.isLoading());
        QVERIFY(f.store.read(HostKeys::jwt) == std::nullopt);
    }

    void rejectionsCountAcrossBothModes()
    {
        Fixture f;
        for (int attempt = 1; attempt <= 3; ++attempt)
            f.confirmWith(rejected);
        f.server.expect("POST", finalConfirmPath, {200, QByteArray(R"({"status":"FAIL","path":"/p"})")});
        f.type(QStringLiteral("123456"));
        QSignalSpy cleared(&f.otp, &EKycOTPNotifier::otpCleared);
        awaitTask(f.otp.stepFourConfirmOTP());
        QCOMPARE(f.navigator.steps, (QList<Step>{{Move::Close, std::nullopt}}));
        QCOMPARE(f.otp.wrongOtpCount(), 0);
        // The final mode keeps a rejected code for correcting, but not past the limit.
        QCOMPARE(f.otp.otp(), QString());
        QCOMPARE(cleared.count(), 1);
    }

    void finalConfirmationNeedsSixDigits()
    {
        Fixture f;
        f.type(QStringLiteral("123"));
        f.changed.clear();
        awaitTask(f.otp.stepFourConfirmOTP());
        QCOMPARE(f.errorToasts(), (QList<ShownToast>{{lengthMessage, true}}));
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(f.changed.count(), 1);
    }

    void confirmRunsTheModesConfirmation_data()
    {
        QTest::addColumn<QString>("otpType");
        QTest::addColumn<QByteArray>("path"); // empty: nothing may be sent
        QTest::newRow("step one") << "OTP_STEP_ONE" << confirmPath;
        QTest::newRow("step four") << "OTP_STEP_FOUR" << finalConfirmPath;
        QTest::newRow("unknown mode") << "OTP_STEP_TWO" << QByteArray();
    }

    void confirmRunsTheModesConfirmation()
    {
        QFETCH(QString, otpType);
        QFETCH(QByteArray, path);
        Fixture f;
        if (!path.isEmpty())
            f.server.expect("POST", path, {200, QByteArray(R"({"status":"FAIL","path":"/p"})")});
        f.type(QStringLiteral("123456"));
        f.otp.confirm(otpType);
        if (!path.isEmpty())
            QTRY_COMPARE(f.server.requests().size(), 1);
        QTRY_VERIFY(!f.otp.isLoading());
        QCOMPARE(f.server.requests().size(), path.isEmpty() ? 0 : 1);
        QCOMPARE(f.otp.wrongOtpCount(), path.isEmpty() ? 0 : 1);
    }

    void fourthResendClosesTheScreenWithoutARequest()
    {
        Fixture f;
        for (int request = 1; request <= 3; ++request)
            QVERIFY(f.otp.increaseResendOtpCount());
        awaitTask(f.otp.resendStepOneOtp());
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(f.navigator.steps, (QList<Step>{{Move::Close, std::nullopt}}));
        QCOMPARE(f.errorToasts(), (QList<ShownToast>{{limitMessage, true}}));
    }

    // Each mode renews its own code: the final one must come from the final request, since a
    // code sent by step one's register belongs to another session.
    void resendRenewsTheModesOtp_data()
    {
        QTest::addColumn<QString>("otpType");
        QTest::addColumn<QByteArray>("path"); // empty: nothing may be sent
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<ShownToast>>("errorToasts");
        const QByteArray sent = R"({"status":"SUCCESS","code":"00","message":"Đã gửi","path":"/p",)"
                                R"("data":{"sessionToConfirmed":"session-8","phoneT24":"0900000000"}})";
        const QByteArray refused = R"({"status":"FAIL","code":"OTP-04","message":"Quá nhiều yêu cầu","path":"/p"})";
        QTest::newRow("step one registers again") << "OTP_STEP_ONE" << registerPath << sent << QList<ShownToast>{};
        QTest::newRow("step four asks for a final OTP")
            << "OTP_STEP_FOUR" << finalRequestPath << sent << QList<ShownToast>{};
        // The transport tells the customer; the final resend adds nothing of its own.
        QTest::newRow("step four refused") << "OTP_STEP_FOUR" << finalRequestPath << refused
                                           << QList<ShownToast>{{QStringLiteral("Quá nhiều yêu cầu"), true}};
        QTest::newRow("unknown mode") << "OTP_STEP_TWO" << QByteArray() << QByteArray() << QList<ShownToast>{};
    }

    void resendRenewsTheModesOtp()
    {
        QFETCH(QString, otpType);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(QList<ShownToast>, errorToasts);
        Fixture f;
        if (!path.isEmpty())
            f.server.expect("POST", path, {200, answer});
        f.otp.resend(otpType);
        if (!path.isEmpty())
            QTRY_COMPARE(f.server.requests().size(), 1);
        QTRY_COMPARE(f.errorToasts(), errorToasts);
        QCOMPARE(f.server.requests().size(), path.isEmpty() ? 0 : 1);
        if (otpType == u"OTP_STEP_FOUR")
            QVERIFY(f.server.requests().first().body.isEmpty());
        QCOMPARE(f.otp.resendOtpCount(), path.isEmpty() ? 0 : 1);
        // Both modes confirm with the reference of the verified phone.
        QCOMPARE(f.stepOne.sessionToConfirmed(), QStringLiteral("session-7"));
        QVERIFY(f.navigator.steps.isEmpty());
    }

    // The resends of the run are counted together: three on the first OTP screen leave none for
    // the final one.
    void finalResendCountsAgainstTheRunsLimit()
    {
        Fixture f;
        for (int request = 1; request <= 3; ++request) {
            f.server.expect("POST", registerPath, {200, QByteArray(R"({"status":"SUCCESS","path":"/p","data":{}})")});
            awaitTask(f.otp.resendStepOneOtp());
        }
        QCOMPARE(f.server.requests().size(), 3);
        const qsizetype toastsBefore = f.errorToasts().size();
        awaitTask(f.otp.resendFinalOtp());
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.navigator.steps, (QList<Step>{{Move::Close, std::nullopt}}));
        QCOMPARE(f.errorToasts().mid(toastsBefore), (QList<ShownToast>{{limitMessage, true}}));
        QCOMPARE(f.otp.resendOtpCount(), 4);
    }

    void finalResendThatFailsKeepsTheScreen()
    {
        Fixture f;
        f.server.expect("POST", finalRequestPath, {500, QByteArray("down")});
        awaitTask(f.otp.resendFinalOtp());
        QCOMPARE(f.server.requests().size(), 1);
        QVERIFY(f.navigator.steps.isEmpty());
        QCOMPARE(f.otp.resendOtpCount(), 1);
    }
};

QTEST_GUILESS_MAIN(OtpNotifierTest)
#include "tst_otp_notifier.moc"
