#include "camera/camera_listing.h"
#include "camera/camera_service.h"
#include "ekyc/key_value_store.h"
#include "foundation/camera_permission.h"
#include "shell/ekyc_module.h"
#include "shell/routes.h"
#include "step_three/camera_screen_session.h"

#include "support/await_task.h"
#include "support/fake_camera.h"
#include "support/recording_shell.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace ekyc;

namespace {

StackNavigator::ViewResolver everyView()
{
    return [](Screen::Id id) { return QUrl(QStringLiteral("qrc:/views/") + Screen::name(id)); };
}

} // namespace

class CameraListingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void camerasInTheServicesOrder()
    {
        FakeCameraService service;
        service.cameras = {{QStringLiteral("back"), LensDirection::Back, 90},
                           {QStringLiteral("front"), LensDirection::Front, 270}};
        QCOMPARE(awaitTask(listCamerasAtStartUp(service)), service.cameras);
    }

    void cameraErrorIsLoggedAndStartUpGoesOn()
    {
        FakeCameraService service;
        service.listingError = QStringLiteral("CameraAccessDenied");
        QLoggingCategory::setFilterRules(QStringLiteral("ekyc.camera.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "Error in fetching the cameras: CameraAccessDenied");
        QVERIFY(awaitTask(listCamerasAtStartUp(service)).isEmpty());
    }

    void otherFailuresEndStartUp()
    {
        FakeCameraService service;
        service.listingFailsOtherwise = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(listCamerasAtStartUp(service)));
    }

    // The module shows its first screen without asking the camera service; the listing runs when
    // started and ends when the service answers.
    void firstScreenComesBeforeTheListingEnds()
    {
        FakeCameraService service;
        service.holdListing = true;
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, everyView(), nullptr, {&service, nullptr, nullptr});
        module.start();
        QCOMPARE(module.navigator().stack(), QList<Route>{Routes::stepOne()});
        QCOMPARE(service.listingCount, 0);

        CameraListing &listing = module.cameraListing();
        QSignalSpy finished(&listing, &CameraListing::finished);
        listing.start();
        listing.start();
        QCOMPARE(service.listingCount, 1);
        QVERIFY(!listing.isFinished());
        service.releaseListing();
        QVERIFY(finished.count() == 1 || finished.wait());
        QCOMPARE(listing.cameras(), service.cameras);
        QCOMPARE(finished.count(), 1);
    }

    void hostsListPassesTheServiceBy()
    {
        FakeCameraService service;
        MemoryKeyValueStore store;
        RecordingHostChannel host;
        EKycModule module({}, store, host, everyView(), nullptr, {&service, nullptr, nullptr});
        const QList<CameraDescriptor> front{{QStringLiteral("front"), LensDirection::Front, 270}};
        module.start(front);
        QVERIFY(module.cameraListing().isFinished());
        QCOMPARE(module.cameraListing().cameras(), front);
        QCOMPARE(awaitTask(module.cameraListing().list()), std::optional(front));
        QCOMPARE(service.listingCount, 0);
    }

    // A capture screen reached before the listing ended opens its camera once the list is there;
    // a listing that fails leaves it without a camera, as on a device that has none.
    void captureScreenWaitsForTheListing_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("listed") << 0 << QStringList{QStringLiteral("back")};
        QTest::newRow("camera error") << 1 << QStringList();
        QTest::newRow("other failure") << 2 << QStringList();
    }
    void captureScreenWaitsForTheListing()
    {
        QFETCH(int, failure);
        QFETCH(QStringList, opened);
        FakeCameraService service;
        service.holdListing = true;
        if (failure == 1)
            service.listingError = QStringLiteral("CameraAccessDenied");
        if (failure == 2) {
            service.listingFailsOtherwise = true;
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("camera plugin crashed")));
        }
        FakeApplicationState appState;
        DesktopCameraPermission permission;
        CameraListing listing(service);
        CameraScreenSession session({service, appState, permission}, listing, {}, {});
        QCoro::Task<> started = session.openEntry(0);
        QCOMPARE(service.listingCount, 1);
        QVERIFY(service.opened.isEmpty());
        QVERIFY(!session.entry(0));

        service.releaseListing();
        awaitTask(std::move(started));
        QStringList names;
        for (const auto &handle : service.opened)
            names << handle->description().name;
        QCOMPARE(names, opened);
        QCOMPARE(session.entry(0).has_value(), !opened.isEmpty());
    }

    void leftScreenOpensNothing()
    {
        FakeCameraService service;
        service.holdListing = true;
        FakeApplicationState appState;
        DesktopCameraPermission permission;
        CameraListing listing(service);
        CameraScreenSession session({service, appState, permission}, listing, {}, {});
        QCoro::Task<> started = session.openEntry(0);
        session.leave();
        service.releaseListing();
        awaitTask(std::move(started));
        QVERIFY(listing.isFinished());
        QVERIFY(service.opened.isEmpty());
    }

    // The module may close while the listing still runs, a capture screen (removed first) or anyone
    // else waiting for the list: their waits end with no list instead of staying suspended for good.
    void waitsEndWhenTheListingGoes()
    {
        FakeCameraService service;
        service.holdListing = true;
        FakeApplicationState appState;
        DesktopCameraPermission permission;
        auto listing = std::make_unique<CameraListing>(service);
        auto session = std::make_unique<CameraScreenSession>(
            CameraScreenSession::Dependencies{service, appState, permission}, *listing, CameraScreenSession::Options{},
            CameraHandle::FrameCallback{});
        QCoro::Task<std::optional<QList<CameraDescriptor>>> listed = listing->list();
        QCoro::Task<> started = session->openEntry(0);
        session.reset();
        listing.reset();
        QVERIFY(listed.isReady());
        QVERIFY(started.isReady());
        QVERIFY(!awaitTask(std::move(listed)));

        // The service answers after all; nobody is left to hear it.
        service.releaseListing();
        QCoreApplication::processEvents();
        QVERIFY(service.opened.isEmpty());
    }
};

QTEST_GUILESS_MAIN(CameraListingTest)
#include "tst_camera_listing.moc"
