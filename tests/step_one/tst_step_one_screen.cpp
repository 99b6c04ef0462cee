#include "driver/screen_names.h"
#include "shell/ekyc_module.h"
#include "ekyc/key_value_store.h"
#include "shell/module_qml.h"
#include "shell/routes.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

const QUrl screenUrl(QStringLiteral("qrc:/EKyc/step_one/EKycStepOne.qml"));
using namespace ScreenNames;
const QString phoneInput = in(StepOne::phoneNumber, Kit::phoneInput);
const QString phoneError = in(StepOne::phoneNumber, Kit::phoneError);
const QString idInput = in(StepOne::idNumber, Kit::editTextInput);
const QString idError = in(StepOne::idNumber, Kit::editTextError);
const QString idHelp = in(StepOne::idNumber, Kit::editTextSubTitle);
const QString submit = in(StepOne::submit, Kit::actionButton);

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    return settings;
}

// The real module behind the screen, talking to a scripted loopback service; every screen it
// opens is taken as present, so the navigator's stack shows where the customer went.
struct ScreenFixture {
    ScreenFixture()
        : module(settingsFor(server), store, host, [](Screen::Id) { return QUrl(QStringLiteral("qrc:/x")); })
    {
        installModule(quick.engine(), module);
    }

    bool open() { return quick.load(screenUrl); }

    bool visible(const QString &path) const
    {
        QQuickItem *item = quick.find(path);
        return item && item->isVisible();
    }

    QString text(const QString &path) const
    {
        QQuickItem *item = quick.find(path);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(path);
    }

    void typeInto(const QString &path, const QString &characters)
    {
        quick.click(quick.find(path));
        quick.typeText(characters);
    }

    RecordingServer server;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    EKycModule module;
    QuickFixture quick;
};

} // namespace

class StepOneScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingReportsToTheHost()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QTRY_COMPARE(f.host.events.size(), 1);
        QCOMPARE(f.host.events.first(), (std::pair{QStringLiteral("registration_start"), QString()}));
    }

    void phoneErrorAppearsOnLeavingAndGoesAtTheTenthDigit()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.typeInto(phoneInput, QStringLiteral("191234"));
        QVERIFY(!f.visible(phoneError));
        f.quick.removeFocus();
        QTRY_VERIFY(f.visible(phoneError));
        QCOMPARE(f.text(phoneError), QStringLiteral("Định dạng số điện thoại không đúng, vui lòng thử lại."));

        // Typing does not hide the line; the complete number does, even a wrong one.
        f.typeInto(phoneInput, QStringLiteral("567"));
        QVERIFY(f.visible(phoneError));
        f.quick.typeText(QStringLiteral("8"));
        QTRY_VERIFY(!f.visible(phoneError));
        QCOMPARE(f.text(phoneInput), QStringLiteral("1912345678"));
    }

    void idErrorFromSubmissionGoesAtTheFirstKeystroke()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.typeInto(phoneInput, QStringLiteral("0912345678"));
        f.typeInto(idInput, QStringLiteral("1234567890"));
        f.quick.click(f.quick.find(submit));
        QTRY_VERIFY(f.visible(idError));
        QCOMPARE(f.text(idError), QStringLiteral("Số CMND không đúng định dạng"));
        QVERIFY(!f.visible(idHelp));
        QVERIFY(f.server.requests().isEmpty());

        f.typeInto(idInput, QStringLiteral("1"));
        QVERIFY(!f.visible(idError));
        QCOMPARE(f.text(idHelp), QStringLiteral("Vui lòng nhập số CMND/ CCCD  9 hoặc 12 ký tự"));
        QCOMPARE(f.text(idInput), QStringLiteral("12345678901"));
    }

    void validNumbersAreRegisteredAndOpenTheOtpScreen()
    {
        ScreenFixture f;
        f.server.expect(
            "POST", "/user-api/lead-auth/public/api/register",
            {200, R"({"status":"SUCCESS","code":"LEAD-09","message":"","data":{"sessionToConfirmed":"s1"}})"});
        QVERIFY(f.open());
        f.typeInto(phoneInput, QStringLiteral("0912345678"));
        f.typeInto(idInput, QStringLiteral("123456789"));
        f.quick.click(f.quick.find(submit));

        QTRY_COMPARE(f.module.navigator().stack().size(), 1);
        QCOMPARE(f.module.navigator().stack().last(), Routes::otp(OtpType::StepOne, QStringLiteral("LEAD-09")));
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0912345678"));
        QCOMPARE(body.value(QStringLiteral("pid")).toString(), QStringLiteral("123456789"));
        QTRY_VERIFY(!f.module.stepOneNotifier().isLoading());
    }

    // Tab walks the form in reading order; Enter, in a field or on the button, submits it.
    void keyboardAloneSubmitsTheForm_data()
    {
        QTest::addColumn<bool>("tabToButton");
        QTest::addColumn<int>("key");
        QTest::newRow("Return on the button") << true << int(Qt::Key_Return);
        QTest::newRow("Enter on the button") << true << int(Qt::Key_Enter);
        QTest::newRow("Return in the last field") << false << int(Qt::Key_Return);
    }

    void keyboardAloneSubmitsTheForm()
    {
        QFETCH(bool, tabToButton);
        QFETCH(int, key);
        ScreenFixture f;
        f.server.expect(
            "POST", "/user-api/lead-auth/public/api/register",
            {200, R"({"status":"SUCCESS","code":"LEAD-09","message":"","data":{"sessionToConfirmed":"s1"}})"});
        QVERIFY(f.open());
        QUICK_FIND(phone, f.quick, phoneInput);
        QUICK_FIND(id, f.quick, idInput);
        QUICK_FIND(button, f.quick, submit);
        f.quick.focus(phone);
        f.quick.typeText(QStringLiteral("0912345678"));
        QTest::keyClick(&f.quick.window(), Qt::Key_Tab);
        QVERIFY(id->hasActiveFocus());
        f.quick.typeText(QStringLiteral("123456789"));
        if (tabToButton) {
            QTest::keyClick(&f.quick.window(), Qt::Key_Tab);
            QVERIFY(button->hasActiveFocus());
        }
        QVERIFY(f.server.requests().isEmpty());
        QTest::keyClick(&f.quick.window(), Qt::Key(key));
        QTRY_COMPARE(f.server.requests().size(), 1);
        QTRY_COMPARE(f.module.navigator().stack().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(f.server.requests().first().body).object();
        QCOMPARE(body.value(QStringLiteral("phone")).toString(), QStringLiteral("0912345678"));
    }

    void aRedrawnScreenShowsTheHeldNumbers()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        f.typeInto(phoneInput, QStringLiteral("0912345678"));
        f.typeInto(idInput, QStringLiteral("123456789"));

        // Another view of the same state, as when the customer comes back to the screen.
        QuickFixture again;
        installModule(again.engine(), f.module);
        QVERIFY(again.load(screenUrl, {{QStringLiteral("cameras"), QVariant::fromValue(QList<CameraDescriptor>())}}));
        QCOMPARE(again.find(phoneInput)->property("text").toString(), QStringLiteral("0912345678"));
        QCOMPARE(again.find(idInput)->property("text").toString(), QStringLiteral("123456789"));
    }

    void backArrowClosesTheModule()
    {
        ScreenFixture f;
        QVERIFY(f.open());
        QSignalSpy closed(&f.module, &EKycModule::closeRequested);
        f.quick.click(f.quick.find(in(StepOne::indicator, Kit::indicatorBack)));
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_MAIN(StepOneScreenTest)
#include "tst_step_one_screen.moc"
