#include "driver/screen_names.h"
#include "ekyc_otp/ekyc_otp_notifier.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/manual_timer_source.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

using namespace std::chrono_literals;

namespace {

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/ekyc_otp/EKycOtp.qml"));
const QByteArray confirmPath = "/user-api/lead-auth/public/api/confirmOTP";
const QByteArray registerPath = "/user-api/lead-auth/public/api/register";
const QByteArray finalRequestPath = "/user-api/lead-auth/private/api/registerOTP";
const QByteArray finalConfirmPath = "/user-api/lead-auth/private/api/confirmOTP";
using namespace ScreenNames;
using ScreenNames::Otp::box;
const QString countdown = Otp::countdown;
const QString resend = Otp::resend;
const QString resendCaption = Otp::resendCaption;
const QString confirm = in(Otp::confirm, Kit::actionButton);
const QString back = in(Otp::back, Kit::secondaryButton);
const QColor green(0x00, 0xB7, 0x4F);
const QColor grey(0x6D, 0x76, 0x7E);

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    return settings;
}

StepOneResponseModel registerAnswer(const QString &phoneT24 = QStringLiteral("0987654321"))
{
    StepOneResponseModel answer;
    answer.status = QStringLiteral("SUCCESS");
    answer.code = QStringLiteral("LEAD-01");
    answer.data.sessionToConfirmed = QStringLiteral("session-1");
    answer.data.phoneT24 = phoneT24;
    return answer;
}

QByteArray answer(const QString &status, const QJsonObject &data = {})
{
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status},
                                     {QStringLiteral("code"), QStringLiteral("X")},
                                     {QStringLiteral("message"), QStringLiteral("Thông điệp")},
                                     {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}

// The real module on a clock that moves only when the test says so; step one has registered
// the numbers and opened the OTP screen, and every screen the flow opens is taken as present.
struct ScreenFixture {
    ScreenFixture()
        : module(
              settingsFor(server), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); }, &clock)
    {
        installModule(quick.engine(), module);
        EKycStepOneNotifier &stepOne = module.stepOneNotifier();
        stepOne.setPhoneNumber(QStringLiteral("0912345678"));
        stepOne.setIdNumber(QStringLiteral("123456789"));
        stepOne.setStepOneResponseModel(registerAnswer());
        stepOne.setSessionToConfirmed(QStringLiteral("session-1"));
        module.start({});
    }

    bool open(OtpType type = OtpType::StepOne, const QString &leadCode = QStringLiteral("LEAD-01"))
    {
        const Route route = Routes::otp(type, leadCode);
        module.navigator().open(route);
        return quick.load(screenUrl, route.arguments);
    }

    QQuickItem *item(const QString &path) const { return quick.find(path); }
    QString text(const QString &path) const
    {
        QQuickItem *found = item(path);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }
    bool focused(int number) const { return item(box(number)) && item(box(number))->hasActiveFocus(); }
    EKycOTPNotifier &otp() { return module.otpNotifier(); }

    // Types `digits` from the box that has the focus on.
    void type(const QString &digits) { quick.typeText(digits); }
    void emptyBox(int number)
    {
        quick.click(item(box(number)));
        quick.pressBackspace();
    }
    void waitOutTheCountdown() { clock.advance(181s); }

    RecordingServer server;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    ManualTimerSource clock;
    EKycModule module;
    QSignalSpy toasts{&module.toasts(), &ToastHelper::toastRequested};
    QuickFixture quick;
};

} // namespace

class OtpScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void digitsMoveTheFocusAlongTheRow()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QUICK_FIND(first, f.quick, box(1));
        QTRY_VERIFY(first->hasActiveFocus());

        f.type(QStringLiteral("123"));
        QCOMPARE(f.otp().otp(), QStringLiteral("123"));
        QCOMPARE(f.otp().firstOtpDigit(), QStringLiteral("1"));
        QVERIFY(f.focused(4));

        f.emptyBox(3);
        QCOMPARE(f.otp().otp(), QStringLiteral("12"));
        QVERIFY(f.focused(2));
    }

    void emptyingABoxTakesItsOwnDigit()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.type(QStringLiteral("123456"));
        QVERIFY(f.otp().isOtpComplete());
        QVERIFY(f.focused(6));
        QVERIFY(f.item(confirm)->isEnabled());

        f.emptyBox(2);
        QCOMPARE(f.otp().otp(), QStringLiteral("13456"));
        QCOMPARE(f.text(box(2)), QString());
        QVERIFY(!f.otp().isOtpComplete());
        QVERIFY(f.focused(1));
        QTRY_VERIFY(!f.item(Otp::confirm)->isEnabled());

        f.quick.click(f.item(box(2)));
        f.type(QStringLiteral("9"));
        QCOMPARE(f.otp().otp(), QStringLiteral("193456"));
        QVERIFY(f.otp().isOtpComplete());
    }

    void aCorrectedBoxIsSentAsShown()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.type(QStringLiteral("123956"));
        f.emptyBox(4);
        f.quick.click(f.item(box(4)));
        f.type(QStringLiteral("4"));
        QString shown;
        for (int number = 1; number <= 6; ++number)
            shown += f.text(box(number));
        QCOMPARE(shown, QStringLiteral("123456"));

        f.server.expect("POST", confirmPath, {200, answer(QStringLiteral("FAIL"))});
        f.quick.click(f.item(confirm));
        QTRY_COMPARE(f.server.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("otp")).toString(), shown);
    }

    void digitsHeldFromAnEarlierVisit()
    {
        ScreenFixture f;
        for (int digit = 0; digit < 6; ++digit)
            f.otp().setOtp(digit, QString::number(digit + 1));
        QVERIFY(f.open());
        for (int number = 1; number <= 6; ++number)
            QCOMPARE(f.text(box(number)), QString::number(number));
        QVERIFY(f.item(confirm)->isEnabled());
    }

    void countdownEnablesResendAtZero()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QCOMPARE(f.text(countdown), QStringLiteral(" 180 "));
        QCOMPARE(f.item(resendCaption)->property("color").value<QColor>(), grey);

        // Pressed too early: nothing is sent.
        f.quick.click(f.item(resend));
        f.clock.advance(179s);
        QCOMPARE(f.text(countdown), QStringLiteral(" 1 "));
        QCOMPARE(f.item(resendCaption)->property("color").value<QColor>(), grey);
        f.clock.advance(1s);
        QCOMPARE(f.text(countdown), QStringLiteral(" 0 "));
        QCOMPARE(f.item(resendCaption)->property("color").value<QColor>(), green);
        QCOMPARE(f.clock.activeTimers(), 0);
        QVERIFY(f.server.requests().isEmpty());

        f.server.expect("POST", registerPath, {200, answer(QStringLiteral("SUCCESS"))});
        f.quick.click(f.item(resend));
        QCOMPARE(f.text(countdown), QStringLiteral(" 180 "));
        QCOMPARE(f.item(resendCaption)->property("color").value<QColor>(), grey);
        QCOMPARE(f.clock.activeTimers(), 1);
        QTRY_COMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.otp().resendOtpCount(), 1);
        f.clock.advance(2s);
        QCOMPARE(f.text(countdown), QStringLiteral(" 178 "));

        // The timer ends with the screen.
        QVERIFY(f.quick.loadQml("Item {}"));
        QCOMPARE(f.clock.activeTimers(), 0);
    }

    void fourthResendOfTheRunClosesTheScreen()
    {
        ScreenFixture f;
        QVERIFY(f.open(OtpType::StepOne));
        for (int request = 1; request <= 3; ++request) {
            f.waitOutTheCountdown();
            f.server.expect("POST", registerPath, {200, answer(QStringLiteral("SUCCESS"))});
            f.quick.click(f.item(resend));
            QTRY_COMPARE(f.server.requests().size(), request);
        }
        f.module.navigator().close();

        // The final confirmation's OTP screen counts on from the first one.
        QVERIFY(f.open(OtpType::StepFour));
        QCOMPARE(f.module.navigator().depth(), 2);
        f.waitOutTheCountdown();
        f.quick.click(f.item(resend));
        QTRY_COMPARE(f.module.navigator().depth(), 1);
        QCOMPARE(f.server.requests().size(), 3);
        QCOMPARE(f.toasts.last().at(0).toString(),
                 QStringLiteral("Quý khách thực hiện quá số lần cho phép, vui lòng thực hiện lại."));
        QVERIFY(f.toasts.last().at(1).toBool());
    }

    // The first final code has expired: "Gửi lại mã OTP" asks for a new final code, and that code
    // completes the application with the verified phone's reference.
    void finalResendRenewsTheFinalCode()
    {
        ScreenFixture f;
        QVERIFY(f.open(OtpType::StepFour));
        f.waitOutTheCountdown();
        f.server.expect("POST", finalRequestPath, {200, answer(QStringLiteral("SUCCESS"))});
        f.quick.click(f.item(resend));
        QTRY_COMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests().first().target, finalRequestPath);
        QCOMPARE(f.text(countdown), QStringLiteral(" 180 "));
        QCOMPARE(f.otp().resendOtpCount(), 1);

        f.type(QStringLiteral("246810"));
        f.server.expect("POST", finalConfirmPath,
                        {200, QByteArray(R"({"status":"SUCCESS","code":"00","message":"","path":"/p",)"
                                         R"("data":{"fullName":"NGUYỄN VĂN AN","accountNumber":"868686"}})")});
        f.quick.click(f.item(confirm));
        QTRY_COMPARE(f.module.navigator().stack().last().screen, Screen::Id::EKycSuccess);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().last().body).object();
        QCOMPARE(body, (QJsonObject{{"sessionToConfirmed", "session-1"}, {"otp", "246810"}}));
    }

    void rejectedOtpEmptiesTheBoxes()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.type(QStringLiteral("999999"));
        f.server.expect("POST", confirmPath, {200, answer(QStringLiteral("FAIL"))});
        f.quick.click(f.item(confirm));
        QTRY_VERIFY(!f.otp().isLoading());
        QCOMPARE(f.otp().wrongOtpCount(), 1);
        for (int number = 1; number <= 6; ++number)
            QCOMPARE(f.text(box(number)), QString());
        QVERIFY(f.focused(1));
        QTRY_VERIFY(!f.item(Otp::confirm)->isEnabled());

        // Back to step one and here again: the boxes and the code sent start from nothing.
        f.quick.click(f.item(back));
        QVERIFY(f.open());
        QCOMPARE(f.text(box(1)), QString());
        f.type(QStringLiteral("654321"));
        f.server.expect("POST", confirmPath, {200, answer(QStringLiteral("FAIL"))});
        f.quick.click(f.item(confirm));
        QTRY_COMPARE(f.server.requests().size(), 2);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().last().body).object();
        QCOMPARE(body.value(QStringLiteral("otp")).toString(), QStringLiteral("654321"));
    }

    void confirmedOtpReplacesTheScreen()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.type(QStringLiteral("123456"));
        f.server.expect(
            "POST", confirmPath,
            {200, answer(QStringLiteral("SUCCESS"), {{QStringLiteral("jwt"), QStringLiteral("a.b.c")},
                                                     {QStringLiteral("lastStep"), QStringLiteral("4-1")},
                                                     {QStringLiteral("type"), QStringLiteral("Special")}})});
        f.quick.click(f.item(confirm));
        QTRY_COMPARE(f.module.navigator().stack().last(), Routes::stepTwo(QStringLiteral("4-1")));
        QCOMPARE(f.module.navigator().depth(), 2);
        QCOMPARE(f.store.read(HostKeys::jwt), QStringLiteral("a.b.c"));
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("otp")).toString(), QStringLiteral("123456"));
        QCOMPARE(body.value(QStringLiteral("sessionToConfirmed")).toString(), QStringLiteral("session-1"));
    }

    // From the last box, Tab passes the resend line (off while the countdown runs) and "Quay lại"
    // to "Tiếp tục"; Enter there, or in the box itself, confirms.
    void keyboardAloneConfirms_data()
    {
        QTest::addColumn<bool>("tabToButton");
        QTest::newRow("Return on the button") << true;
        QTest::newRow("Return in the last box") << false;
    }

    void keyboardAloneConfirms()
    {
        QFETCH(bool, tabToButton);
        ScreenFixture f;
        QVERIFY(f.open());
        QTRY_VERIFY(f.focused(1));
        f.type(QStringLiteral("123456"));
        QVERIFY(f.focused(6));
        if (tabToButton) {
            QTest::keyClick(&f.quick.window(), Qt::Key_Tab);
            QVERIFY(f.item(back)->hasActiveFocus());
            QTest::keyClick(&f.quick.window(), Qt::Key_Tab);
            QVERIFY(f.item(confirm)->hasActiveFocus());
        }
        f.server.expect("POST", confirmPath, {200, answer(QStringLiteral("FAIL"))});
        QTest::keyClick(&f.quick.window(), Qt::Key_Return);
        QTRY_COMPARE(f.server.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("otp")).toString(), QStringLiteral("123456"));
    }

    void backClosesTheScreen()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.quick.click(f.item(back));
        QCOMPARE(f.module.navigator().depth(), 1);
    }

    void explanation_data()
    {
        QTest::addColumn<QString>("leadCode");
        QTest::addColumn<QString>("phoneT24");
        QTest::addColumn<QString>("shown");
        QTest::newRow("OTP sent") << "LEAD-01"
                                  << "0987654321"
                                  << "Mã OTP đã được gửi về số điện thoại 0987654321 Vui lòng nhập để tiếp tục";
        QTest::newRow("application on record")
            << "LEAD-09"
            << "0987654321"
            << "Quý khách đã có thông tin đăng ký ở Sorvik với số điện thoại  0987654321 vui lòng nhập mã xác thực "
               "OTP được gửi về số điện thoại này. Số điện thoại 0987654321 sẽ được sử dụng để đăng ký các dịch vụ mà "
               "quý khách thực hiện trong giao dịch này. Nếu quý khách muốn sử dụng số điện thoại mới, vui lòng tới "
               "chi nhánh gần nhất để được hỗ trợ";
        // The number comes from the service: shown as it is, never read as markup.
        QTest::newRow("markup in the number") << "LEAD-01"
                                              << "<i>09</i>&amp;"
                                              << "Mã OTP đã được gửi về số điện thoại <i>09</i>&amp; Vui lòng nhập để "
                                                 "tiếp tục";
    }

    void explanation()
    {
        QFETCH(QString, leadCode);
        QFETCH(QString, phoneT24);
        QFETCH(QString, shown);
        ScreenFixture f;
        f.module.stepOneNotifier().setStepOneResponseModel(registerAnswer(phoneT24));
        QVERIFY(f.open(OtpType::StepOne, leadCode));
        QTextDocument document;
        document.setHtml(f.text(Otp::explanation));
        QCOMPARE(document.toPlainText(), shown);
    }
};

QTEST_MAIN(OtpScreenTest)
#include "tst_otp_screen.moc"
