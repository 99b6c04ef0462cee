#include "ekyc/key_value_store.h"
#include "shell/ekyc_module.h"
#include "step_three/camera_screen_session.h"
#include "step_three/document_capture_screen_state.h"
#include "step_three/liveness_screen_state.h"
#include "step_three/step_three_screens.h"
#include "support/fake_camera.h"
#include "support/manual_timer_source.h"
#include "support/recording_shell.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using namespace ekyc;

namespace {

using Reply = FakeCameraPermission::Reply;

enum class CameraScreen { Front, Back, Liveness };
// What the platform says after the screen's requests have had their replies.
enum class Later { Nothing, Grant, GrantAfterClosing, GrantAfterLeaving };

// The states the module makes for the three camera screens, on the fake camera and permission.
struct Fixture {
    explicit Fixture(CameraScreen screen)
    {
        module.cameraListing().provide(cameras.cameras);
        StepThreeScreens &screens = module.stepThreeScreens();
        if (screen == CameraScreen::Liveness) {
            auto *liveness = screens.liveness(&owner);
            state = liveness;
            session = liveness->camera();
            leave = [liveness] { liveness->leave(); };
        } else {
            auto *capture = screens.documentCapture(&owner, screen == CameraScreen::Front);
            state = capture;
            session = capture->session();
            leave = [capture] { capture->leave(); };
        }
    }

    void start() { QVERIFY(QMetaObject::invokeMethod(state, "start")); }

    MemoryKeyValueStore store;
    RecordingHostChannel host;
    FakeCameraService cameras;
    FakeApplicationState applicationState;
    FakeCameraPermission permission;
    ManualTimerSource timers;
    EKycModule module{{},      store,
                      host,    [](ekyc::Screen::Id) { return QUrl(); },
                      &timers, {&cameras, nullptr, &applicationState, &permission}};
    QObject owner; // stands for the screen item, the state's owner
    QPointer<QObject> state;
    CameraScreenSession *session = nullptr;
    std::function<void()> leave;
};

} // namespace

Q_DECLARE_METATYPE(CameraScreen)
Q_DECLARE_METATYPE(Later)

class CameraPermissionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void screensAskBeforeTheCamera_data()
    {
        QTest::addColumn<CameraScreen>("screen");
        QTest::addColumn<Reply>("first"); // to the screen's own request
        QTest::addColumn<int>("asks");    // presses on the button that asks again
        QTest::addColumn<Reply>("again"); // to each of those
        QTest::addColumn<Later>("later");
        QTest::addColumn<int>("requests"); // that reached the platform
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("refused"); // shown at the end

        const QList<std::pair<const char *, CameraScreen>> screens{
            {"front", CameraScreen::Front}, {"back", CameraScreen::Back}, {"liveness", CameraScreen::Liveness}};
        for (const auto &[name, screen] : screens) {
            const auto row = [name](const char *what) -> QTestData & { return QTest::addRow("%s: %s", name, what); };
            row("granted at once") << screen << Reply::Grant << 0 << Reply::Hold << Later::Nothing << 1 << true
                                   << false;
            row("granted once the system's dialog is answered")
                << screen << Reply::Hold << 0 << Reply::Hold << Later::Grant << 1 << true << false;
            row("refused, then granted on asking again")
                << screen << Reply::Refuse << 1 << Reply::Grant << Later::Nothing << 2 << true << false;
            row("refused twice") << screen << Reply::Refuse << 1 << Reply::Refuse << Later::Nothing << 2 << false
                                 << true;
            row("asked again twice while the platform asks the customer")
                << screen << Reply::Refuse << 2 << Reply::Hold << Later::Nothing << 2 << false << true;
            row("refused, then granted in the system's settings")
                << screen << Reply::Refuse << 0 << Reply::Hold << Later::Grant << 1 << true << false;
            row("granted after the screen closed")
                << screen << Reply::Hold << 0 << Reply::Hold << Later::GrantAfterClosing << 1 << false << false;
            row("granted after the screen left")
                << screen << Reply::Hold << 0 << Reply::Hold << Later::GrantAfterLeaving << 1 << false << false;
        }
    }

    // A screen opens its camera only once the platform grants it; a refusal is shown until a
    // grant comes, and a screen that has gone opens nothing whatever it hears.
    void screensAskBeforeTheCamera()
    {
        QFETCH(CameraScreen, screen);
        QFETCH(Reply, first);
        QFETCH(int, asks);
        QFETCH(Reply, again);
        QFETCH(Later, later);
        QFETCH(int, requests);
        QFETCH(bool, opened);
        QFETCH(bool, refused);

        Fixture f(screen);
        QSignalSpy redraws(f.session, &CameraScreenSession::changed);
        f.permission.reply = first;
        f.start();
        QCOMPARE(f.permission.requestCount, 1);
        QCOMPARE(f.session->isAskingPermission(), first == Reply::Hold);
        f.permission.reply = again;
        for (int i = 0; i < asks; ++i)
            f.session->askPermission();
        if (later == Later::GrantAfterClosing)
            delete f.state;
        if (later == Later::GrantAfterLeaving)
            f.leave();
        if (later != Later::Nothing)
            f.permission.answer(true);

        QCOMPARE(f.permission.requestCount, requests);
        QCOMPARE(!f.cameras.opened.isEmpty(), opened);
        if (opened) {
            QCOMPARE(f.cameras.opened.size(), 1);
            QCOMPARE(f.cameras.last()->description().name,
                     screen == CameraScreen::Liveness ? QStringLiteral("front") : QStringLiteral("back"));
            QTRY_VERIFY(f.session->isCameraInitialized());
        }
        if (!f.state)
            return;
        QCOMPARE(f.session->isCameraRefused(), refused);
        if (refused) {
            QVERIFY(!redraws.isEmpty());
            // Nothing opens a refused camera, the switch control neither.
            f.session->switchCamera();
            QVERIFY(f.cameras.opened.isEmpty());
        }
    }

    // iOS answers on a queue of its own: the camera still opens on the flow's thread.
    void answerFromThePlatformsThread()
    {
        Fixture f(CameraScreen::Front);
        f.permission.reply = Reply::Hold;
        f.start();
        std::unique_ptr<QThread> platform(QThread::create([&f] { f.permission.answer(true); }));
        platform->start();
        QVERIFY(platform->wait());
        QVERIFY(f.cameras.opened.isEmpty());
        QTRY_COMPARE(f.cameras.opened.size(), 1);
        QCOMPARE(f.cameras.last()->thread(), QThread::currentThread());
        QTRY_VERIFY(f.session->isCameraInitialized());
    }
};

QTEST_GUILESS_MAIN(CameraPermissionTest)
#include "tst_camera_permission.moc"
