// The flow leaving step three: the screens stay on the stack for the way back, their checks do not.
#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "shell/flow_run.h"
#include "shell/routes.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_notifier.h"
#include "support/face_check_workers.h"
#include "support/fake_camera.h"
#include "support/quick_fixture.h"
#include "support/recording_server.h"
#include "support/recording_shell.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(EKycPlugin)

using namespace ekyc;

namespace {

ModuleSettings onServer(const RecordingServer &server)
{
    ModuleSettings settings;
    settings.baseUrl = server.baseUrl();
    return settings;
}

// The module's own step-three screens on the fake camera, in the flow's stack; every other screen is a blank
// page, so that the flow can leave step three and come back without asking the service anything. The service
// takes the pictures and keeps them in flight.
struct FlowFixture {
    FlowFixture()
        : module(onServer(server), store, host, views(), nullptr, {&cameras, nullptr, &applicationState}), run(module)
    {
        server.hold("POST", "/user-api/lead-auth/private/api/pid/front");
        server.hold("POST", "/user-api/lead-auth/private/api/pid/back");
        run.useCameras(cameras.cameras);
        run.install(quick.engine());
    }

    StackNavigator::ViewResolver views()
    {
        QFile blank(pages.filePath(QStringLiteral("Blank.qml")));
        if (!blank.open(QIODevice::WriteOnly) || blank.write("import QtQuick\nItem {}\n") <= 0)
            QTest::qFail("no blank page", __FILE__, __LINE__);
        const QUrl blankPage = QUrl::fromLocalFile(blank.fileName());
        return [own = StackNavigator::moduleResources(QStringLiteral("/EKyc")), blankPage](Screen::Id screen) {
            return Screen::inStepThree(screen) ? own(screen) : blankPage;
        };
    }

    bool load() { return quick.loadQml("EKycFlow {}") && quick.driver().settle(); }
    QString shown() { return module.navigator().currentScreen(); }
    // The state the shown screen keeps in `property`.
    QObject *stateOfShown(const char *property)
    {
        QQuickItem *screen = quick.find(module.navigator().currentScreen());
        return screen ? screen->property(property).value<QObject *>() : nullptr;
    }

    // Shows the shown screen's camera frames until a check of its own answers.
    bool checksAnswer(QObject *state)
    {
        const bool liveness = shown() == Screen::name(Screen::Id::EKycStepThreeLiveness);
        const bool front = shown() == Screen::name(Screen::Id::EKycStepThreeFrontCamera);
        // A plain frame: the face check finds no face in it; the stand-in document model takes it for a
        // passport, which either side accepts and sends.
        const EKycStepThreeNotifier &stepThree = module.stepThreeNotifier();
        const std::function<bool()> answered = [&] {
            if (liveness)
                return !module.stepThreeLivenessNotifier().livenessMessage().isEmpty();
            return stepThree.isLoading() ||
                   (front ? stepThree.isCaptureFrontCameraError() : stepThree.isCaptureBackCameraError());
        };
        const QDeadlineTimer deadline(std::chrono::seconds(20));
        while (!answered()) {
            FakeCameraHandle *camera = cameras.last();
            if (deadline.hasExpired() || !camera)
                return false;
            camera->deliver(fakeYuvFrame({1280, 720}, 40));
            if (!liveness)
                QMetaObject::invokeMethod(state, "takePicture");
            QTest::qWait(5);
        }
        return true;
    }

    QTemporaryDir pages;
    RecordingServer server;
    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState applicationState;
    EKycModule module;
    FlowRun run;
    QuickFixture quick;
};

} // namespace

class LeavingStepThreeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ekyc.identity_checks.debug=false")); }

    // Each screen with checks, left for step four with them running and shown again by the way back.
    void theChecksEndWithStepThreeAndComeBackWithTheScreen_data()
    {
        QTest::addColumn<Screen::Id>("screen");
        QTest::addColumn<QByteArray>("stateProperty");
        QTest::addColumn<int>("workers");
        QTest::newRow("front capture") << Screen::Id::EKycStepThreeFrontCamera << QByteArray("screenState") << 0;
        QTest::newRow("back capture") << Screen::Id::EKycStepThreeBackCamera << QByteArray("screenState") << 0;
        QTest::newRow("liveness") << Screen::Id::EKycStepThreeLiveness << QByteArray("livenessState") << 2;
    }

    void theChecksEndWithStepThreeAndComeBackWithTheScreen()
    {
        QFETCH(Screen::Id, screen);
        QFETCH(QByteArray, stateProperty);
        QFETCH(int, workers);
        FlowFixture f;
        QVERIFY(f.load());
        f.module.navigator().open(Routes::screen(screen));
        QTRY_COMPARE(f.shown(), Screen::name(screen));
        QObject *state = f.stateOfShown(stateProperty.constData());
        QVERIFY(state);
        QTRY_VERIFY(state->property("isSdkReady").toBool());
        QTRY_COMPARE(faceCheckWorkers(), workers);

        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepFourPointOne));
        QCOMPARE(f.shown(), Screen::name(Screen::Id::EKycStepFourPointOne));
        QVERIFY(!state->property("isSdkReady").toBool());
        QTRY_COMPARE(faceCheckWorkers(), 0);

        f.module.navigator().close();
        QCOMPARE(f.shown(), Screen::name(screen));
        QTRY_VERIFY(state->property("isSdkReady").toBool());
        QTRY_COMPARE(faceCheckWorkers(), workers);
        QVERIFY(f.checksAnswer(state));
    }

    // A step-three screen covered by another of step three keeps its checks for the customer's return.
    void screensWithinStepThreeKeepTheirChecks()
    {
        FlowFixture f;
        QVERIFY(f.load());
        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepThreeLiveness));
        QTRY_COMPARE(f.shown(), Screen::name(Screen::Id::EKycStepThreeLiveness));
        QObject *state = f.stateOfShown("livenessState");
        QVERIFY(state);
        QTRY_VERIFY(state->property("isSdkReady").toBool());

        f.module.navigator().open(Routes::screen(Screen::Id::EKycStepThreeFrontCamera));
        QTRY_COMPARE(f.shown(), Screen::name(Screen::Id::EKycStepThreeFrontCamera));
        QVERIFY(state->property("isSdkReady").toBool());
        QTRY_COMPARE(faceCheckWorkers(), 2);
    }
};

QTEST_MAIN(LeavingStepThreeTest)
#include "tst_leaving_step_three.moc"
