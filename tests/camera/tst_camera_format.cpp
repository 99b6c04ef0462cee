#include "camera/qt_camera_format.h"

#include <QTest>

using namespace ekyc;

Q_DECLARE_METATYPE(CameraFormatOffer)
Q_DECLARE_METATYPE(ResolutionPreset)

namespace {

CameraFormatOffer offer(QVideoFrameFormat::PixelFormat format, int width, int height, float frameRate = 30)
{
    return {format, QSize(width, height), frameRate};
}

} // namespace

class CameraFormatTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void presetsAskForTheirResolution()
    {
        QCOMPARE(presetResolution(ResolutionPreset::High), QSize(1280, 720));
        QCOMPARE(presetResolution(ResolutionPreset::Medium), QSize(640, 480));
    }

    void choice_data()
    {
        using F = QVideoFrameFormat;
        QTest::addColumn<QList<CameraFormatOffer>>("offers");
        QTest::addColumn<ResolutionPreset>("preset");
        QTest::addColumn<int>("chosen"); // -1: none
        const auto high = ResolutionPreset::High;
        const auto medium = ResolutionPreset::Medium;

        QTest::newRow("4:2:0 over packed 4:2:2 and MJPEG")
            << QList{offer(F::Format_Jpeg, 1280, 720), offer(F::Format_YUYV, 1280, 720),
                     offer(F::Format_NV12, 1280, 720)}
            << high << 2;
        QTest::newRow("BGRA as good as 4:2:0")
            << QList{offer(F::Format_UYVY, 1280, 720), offer(F::Format_BGRA8888, 1280, 720)} << high << 1;
        QTest::newRow("each 4:2:0 layout")
            << QList{offer(F::Format_YUYV, 1280, 720), offer(F::Format_YV12, 1280, 720)} << high << 1;
        QTest::newRow("packed 4:2:2 over MJPEG, whatever the size")
            << QList{offer(F::Format_Jpeg, 1280, 720), offer(F::Format_UYVY, 640, 480)} << high << 1;
        QTest::newRow("other 32-bit orders with packed 4:2:2, over MJPEG")
            << QList{offer(F::Format_Jpeg, 1280, 720), offer(F::Format_RGBA8888, 1280, 720)} << high << 1;
        QTest::newRow("MJPEG when there is nothing else")
            << QList{offer(F::Format_Jpeg, 1920, 1080), offer(F::Format_Jpeg, 1280, 720)} << high << 1;
        QTest::newRow("the preset's own size")
            << QList{offer(F::Format_NV12, 1920, 1080), offer(F::Format_NV12, 1280, 720),
                     offer(F::Format_NV12, 1280, 960)}
            << high << 1;
        QTest::newRow("nearest above the preset")
            << QList{offer(F::Format_NV21, 1920, 1080), offer(F::Format_NV21, 1280, 960),
                     offer(F::Format_NV21, 640, 480)}
            << high << 1;
        QTest::newRow("above on both sides only")
            << QList{offer(F::Format_NV12, 1600, 600), offer(F::Format_NV12, 1280, 800)} << high << 1;
        QTest::newRow("largest below when none is above")
            << QList{offer(F::Format_NV12, 320, 240), offer(F::Format_NV12, 800, 600), offer(F::Format_NV12, 640, 360)}
            << high << 1;
        QTest::newRow("medium") << QList{offer(F::Format_NV12, 1280, 720), offer(F::Format_NV12, 640, 480),
                                         offer(F::Format_NV12, 320, 240)}
                                << medium << 1;
        QTest::newRow("24 frames a second where offered")
            << QList{offer(F::Format_NV12, 1280, 720, 15), offer(F::Format_NV12, 1280, 720, 24)} << high << 1;
        QTest::newRow("the fewest frames of those enough")
            << QList{offer(F::Format_NV12, 1280, 720, 60), offer(F::Format_NV12, 1280, 720, 30)} << high << 1;
        QTest::newRow("the most frames when none is enough")
            << QList{offer(F::Format_NV12, 1280, 720, 10), offer(F::Format_NV12, 1280, 720, 15)} << high << 1;
        QTest::newRow("frame rate weighs less than size")
            << QList{offer(F::Format_NV12, 640, 480, 30), offer(F::Format_NV12, 1280, 720, 15)} << high << 1;
        QTest::newRow("the earlier of equals")
            << QList{offer(F::Format_NV21, 1280, 720), offer(F::Format_NV12, 1280, 720)} << high << 0;
        QTest::newRow("never a format the mapper cannot read")
            << QList{offer(F::Format_Y16, 1280, 720), offer(F::Format_P010, 1280, 720), offer(F::Format_NV21, 320, 240)}
            << high << 2;
        QTest::newRow("never an offer without a size")
            << QList{offer(F::Format_NV12, 0, 0), offer(F::Format_Jpeg, 1280, 720)} << high << 1;
        QTest::newRow("none readable") << QList{offer(F::Format_Y16, 1280, 720), offer(F::Format_YUV420P10, 640, 480)}
                                       << high << -1;
        QTest::newRow("none offered") << QList<CameraFormatOffer>() << medium << -1;
    }

    void choice()
    {
        QFETCH(QList<CameraFormatOffer>, offers);
        QFETCH(ResolutionPreset, preset);
        QFETCH(int, chosen);
        const std::optional<qsizetype> choice = chooseCameraFormat(offers, presetResolution(preset));
        QCOMPARE(choice ? int(*choice) : -1, chosen);
    }
};

QTEST_GUILESS_MAIN(CameraFormatTest)
#include "tst_camera_format.moc"
