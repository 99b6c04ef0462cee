#include "identity_checks/utils/image_utils.h"
#include "identity_checks/utils/jpeg_writer.h"
#include "identity_checks/utils/tensor_image.h"
#include "identity_checks/utils/upright_bands.h"
#include "identity_checks/utils/yuv_rows.h"
#include "support/frames.h"

#include <QTest>

#include <malloc.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace ekyc;

namespace {

// The conversion formula as written, in floating point, to hold the fixed-point one to it.
std::uint32_t referenceYuv2rgb(int y, int u, int v)
{
    const auto channel = [](double value) { return std::uint32_t(std::clamp(std::round(value), 0.0, 255.0)); };
    const std::uint32_t r = channel(y + double(v * 1436) / 1024 - 179);
    const std::uint32_t g = channel(y - double(u * 46549) / 131072 + 44 - double(v * 93604) / 131072 + 91);
    const std::uint32_t b = channel(y + double(u * 1814) / 1024 - 227);
    return 0xFF000000u | b << 16 | g << 8 | r;
}

std::uint32_t at(const QImage &image, int x, int y)
{
    return reinterpret_cast<const std::uint32_t *>(image.constScanLine(y))[x];
}

// A small picture whose every pixel is distinct, to follow pixels through cuts and turns.
QImage numbered(int width, int height)
{
    QImage image(width, height, ImageUtils::pixelFormat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<std::uint32_t *>(image.scanLine(y))[x] = std::uint32_t(0xFF000000u | (y << 8) | x);
    return image;
}

// Pixel (x, y) of the image turned clockwise, by the definition of each quarter turn.
std::uint32_t turnedAt(const QImage &image, int degrees, int x, int y)
{
    const int w = image.width();
    const int h = image.height();
    switch (((degrees % 360) + 360) % 360) {
    case 90:
        return at(image, y, h - 1 - x);
    case 180:
        return at(image, w - 1 - x, h - 1 - y);
    case 270:
        return at(image, w - 1 - y, x);
    default:
        return at(image, x, y);
    }
}

// Bytes taken from malloc and not given back (glibc's count; the sanitizers' allocator keeps none and reports 0, and
// their leak checker watches instead).
std::size_t heldBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A plane of the given size whose bytes are never written: its pages are not touched unless something reads them.
FramePlane untouchedPlane(qsizetype bytes, int bytesPerRow, int pixelStride, int width)
{
    return FramePlane{QByteArray(bytes, Qt::Uninitialized), bytesPerRow, pixelStride, width, 1};
}

} // namespace

class ImageUtilsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yuv2rgb_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::addColumn<quint32>("pixel");
        QTest::newRow("red 0.5 rounds away from zero, green clamps") << 0 << 128 << 128 << 0xFF000001u;
        QTest::newRow("all 255 clamps red and blue") << 255 << 255 << 255 << 0xFFFF75FFu;
        QTest::newRow("mid grey") << 128 << 128 << 128 << 0xFF807E81u;
    }

    void yuv2rgb()
    {
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        QFETCH(quint32, pixel);
        QCOMPARE(ImageUtils::yuv2rgb(y, u, v), pixel);
    }

    void yuv2rgbMatchesTheFormulaEverywhere()
    {
        for (int y = 0; y < 256; ++y)
            for (int u = 0; u < 256; ++u)
                for (int v = 0; v < 256; ++v)
                    if (ImageUtils::yuv2rgb(y, u, v) != referenceYuv2rgb(y, u, v))
                        QFAIL(qPrintable(QStringLiteral("differs at y %1 u %2 v %3").arg(y).arg(u).arg(v)));
    }

    // Each conversion kernel this processor runs against the formula for every (y, u, v): a 4096 x 4096 frame
    // whose 2 x 2 pixels under each chroma sample take four luma values, so that the 64 samples of each (u, v)
    // pair carry all 256.
    void kernelsMatchTheFormulaEverywhere_data()
    {
        QTest::addColumn<int>("kernel");
        QTest::addColumn<int>("step");
        const auto kernels = yuv_rows::kernels();
        for (std::size_t k = 0; k < kernels.size(); ++k) {
            QTest::addRow("%s, planar", kernels[k].name) << int(k) << 1;
            QTest::addRow("%s, interleaved", kernels[k].name) << int(k) << 2;
        }
    }

    void kernelsMatchTheFormulaEverywhere()
    {
        QFETCH(int, kernel);
        QFETCH(int, step);
        constexpr int side = 4096;
        constexpr int samples = side / 2;
        std::vector<std::uint8_t> luma(side * side), u(samples * samples), v(samples * samples);
        for (int k = 0; k < samples * samples; ++k) {
            u[std::size_t(k)] = std::uint8_t(k & 0xFF);
            v[std::size_t(k)] = std::uint8_t(k >> 8 & 0xFF);
            const int repeat = k >> 16;
            const int x = 2 * (k % samples), y = 2 * (k / samples);
            for (int d = 0; d < 4; ++d)
                luma[std::size_t((y + d / 2) * side + x + d % 2)] = std::uint8_t(repeat * 4 + d);
        }
        // Interleaved: V first, as Android's NV21.
        std::vector<std::uint8_t> vu(2 * u.size());
        for (std::size_t k = 0; k < u.size(); ++k) {
            vu[2 * k] = v[k];
            vu[2 * k + 1] = u[k];
        }
        std::vector<std::uint32_t> pixels(luma.size());
        const yuv_rows::BlocksKernel convert = yuv_rows::kernels()[std::size_t(kernel)].convert;
        for (int y = 0; y < side; y += 2) {
            const std::size_t row = std::size_t(y) * side;
            const std::size_t chroma = std::size_t(y / 2) * samples;
            const yuv_rows::ChromaRow samplesOfRow =
                step == 1 ? yuv_rows::ChromaRow{u.data() + chroma, v.data() + chroma, 1}
                          : yuv_rows::ChromaRow{vu.data() + 2 * chroma + 1, vu.data() + 2 * chroma, 2};
            convert(
                samplesOfRow, side / yuv_rows::blockPixels,
                {{luma.data() + row, luma.data() + row + side}, {pixels.data() + row, pixels.data() + row + side}, 2},
                yuv_rows::Stores::Cached);
        }
        for (int k = 0; k < samples * samples; ++k) {
            const int x = 2 * (k % samples), y = 2 * (k / samples);
            for (int d = 0; d < 4; ++d) {
                const std::size_t at = std::size_t((y + d / 2) * side + x + d % 2);
                if (pixels[at] != ImageUtils::yuv2rgb(luma[at], u[std::size_t(k)], v[std::size_t(k)]))
                    QFAIL(qPrintable(
                        QStringLiteral("differs at y %1 u %2 v %3").arg(luma[at]).arg(k & 0xFF).arg(k >> 8 & 0xFF)));
            }
        }
    }

    // Each kernel for picks (pixels with a chroma sample each, as the face path converts them) against the formula
    // for every (y, u, v), one pick each.
    void pickKernelsMatchTheFormulaEverywhere_data()
    {
        QTest::addColumn<int>("kernel");
        const auto kernels = yuv_rows::kernels();
        for (std::size_t k = 0; k < kernels.size(); ++k)
            QTest::addRow("%s", kernels[k].name) << int(k);
    }

    void pickKernelsMatchTheFormulaEverywhere()
    {
        QFETCH(int, kernel);
        constexpr int count = 1 << 24;
        std::vector<std::uint8_t> luma(count), u(count), v(count);
        for (int k = 0; k < count; ++k) {
            luma[std::size_t(k)] = std::uint8_t(k);
            u[std::size_t(k)] = std::uint8_t(k >> 8);
            v[std::size_t(k)] = std::uint8_t(k >> 16);
        }
        std::vector<std::uint32_t> pixels(count);
        yuv_rows::kernels()[std::size_t(kernel)].picks({luma.data(), u.data(), v.data(), pixels.data(), count});
        for (int k = 0; k < count; ++k)
            if (pixels[std::size_t(k)] != ImageUtils::yuv2rgb(k & 0xFF, k >> 8 & 0xFF, k >> 16))
                QFAIL(qPrintable(
                    QStringLiteral("differs at y %1 u %2 v %3").arg(k & 0xFF).arg(k >> 8 & 0xFF).arg(k >> 16)));
    }

    void yuvFrame_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixelStride");
        QTest::addColumn<int>("padding");
        QTest::newRow("planar, even") << 6 << 4 << 1 << 0;
        QTest::newRow("planar, odd sizes, padded rows") << 7 << 5 << 1 << 3;
        QTest::newRow("interleaved, odd sizes, padded rows") << 5 << 3 << 2 << 6;
        QTest::newRow("one pixel") << 1 << 1 << 2 << 0;
        // Luma rows padded as well, as many Android devices deliver them: read as packed rows, the picture shears.
        QTest::newRow("planar 8 x 6, luma rows 16 bytes apart") << 8 << 6 << 1 << 8;
        // Wider than the 32-pixel blocks: whole blocks read in place, then a partial one.
        QTest::newRow("planar, two blocks and a tail, odd, padded") << 77 << 5 << 1 << 5;
        QTest::newRow("planar, whole blocks only") << 64 << 2 << 1 << 0;
        QTest::newRow("interleaved, a block and a tail, odd, padded") << 45 << 3 << 2 << 1;
        QTest::newRow("interleaved, two blocks and a tail, odd, padded") << 77 << 5 << 2 << 5;
        // The last block's samples end where the planes end.
        QTest::newRow("interleaved, whole blocks only") << 64 << 2 << 2 << 0;
        // Neither planar nor Android's interleaving: gathered into planar rows first.
        QTest::newRow("pixel stride 3, a block and a tail, padded") << 45 << 5 << 3 << 2;
        // Large enough that rows are written with streamed stores: aligned rows, then rows at every 4-byte offset.
        QTest::newRow("planar, full HD, streamed") << 1920 << 1080 << 1 << 0;
        QTest::newRow("planar, streamed, unaligned rows, a tail, padded") << 1925 << 1090 << 1 << 3;
        // Rows 16 bytes apart from 32-byte alignment every other row: whole registers streamed in halves.
        QTest::newRow("planar, streamed, rows 16- but not 32-byte aligned") << 1924 << 1090 << 1 << 0;
        QTest::newRow("interleaved, full HD, streamed") << 1920 << 1080 << 2 << 0;
        QTest::newRow("interleaved, streamed, unaligned rows, a tail, padded") << 1925 << 1090 << 2 << 3;
    }

    void yuvFrame()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, pixelStride);
        QFETCH(int, padding);
        const CameraFrame frame = test_frames::yuv420(width, height, pixelStride, padding);
        const auto image = ImageUtils::convertCameraImage(frame);
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(width, height));
        QCOMPARE(image->format(), ImageUtils::pixelFormat);
        const int stride = frame.planes[1].bytesPerRow;
        QCOMPARE(*frame.planes[1].bytesPerPixel, pixelStride);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Odd columns and rows share the samples of their left and upper neighbours.
                const int chroma = (y / 2) * stride + (x / 2) * pixelStride;
                const std::uint32_t expected =
                    ImageUtils::yuv2rgb(test_frames::lumaAt(frame, x, y), std::uint8_t(frame.planes[1].bytes[chroma]),
                                        std::uint8_t(frame.planes[2].bytes[chroma]));
                QCOMPARE(at(*image, x, y), expected);
            }
        }
    }

    void bgraFrameSwapsRedAndBlue()
    {
        const CameraFrame frame{FrameFormatGroup::Bgra8888,
                                0,
                                0,
                                {FramePlane{QByteArray("\x01\x02\x03\x80\x0a\x0b\x0c\xff", 8), 8, 4, 2, 1}}};
        const auto image = ImageUtils::convertCameraImage(frame);
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(2, 1)); // the plane's size, not the frame's
        QCOMPARE(at(*image, 0, 0), 0x80010203u);
        QCOMPARE(at(*image, 1, 0), 0xFF0A0B0Cu);
    }

    void unknownFormatGivesNothing()
    {
        CameraFrame frame = test_frames::yuv420(4, 4, false);
        frame.format = FrameFormatGroup::Unknown;
        QVERIFY(!ImageUtils::convertCameraImage(frame));
        QVERIFY_THROWS_EXCEPTION(FrameError, test_frames::converted(frame));
    }

    void malformedFrameIsRefused_data()
    {
        QTest::addColumn<CameraFrame>("frame");
        const CameraFrame yuv = test_frames::yuv420(7, 5, true, 2);
        CameraFrame frame = yuv;
        frame.planes[1].bytesPerPixel.reset();
        QTest::newRow("chroma without pixel stride") << frame;
        frame = yuv;
        frame.planes.removeLast();
        QTest::newRow("two planes") << frame;
        frame = yuv;
        frame.planes[0].bytes.chop(1);
        QTest::newRow("luma one byte short") << frame;
        frame = yuv;
        frame.planes[1].bytes.chop(1);
        QTest::newRow("U one byte short") << frame;
        frame = yuv;
        frame.planes[2].bytes.chop(1);
        QTest::newRow("V one byte short") << frame;
        frame = yuv;
        frame.planes[1].bytesPerRow = -8;
        QTest::newRow("negative row stride") << frame;
        frame = yuv;
        frame.planes[0].bytesPerRow = frame.width - 1;
        QTest::newRow("luma rows closer than the width") << frame;
        frame = yuv;
        frame.planes[0].bytesPerRow = 0;
        QTest::newRow("luma without row stride") << frame;
        frame = yuv;
        frame.height = 0;
        QTest::newRow("no rows") << frame;

        const CameraFrame bgra = test_frames::bgra8888(QImage(3, 2, ImageUtils::pixelFormat));
        frame = bgra;
        frame.planes[0].width.reset();
        QTest::newRow("BGRA without width") << frame;
        frame = bgra;
        frame.planes[0].bytes.append(8, '\0');
        QTest::newRow("BGRA with padded rows") << frame;
        frame = bgra;
        frame.planes[0].bytes.chop(4);
        QTest::newRow("BGRA one pixel short") << frame;
        frame = bgra;
        frame.planes[0].width = std::numeric_limits<int>::max();
        frame.planes[0].height = std::numeric_limits<int>::max();
        QTest::newRow("BGRA whose sides' bytes overflow") << frame;
    }

    void malformedFrameIsRefused()
    {
        QFETCH(CameraFrame, frame);
        QVERIFY_THROWS_EXCEPTION(FrameError, ImageUtils::convertCameraImage(frame));
    }

    // QImage takes no row of 2^31 bits or more: frames 2^26 pixels wide are well formed but yield no pixel image.
    void frameTooWideForAnImageIsRefused_data()
    {
        QTest::addColumn<CameraFrame>("frame");
        constexpr int width = 1 << 26;
        constexpr int samples = width / 2;
        QTest::newRow("BGRA") << CameraFrame{
            FrameFormatGroup::Bgra8888, width, 1, {untouchedPlane(qsizetype(width) * 4, width * 4, 4, width)}};
        QTest::newRow("planar") << CameraFrame{FrameFormatGroup::Yuv420,
                                               width,
                                               1,
                                               {untouchedPlane(width, width, 1, width),
                                                untouchedPlane(samples, samples, 1, samples),
                                                untouchedPlane(samples, samples, 1, samples)}};
        QTest::newRow("interleaved") << CameraFrame{FrameFormatGroup::Yuv420,
                                                    width,
                                                    1,
                                                    {untouchedPlane(width, width, 1, width),
                                                     untouchedPlane(width - 1, width, 2, samples),
                                                     untouchedPlane(width - 1, width, 2, samples)}};
    }

    void frameTooWideForAnImageIsRefused()
    {
        QFETCH(CameraFrame, frame);
        const std::size_t before = heldBytes();
        QVERIFY_THROWS_EXCEPTION(FrameError, ImageUtils::convertCameraImage(frame));
        // Refused before the image's memory is taken, so none of its 256 MiB is left behind.
        QCOMPARE_LT(heldBytes(), before + (std::size_t(1) << 20));
        FrameRows rows(frame);
        QVERIFY_THROWS_EXCEPTION(FrameError, cropAndSampleUpright(rows, 0, QRect(0, 0, frame.width, 1), {}));
        QCOMPARE_LT(heldBytes(), before + (std::size_t(1) << 20));
    }

    void lumaStrideBelowTheWidthIsNamed()
    {
        CameraFrame frame = test_frames::yuv420(8, 6, false, 8);
        frame.planes[0].bytesPerRow = 7;
        try {
            test_frames::converted(frame);
            QFAIL("converted");
        } catch (const FrameError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("luma rows are 7 bytes apart, a row of the frame needs 8"));
        }
    }

    void guideFrameRect_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<QRectF>("mask");
        QTest::addColumn<QRect>("cut");
        QTest::newRow("portrait frame, document guide, height-fitting")
            << QSize(720, 1280) << QSizeF(390, 844) << QRectF(16, 210, 358, 228) << QRect(89, 318, 543, 346);
        QTest::newRow("taller frame than the screen, width-fitting")
            << QSize(720, 1600) << QSizeF(390, 844) << QRectF(16, 210, 358, 228) << QRect(30, 409, 661, 421);
        QTest::newRow("landscape frame on a portrait screen")
            << QSize(1280, 720) << QSizeF(390, 844) << QRectF(16, 210, 358, 228) << QRect(487, 179, 305, 195);
        QTest::newRow("k exactly 1: the image is the screen")
            << QSize(390, 844) << QSizeF(390, 844) << QRectF(16, 210, 358, 228) << QRect(16, 210, 358, 228);
        QTest::newRow("guide past the right and bottom edges is cut short")
            << QSize(100, 200) << QSizeF(100, 200) << QRectF(80, 150, 50, 90) << QRect(80, 150, 20, 50);
        QTest::newRow("guide left of and above the image: its start is clamped, its size kept")
            << QSize(100, 200) << QSizeF(100, 200) << QRectF(-30, -40, 50, 60) << QRect(0, 0, 50, 60);
    }

    void guideFrameRect()
    {
        QFETCH(QSize, image);
        QFETCH(QSizeF, screen);
        QFETCH(QRectF, mask);
        QFETCH(QRect, cut);
        const QRect rect = ::guideFrameRect(image, screen, {mask.left(), mask.top(), mask.width(), mask.height()});
        QCOMPARE(rect, cut);
    }

    void quarterTurns_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("topLeftGoesTo");
        QTest::newRow("0") << 0 << QSize(3, 2) << QPoint(0, 0);
        QTest::newRow("90 clockwise") << 90 << QSize(2, 3) << QPoint(1, 0);
        QTest::newRow("180") << 180 << QSize(3, 2) << QPoint(2, 1);
        QTest::newRow("270") << 270 << QSize(2, 3) << QPoint(0, 2);
    }

    void quarterTurns()
    {
        QFETCH(int, degrees);
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeftGoesTo);
        const QImage image = numbered(3, 2);
        const QImage turned = ImageUtils::rotateClockwise(image, degrees);
        QCOMPARE(turned.size(), size);
        QCOMPARE(at(turned, topLeftGoesTo.x(), topLeftGoesTo.y()), at(image, 0, 0));
        // Turning the rest of the way round gives back the picture, pixel for pixel.
        QCOMPARE(ImageUtils::rotateClockwise(turned, 360 - degrees), image);
    }

    void onlyAndroidTurnsFramesUpright()
    {
        SdkConfig config;
        config.camera.sensorOrientation = 90;
        config.platform = Platform::Android;
        QCOMPARE(ImageUtils::uprightTurn(config), 90);
        config.platform = Platform::Ios;
        QCOMPARE(ImageUtils::uprightTurn(config), 0);
    }

    void quarterTurnsMoveEveryPixel_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QSize>("size");
        const QList<int> turns{0, 90, 180, 270, -90, 450};
        for (int degrees : turns) {
            const QByteArray turn = QByteArray::number(degrees);
            // Whole 4 x 4 blocks with ragged right and bottom edges, and a single column.
            QTest::newRow(turn + ", odd") << degrees << QSize(37, 23);
            QTest::newRow(turn + ", one column") << degrees << QSize(1, 5);
        }
    }

    void quarterTurnsMoveEveryPixel()
    {
        QFETCH(int, degrees);
        QFETCH(QSize, size);
        const QImage image = numbered(size.width(), size.height());
        const QImage turned = ImageUtils::rotateClockwise(image, degrees);
        QCOMPARE(quarterTurn(size, degrees).size, turned.size());
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                QCOMPARE(at(turned, x, y), turnedAt(image, degrees, x, y));
    }

    // One pass in bands against converting, turning, cropping and sampling the whole frame: every quarter turn,
    // frames of several bands with whole 32-pixel blocks and a tail, odd sizes, padded and interleaved chroma, BGRA.
    void uprightBands_data()
    {
        QTest::addColumn<CameraFrame>("frame");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QRect>("cut");
        QTest::addColumn<QSize>("sampled");
        const QList<std::pair<QByteArray, CameraFrame>> frames{
            {"planar 77 x 45, padded", test_frames::yuv420(77, 45, false, 3)},
            {"interleaved 40 x 21", test_frames::yuv420(40, 21, true, 2)},
            {"BGRA 19 x 30", test_frames::bgra8888(numbered(19, 30))}};
        for (const auto &[name, frame] : frames) {
            for (int degrees : {0, 90, 180, 270}) {
                const QSize upright = quarterTurn(test_frames::converted(frame).size(), degrees).size;
                const QByteArray row = name + ", " + QByteArray::number(degrees);
                QTest::newRow(row + ", inner cut, sampled down")
                    << frame << degrees << QRect(3, 5, upright.width() - 7, upright.height() - 9) << QSize(16, 12);
                QTest::newRow(row + ", whole image, sampled up")
                    << frame << degrees << QRect(QPoint(), upright) << QSize(upright.width() + 5, upright.height() * 2);
                QTest::newRow(row + ", one-pixel cut")
                    << frame << degrees << QRect(upright.width() - 1, 0, 1, 1) << QSize(7, 3);
            }
        }
    }

    void uprightBands()
    {
        QFETCH(CameraFrame, frame);
        QFETCH(int, degrees);
        QFETCH(QRect, cut);
        QFETCH(QSize, sampled);
        const QImage turned = ImageUtils::rotateClockwise(test_frames::converted(frame), degrees);
        const QRect whole(QPoint(), turned.size());
        const auto pixelsOf = [](const QImage &image) {
            const auto *words = reinterpret_cast<const std::uint32_t *>(image.constBits());
            return std::vector<std::uint32_t>(words, words + image.width() * image.height());
        };
        // Stale values, as in a reused buffer: every pixel must be overwritten.
        std::vector<std::uint32_t> ofWhole(std::size_t(sampled.width() * sampled.height()), 0x12345678u),
            ofCut(ofWhole);
        const UprightSample samples[] = {{whole, sampled, ofWhole}, {cut, sampled, ofCut}};
        FrameRows rows(frame);
        QCOMPARE(cropAndSampleUpright(rows, degrees, cut, samples), turned.copy(cut));
        QCOMPARE(ofWhole, pixelsOf(ImageUtils::resizeNearest(turned, sampled.width(), sampled.height())));
        QCOMPARE(ofCut, pixelsOf(ImageUtils::resizeNearest(turned.copy(cut), sampled.width(), sampled.height())));
    }

    void uprightBandsRefuseWhatTheyCannotMake()
    {
        const CameraFrame picture = test_frames::yuv420(10, 6, false);
        FrameRows frame(picture);
        std::vector<std::uint32_t> resized(2 * 2);
        const QRect upright(0, 0, 6, 10); // the frame turned sideways
        const auto sampleOf = [&](QRect rect, QSize size) { return std::vector<UprightSample>{{rect, size, resized}}; };
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cropAndSampleUpright(frame, 90, QRect(0, 0, 7, 2), {}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cropAndSampleUpright(frame, 90, QRect(0, 0, 0, 2), {}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 cropAndSampleUpright(frame, 90, upright, sampleOf(QRect(4, 0, 3, 3), QSize(2, 2))));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 cropAndSampleUpright(frame, 90, upright, sampleOf(upright, QSize(3, 2))));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, cropAndSampleUpright(frame, 45, upright, {}));
        QCOMPARE(cropAndSampleUpright(frame, 90, upright, sampleOf(upright, QSize(2, 2))).size(), QSize(6, 10));
    }

    void tensorValuesFollowTheFormula_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("offset");
        QTest::addColumn<float>("scale");
        // 256 pixels carry every channel value; narrower widths leave runs that are not a multiple of four.
        QTest::newRow("every value, detector range") << 256 << 127.5f << 127.5f;
        QTest::newRow("every value, inexact division") << 256 << 0.3f << 7.1f;
        QTest::newRow("runs with tails") << 23 << 127.5f << 127.5f;
        QTest::newRow("one pixel a row") << 1 << 0.3f << 7.1f;
    }

    void tensorValuesFollowTheFormula()
    {
        QFETCH(int, width);
        QFETCH(float, offset);
        QFETCH(float, scale);
        const int height = 3;
        QImage image(width, height, ImageUtils::pixelFormat);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                reinterpret_cast<std::uint32_t *>(image.scanLine(y))[x] =
                    0x80000000u | std::uint32_t((x * 7 + y) & 0xFF) << 16 | std::uint32_t(255 - x) << 8 | x;
        const std::vector<float> values = rgbTensor(image, Normalisation{offset, scale});
        // The vector path for pixel words, in runs of eight with a tail.
        std::vector<float> fromWords(values.size());
        normalisePixels({reinterpret_cast<const std::uint32_t *>(image.constBits()), std::size_t(width) * height},
                        Normalisation{offset, scale}, fromWords.data());
        QCOMPARE(values.size(), std::size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto *rgba = reinterpret_cast<const std::uint8_t *>(image.constScanLine(y)) + 4 * x;
                for (int c = 0; c < 3; ++c) {
                    const float expected = (float(rgba[c]) - offset) / scale;
                    const std::size_t at = (std::size_t(y) * width + x) * 3 + c;
                    // Bit for bit: QCOMPARE on floats would allow a difference in the last places.
                    QCOMPARE(std::bit_cast<quint32>(values[at]), std::bit_cast<quint32>(expected));
                    QCOMPARE(std::bit_cast<quint32>(fromWords[at]), std::bit_cast<quint32>(expected));
                }
            }
        }
    }

    void notAQuarterTurnIsRefused()
    {
        const QImage image = numbered(3, 2);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ImageUtils::rotateClockwise(image, 45));
    }

    void tensorOfTheWrongSizeIsRefused()
    {
        const QImage image = numbered(3, 2);
        std::vector<float> values(2 * 2 * 3 - 1);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sampleRgbTensor(image, QSize(2, 2), {}, values));
        values.resize(2 * 2 * 3 + 1);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, sampleRgbTensor(image, QSize(2, 2), {}, values));
    }

    // What any reader decodes from the encoding is the picture: its size, its rows in order, red and blue where they
    // were, within quality 100's rounding and the halved chroma of a smooth picture.
    void jpegHoldsThePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("pixel image, odd size") << QSize(37, 23) << ImageUtils::pixelFormat;
        QTest::newRow("pixel image, wide") << QSize(300, 40) << ImageUtils::pixelFormat;
        QTest::newRow("one pixel") << QSize(1, 1) << ImageUtils::pixelFormat;
        QTest::newRow("another format") << QSize(40, 30) << QImage::Format_ARGB32;
    }

    void jpegHoldsThePicture()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QImage picture(size, format);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixelColor(x, y,
                                      QColor(40 + 150 * x / size.width(), 200 - 150 * y / size.height(),
                                             90 + 60 * (x + y) / (size.width() + size.height())));
        QImage decoded;
        QVERIFY(decoded.loadFromData(encodeJpeg(picture, 100), "JPG"));
        QCOMPARE(decoded.size(), size);
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QColor a = picture.pixelColor(x, y), b = decoded.pixelColor(x, y);
                worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
            }
        QCOMPARE_LE(worst, 6);
    }

    void jpegOfNothingIsEmpty()
    {
        QVERIFY(encodeJpeg(QImage(), 100).isEmpty());
        QVERIFY(encodeJpeg(QImage(4, 4, ImageUtils::pixelFormat), 0).isEmpty());
    }

    void nearestNeighbourResize()
    {
        const QImage image = numbered(4, 2);
        const QImage down = ImageUtils::resizeNearest(image, 2, 1);
        QCOMPARE(at(down, 0, 0), at(image, 0, 0));
        QCOMPARE(at(down, 1, 0), at(image, 2, 0));
        const QImage up = ImageUtils::resizeNearest(image, 8, 6);
        QCOMPARE(at(up, 1, 2), at(image, 0, 0));
        QCOMPARE(at(up, 7, 5), at(image, 3, 1));
        QCOMPARE(at(up, 6, 3), at(image, 3, 1));
    }
};

QTEST_GUILESS_MAIN(ImageUtilsTest)
#include "tst_image_utils.moc"
