#include "camera/camera_service.h"

#include "support/await_task.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QTest>

#include <stdexcept>

namespace {

// Lists the given cameras, or fails the way it was told to.
class ScriptedCameraService final : public CameraService {
public:
    enum class Failure { None, Camera, Other };

    QCoro::Task<QList<CameraDescriptor>> availableCameras() override
    {
        if (failure == Failure::Camera)
            throw CameraError("CameraAccessDenied");
        if (failure == Failure::Other)
            throw std::runtime_error("camera plugin crashed");
        co_return QList<CameraDescriptor>(cameras); // a copy: QCoro moves from a returned lvalue
    }

    Failure failure = Failure::None;
    QList<CameraDescriptor> cameras;
};

} // namespace

class CameraListingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void camerasInTheServicesOrder()
    {
        ScriptedCameraService service;
        service.cameras = {{QStringLiteral("back"), LensDirection::Back, 90},
                           {QStringLiteral("front"), LensDirection::Front, 270}};
        QCOMPARE(awaitTask(listCamerasAtStartUp(service)), service.cameras);
    }

    void cameraErrorIsLoggedAndStartUpGoesOn()
    {
        ScriptedCameraService service;
        service.failure = ScriptedCameraService::Failure::Camera;
        QLoggingCategory::setFilterRules(QStringLiteral("ekyc.camera.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "Error in fetching the cameras: CameraAccessDenied");
        QVERIFY(awaitTask(listCamerasAtStartUp(service)).isEmpty());
    }

    void otherFailuresEndStartUp()
    {
        ScriptedCameraService service;
        service.failure = ScriptedCameraService::Failure::Other;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(listCamerasAtStartUp(service)));
    }
};

QTEST_GUILESS_MAIN(CameraListingTest)
#include "tst_camera_listing.moc"
