#include "apis/api_helper.h"
#include "apis/device_info.h"
#include "apis/failure_reporter.h"
#include "apis/step_one_api.h"
#include "ekyc/key_value_store.h"
#include "ekyc/module_settings.h"
#include "helpers/toast_helper.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include "support/await_task.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

using Move = RecordingNavigator::Move;
using Step = RecordingNavigator::Step;

namespace {

const QByteArray registerPath = "/user-api/lead-auth/public/api/register";
const QByteArray updatePhonePath = "/user-api/lead-auth/public/api/update-phone";
const QString phoneError = QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại.");
const QString idError = QStringLiteral("Số CMND không đúng định dạng");

class FixedDeviceInfo final : public DeviceInfo {
public:
    std::optional<QString> deviceIdentifier() override { return QStringLiteral("Test Phone"); }
};

QByteArray stepOneAnswer(const QString &status, const QString &code, const QString &jwt = {},
                         const QString &phoneDB = {}, const QString &message = QStringLiteral("Thành công"))
{
    const QJsonObject data{{QStringLiteral("jwt"), jwt},
                           {QStringLiteral("sessionToConfirmed"), QStringLiteral("session-42")},
                           {QStringLiteral("phoneDB"), phoneDB},
                           {QStringLiteral("phoneT24"), QStringLiteral("0912345678")}};
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status},
                                     {QStringLiteral("code"), code},
                                     {QStringLiteral("message"), message},
                                     {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}

// The state holder wired to a real transport that talks to a scripted loopback server.
struct Fixture {
    Fixture()
    {
        settings.baseUrl = server.baseUrl();
        settings.partnerKey = QStringLiteral("PARTNER_KEY_FOR_TESTS");
    }

    void enter(const QString &phone, const QString &id)
    {
        notifier.setPhoneNumber(phone);
        notifier.setIdNumber(id);
    }

    RecordingServer server;
    ModuleSettings settings;
    MemoryKeyValueStore store;
    QNetworkAccessManager network;
    FixedDeviceInfo device;
    ToastHelper toasts;
    QSignalSpy toastSpy{&toasts, &ToastHelper::toastRequested};
    FailureReporter reporter{toasts};
    ApiHelper api{network, store, device, reporter, settings};
    StepOneApi stepOneApi{api, settings};
    RecordingNavigator navigator;
    RecordingDialogs dialogs;
    EKycStepOneNotifier notifier{{stepOneApi, store, navigator, dialogs, toasts}};
    QSignalSpy changed{&notifier, &ChangeNotifier::changed};
};

} // namespace

class StepOneNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void phoneSetter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("notifies");
        QTest::addColumn<bool>("errorCleared");
        QTest::newRow("partial number stored quietly") << "09123"
                                                       << "09123" << false << false;
        QTest::newRow("tenth digit clears the error") << "0912345678"
                                                      << "0912345678" << true << true;
        QTest::newRow("eleven characters ignored") << "09123456789"
                                                   << "" << false << false;
    }

    void phoneSetter()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(bool, notifies);
        QFETCH(bool, errorCleared);
        Fixture f;
        f.notifier.validatePhoneNumber(); // empty number: the error line appears
        QCOMPARE(f.notifier.phoneNumberError(), phoneError);
        f.changed.clear();

        f.notifier.setPhoneNumber(value);
        QCOMPARE(f.notifier.phoneNumber(), stored);
        QCOMPARE(f.changed.count(), notifies ? 1 : 0);
        QCOMPARE(f.notifier.phoneNumberError().isEmpty(), errorCleared);
    }

    void idSetter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("notifies");
        QTest::newRow("nine digits stored quietly") << "123456789"
                                                    << "123456789" << false;
        QTest::newRow("twelve digits notify") << "123456789012"
                                              << "123456789012" << true;
        QTest::newRow("thirteen ignored") << "1234567890123"
                                          << "" << false;
    }

    void idSetter()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(bool, notifies);
        Fixture f;
        f.notifier.setPhoneNumber(QStringLiteral("0912345678"));
        awaitTask(f.notifier.onSubmit()); // empty ID: its error line appears, no request
        QCOMPARE(f.notifier.idNumberError(), idError);
        f.changed.clear();

        f.notifier.setIdNumber(value);
        QCOMPARE(f.notifier.idNumber(), stored);
        QCOMPARE(f.changed.count(), notifies ? 1 : 0);
        // Any change takes the error away, even one that is not shown until the next redraw.
        QVERIFY(f.notifier.idNumberError().isEmpty());
    }

    void validationStopsTheSubmission_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expectedPhoneError");
        QTest::addColumn<QString>("expectedIdError");
        QTest::newRow("starts with 1") << "1912345678"
                                       << "123456789" << phoneError << "";
        QTest::newRow("two leading zeros") << "0012345678"
                                           << "123456789" << phoneError << "";
        QTest::newRow("nine digits") << "091234567"
                                     << "123456789" << phoneError << "";
        QTest::newRow("letters") << "09123abcde"
                                 << "123456789" << phoneError << "";
        QTest::newRow("bad phone hides the ID check") << "1912345678"
                                                      << "1" << phoneError << "";
        QTest::newRow("ID of ten") << "0912345678"
                                   << "1234567890"
                                   << "" << idError;
        QTest::newRow("ID of eleven") << "0912345678"
                                      << "12345678901"
                                      << "" << idError;
        QTest::newRow("empty ID") << "0912345678"
                                  << ""
                                  << "" << idError;
    }

    void validationStopsTheSubmission()
    {
        QFETCH(QString, phone);
        QFETCH(QString, id);
        QFETCH(QString, expectedPhoneError);
        QFETCH(QString, expectedIdError);
        Fixture f;
        f.enter(phone, id);
        f.changed.clear();

        awaitTask(f.notifier.onSubmit());
        QCOMPARE(f.notifier.phoneNumberError(), expectedPhoneError);
        QCOMPARE(f.notifier.idNumberError(), expectedIdError);
        QCOMPARE(f.changed.count(), 1);
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(f.navigator.steps.isEmpty());
    }

    void registerSendsTheNumbersAsTyped()
    {
        Fixture f;
        f.server.expect("POST", registerPath, {200, stepOneAnswer("SUCCESS", "LEAD-01")});
        f.enter(QStringLiteral("0312345678"), QStringLiteral("187654321"));

        awaitTask(f.notifier.onSubmit());
        QCOMPARE(f.server.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0312345678"));
        QCOMPARE(body.value(QStringLiteral("pid")).toString(), QStringLiteral("187654321"));
        QCOMPARE(body.value(QStringLiteral("partnerCode")).toString(), QStringLiteral("PARTNER_KEY_FOR_TESTS"));
        QCOMPARE(body.value(QStringLiteral("channel")).toString(), clientIdentifier(f.settings.platform));
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<Step>>("navigation");
        QTest::addColumn<QString>("storedJwt");  // "-" when nothing may be stored
        QTest::addColumn<QString>("errorToast"); // "" when none
        QTest::addColumn<bool>("keepsAnswer");

        QTest::newRow("LEAD-01 opens the OTP screen")
            << stepOneAnswer("SUCCESS", "LEAD-01")
            << QList<Step>{{Move::Open, Routes::otp(OtpType::StepOne, QStringLiteral("LEAD-01"))}} << "-"
            << "" << true;
        QTest::newRow("LEAD-09 opens the OTP screen")
            << stepOneAnswer("SUCCESS", "LEAD-09", "ignored.jwt")
            << QList<Step>{{Move::Open, Routes::otp(OtpType::StepOne, QStringLiteral("LEAD-09"))}} << "-"
            << "" << true;
        QTest::newRow("direct token goes to step two")
            << stepOneAnswer("SUCCESS", "LEAD-07", "header.payload.sig")
            << QList<Step>{{Move::Open, Routes::stepTwo(QString())}} << "header.payload.sig"
            << "" << true;
        QTest::newRow("LEAD-05 without token does nothing")
            << stepOneAnswer("SUCCESS", "LEAD-05") << QList<Step>{} << "-"
            << "" << false;
        QTest::newRow("refusal shows the message")
            << stepOneAnswer("FAIL", "LEAD-05", {}, {}, QStringLiteral("Hồ sơ bị từ chối")) << QList<Step>{} << "-"
            << "Hồ sơ bị từ chối" << false;
    }

    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<Step>, navigation);
        QFETCH(QString, storedJwt);
        QFETCH(QString, errorToast);
        QFETCH(bool, keepsAnswer);
        Fixture f;
        f.server.expect("POST", registerPath, {200, answer});
        f.enter(QStringLiteral("0912345678"), QStringLiteral("123456789012"));

        awaitTask(f.notifier.onSubmit());
        QCOMPARE(f.navigator.steps, navigation);
        QCOMPARE(f.store.read(HostKeys::jwt).value_or(QStringLiteral("-")), storedJwt);
        QVERIFY(!f.notifier.isLoading());
        const bool shownAsError = std::any_of(f.toastSpy.cbegin(), f.toastSpy.cend(), [&](const QList<QVariant> &t) {
            return t.at(0).toString() == errorToast && t.at(1).toBool();
        });
        QVERIFY(errorToast.isEmpty() ? f.toastSpy.isEmpty() : shownAsError);
        if (keepsAnswer) {
            QCOMPARE(f.notifier.sessionToConfirmed(), QStringLiteral("session-42"));
            QCOMPARE(f.notifier.stepOneResponseModel().data.phoneT24, QStringLiteral("0912345678"));
        } else {
            QVERIFY_THROWS_EXCEPTION(std::logic_error, f.notifier.sessionToConfirmed());
        }
    }

    void existingApplicationUnderAnotherPhone()
    {
        Fixture f;
        f.server.expect("POST", registerPath, {200, stepOneAnswer("SUCCESS", "LEAD-02", {}, "0987654321")});
        f.enter(QStringLiteral("0912345678"), QStringLiteral("123456789"));

        awaitTask(f.notifier.onSubmit());
        QVERIFY(!f.notifier.isLoading()); // busy ends as soon as the dialog is up
        QCOMPARE(f.dialogs.shown.size(), 1);
        const AlertDialog &dialog = f.dialogs.shown.first();
        QCOMPARE(dialog.key, QStringLiteral("alert_dialog_lead_02"));
        QCOMPARE(dialog.title, QStringLiteral("Thông báo"));
        QCOMPARE(dialog.paragraphs,
                 QStringList{QStringLiteral("Quý khách đã có bản ghi trước đó với số điện thoại 0987654321, quý "
                                            "khách có chắc muốn thay đổi số điện thoại không?")});
        QVERIFY(f.navigator.steps.isEmpty());

        // Keeping the old number sends nothing.
        f.dialogs.press(QStringLiteral("Tiếp tục sử dụng SĐT cũ"));
        QCOMPARE(f.server.requests().size(), 1);

        // The new number replaces the one on record through update-phone.
        f.server.expect("POST", updatePhonePath, {200, stepOneAnswer("SUCCESS", "LEAD-01")});
        f.dialogs.press(QStringLiteral("Sử dụng SĐT mới"));
        QTRY_COMPARE(f.navigator.steps.size(), 1);
        QCOMPARE(f.navigator.steps.first(), (Step{Move::Open, Routes::otp(OtpType::StepOne, "LEAD-01")}));
        QCOMPARE(f.server.requests().size(), 2);
        QCOMPARE(f.server.requests().last().target, updatePhonePath);
        QTRY_VERIFY(!f.notifier.isLoading());
    }

    void failedRequestEndsTheBusyState_data()
    {
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << stepOneAnswer("FAIL", "ERR");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>oops</html>");
        QTest::newRow("missing data") << 200 << QByteArray(R"({"status":"SUCCESS","code":"LEAD-01","message":""})");
    }

    void failedRequestEndsTheBusyState()
    {
        QFETCH(int, statusCode);
        QFETCH(QByteArray, body);
        Fixture f;
        f.server.expect("POST", registerPath, {statusCode, body});
        f.enter(QStringLiteral("0912345678"), QStringLiteral("123456789"));
        QList<bool> busy;
        connect(&f.notifier, &ChangeNotifier::changed, [&] { busy << f.notifier.isLoading(); });

        awaitTask(f.notifier.onSubmit());
        QCOMPARE(busy.first(), true);
        QCOMPARE(busy.last(), false);
        QVERIFY(f.navigator.steps.isEmpty());
        QCOMPARE(f.store.read(HostKeys::jwt), std::nullopt);
    }

    void unsetFieldsAreProgrammingErrors()
    {
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, f.notifier.stepOneResponseModel());
    }
};

QTEST_GUILESS_MAIN(StepOneNotifierTest)
#include "tst_step_one_notifier.moc"
