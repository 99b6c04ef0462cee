// A double tap on a button that opens the next screen: the second tap must not act on what now
// stands under the finger there.
#include "driver/screen_names.h"
#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "shell/flow_run.h"
#include "shell/routes.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "support/fake_camera.h"
#include "support/frames.h"
#include "support/manual_timer_source.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"
#include "support/web_engine_test_main.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;
using namespace ScreenNames;

namespace {

const QByteArray registered =
    R"({"status":"SUCCESS","code":"LEAD-09","message":"","data":{"sessionToConfirmed":"s1"}})";
const QString frontCamera = QStringLiteral("EKycStepThreeFrontCamera");
const QByteArray otpSent = R"({"status":"SUCCESS","code":"LEAD-01","message":""})";

ModuleSettings settingsFor(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    return settings;
}

// The whole flow with the module's own screens, on a scripted loopback service and the fake
// camera, as a host window shows it.
struct FlowFixture {
    FlowFixture()
        : module(settingsFor(server), store, host, StackNavigator::moduleResources(QStringLiteral("/EKyc")), &timers,
                 {&cameras, &links, &applicationState}),
          run(module)
    {
        run.useCameras(cameras.cameras);
        run.install(quick.engine());
    }

    bool load() { return quick.loadQml("EKycFlow {}") && quick.driver().settle(); }
    QString shown() { return module.navigator().currentScreen(); }
    QQuickItem *item(const QString &path) const { return quick.find(path); }

    RecordingServer server;
    RecordingLinkOpener links;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState applicationState;
    ManualTimerSource timers;
    EKycModule module;
    FlowRun run;
    QuickFixture quick;
};

} // namespace

class DoubleTapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The second tap comes once the code screen shows: it neither takes the focus from the first box
    // nor does anything else there, and the customer types the code straight away.
    void theCodeScreenKeepsItsFirstBox_data()
    {
        QTest::addColumn<bool>("fromConfirmation");
        QTest::newRow("Tiếp tục of step one") << false;
        QTest::newRow("Xác nhận of the confirmation") << true;
    }
    void theCodeScreenKeepsItsFirstBox()
    {
        QFETCH(bool, fromConfirmation);
        FlowFixture f;
        QVERIFY(f.load());
        QString button;
        if (fromConfirmation) {
            f.server.expect("POST", "/user-api/lead-auth/private/api/registerOTP", {200, otpSent});
            f.module.navigator().open(Routes::screen(Screen::Id::EKycStepFourConfirm));
            QTRY_COMPARE(f.shown(), Confirm::screen);
            button = in(Confirm::confirm, Kit::actionButton);
        } else {
            f.server.expect("POST", "/user-api/lead-auth/public/api/register", {200, registered});
            QTRY_COMPARE(f.shown(), StepOne::screen);
            QVERIFY(f.quick.click(f.item(in(StepOne::phoneNumber, Kit::phoneInput))));
            f.quick.typeText(QStringLiteral("0912345678"));
            QVERIFY(f.quick.click(f.item(in(StepOne::idNumber, Kit::editTextInput))));
            f.quick.typeText(QStringLiteral("123456789"));
            button = in(StepOne::submit, Kit::actionButton);
        }
        QQuickItem *tapped = f.item(button);
        QVERIFY2(tapped, qPrintable(f.quick.explainMissing(button)));
        const int depth = f.module.navigator().depth();

        QVERIFY(f.quick.driver().doubleClick(tapped,
                                             [&] { return f.shown() == Otp::screen && f.quick.driver().settle(); }));
        QCOMPARE(f.shown(), Otp::screen);
        QCOMPARE(f.module.navigator().depth(), depth + 1);
        QCOMPARE(f.server.requests().size(), 1);
        QQuickItem *first = f.item(Otp::box(1));
        QVERIFY2(first, qPrintable(f.quick.explainMissing(Otp::box(1))));
        QVERIFY(first->hasActiveFocus());
        f.quick.typeText(QStringLiteral("12"));
        QCOMPARE(first->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(f.item(Otp::box(2))->property("text").toString(), QStringLiteral("2"));
    }

    // The capture button lies under "Bắt đầu": the second tap must not take a picture before the
    // customer has seen the camera.
    void theCaptureScreenTakesNoPicture()
    {
        FlowFixture f;
        QVERIFY(f.load());
        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepThree));
        QTRY_COMPARE(f.shown(), StepThree::screen);
        QQuickItem *start = f.item(in(StepThree::start, Kit::actionButton));
        QVERIFY(start);
        // The camera delivers a frame before the second tap, so a press there would take it.
        std::optional<QSignalSpy> stepThreeChanged;
        QVERIFY(f.quick.driver().doubleClick(start, [&] {
            FakeCameraHandle *camera = f.cameras.last();
            if (f.shown() != frontCamera || !camera || !camera->streaming() || !f.quick.driver().settle())
                return false;
            camera->deliver(test_frames::bgra8888(QImage(640, 360, QImage::Format_RGBA8888)));
            stepThreeChanged.emplace(&f.module.stepThreeNotifier(), &ChangeNotifier::changed);
            return true;
        }));
        QVERIFY(stepThreeChanged);
        QCOMPARE(f.shown(), frontCamera);
        QCOMPARE(stepThreeChanged->count(), 0);

        // A tap of its own, later, takes the picture.
        QVERIFY(f.quick.click(f.item(Capture::button)));
        QVERIFY(stepThreeChanged->count() > 0);
    }
};

EKYC_WEB_ENGINE_TEST_MAIN(DoubleTapTest)
#include "tst_double_taps.moc"
