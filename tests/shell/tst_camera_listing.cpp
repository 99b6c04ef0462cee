#include "camera/camera_service.h"

#include "support/await_task.h"
#include "support/fake_camera.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QTest>

#include <stdexcept>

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
};

QTEST_GUILESS_MAIN(CameraListingTest)
#include "tst_camera_listing.moc"
