#include "camera/qt_camera_handle.h"
#include "camera/qt_camera_service.h"

#include "support/await_task.h"

#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

namespace {

const CameraDescriptor nowhere{QStringLiteral("no-such-camera"), LensDirection::Back, 90};

QString failureOf(QCoro::Task<> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const CameraError &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class QtCameraHandleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thisPlatformRecordsH264InMp4()
    {
        QVERIFY2(platformMp4Encoders().h264, "no H.264 encoder: GStreamer's openh264enc (gstreamer1.0-plugins-bad)");
    }

    void recordingNeedsAnH264Encoder_data()
    {
        QTest::addColumn<bool>("h264");
        QTest::addColumn<QString>("failure");
        QTest::newRow("without one") << false << "no H.264 encoder for MP4 on this platform";
        // With one the handle goes on to what it needs next.
        QTest::newRow("with one") << true << "the camera is not initialised";
    }

    void recordingNeedsAnH264Encoder()
    {
        QFETCH(bool, h264);
        QFETCH(QString, failure);
        int asked = 0;
        QtCameraHandle handle(nowhere, ResolutionPreset::Medium, true, [&] {
            ++asked;
            return Mp4Encoders{h264, true};
        });
        QCOMPARE(failureOf(handle.prepareForVideoRecording()), failure);
        QCOMPARE(asked, 1);
        QVERIFY(!handle.isRecordingVideo());
    }

    void aCameraNoDeviceMatchesFailsToInitialise()
    {
        QtCameraHandle handle(nowhere, ResolutionPreset::High, false);
        QSignalSpy changes(&handle, &CameraHandle::changed);
        QCOMPARE(failureOf(handle.initialize()), QStringLiteral("no camera matches \"no-such-camera\""));
        QVERIFY(!handle.isInitialized());
        QVERIFY(handle.previewSize().isEmpty());
        QCOMPARE(changes.count(), 0);
        QVERIFY_THROWS_EXCEPTION(CameraError, handle.startImageStream([](const CameraFrame &) {}));
    }

    void aDisposedCameraStaysClosed()
    {
        QtCameraHandle handle(nowhere, ResolutionPreset::High, false);
        QSignalSpy changes(&handle, &CameraHandle::changed);
        handle.dispose();
        handle.dispose();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(failureOf(handle.initialize()), QStringLiteral("the camera is closed"));
        QVERIFY_THROWS_EXCEPTION(CameraError, awaitTask(handle.stopVideoRecording()));
        QVERIFY(!handle.isInitialized());
        QCOMPARE(handle.latestFrame().format, FrameFormatGroup::Unknown);
    }

    void theServiceOpensAClosedCamera()
    {
        QtCameraService service({270, 90});
        const std::unique_ptr<CameraHandle> handle = service.open(nowhere, ResolutionPreset::Medium, false);
        QCOMPARE(handle->description(), nowhere);
        QVERIFY(!handle->isInitialized());
    }
};

QTEST_GUILESS_MAIN(QtCameraHandleTest)
#include "tst_qt_camera_handle.moc"
