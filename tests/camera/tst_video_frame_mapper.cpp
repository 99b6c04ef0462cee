#include "camera/video_frame_mapper.h"
#include "identity_checks/utils/image_utils.h"

#include <QTest>

#include <turbojpeg.h>

#include <cstring>
#include <vector>

using namespace ekyc;

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

namespace {

// A picture in which neighbouring pixels and chroma samples differ, so a wrong stride, plane or order shows.
int lumaAt(int x, int y)
{
    return (x * 7 + y * 29 + 3) & 0xFF;
}
int uAt(int cx, int cy)
{
    return (cx * 11 + cy * 5 + 60) & 0xFF;
}
int vAt(int cx, int cy)
{
    return (cx * 3 + cy * 13 + 140) & 0xFF;
}

constexpr char padding = char(0xEE);

// A frame in Qt's own memory, its bytes (padding included) set to `padding` and then written by fill.
template <typename Fill> QVideoFrame videoFrame(QVideoFrameFormat::PixelFormat format, QSize size, Fill &&fill)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int plane = 0; plane < frame.planeCount(); ++plane)
        std::memset(frame.bits(plane), padding, std::size_t(frame.mappedBytes(plane)));
    fill(frame);
    frame.unmap();
    return frame;
}

void fillYuv420(QVideoFrame &frame)
{
    const int width = frame.width();
    const int height = frame.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.bits(0)[y * frame.bytesPerLine(0) + x] = uchar(lumaAt(x, y));
    // Qt's own buffers hold height / 2 chroma rows, one short of an odd-height frame's.
    const int chromaRows = frame.mappedBytes(1) / frame.bytesPerLine(1);
    const int chromaWidth = (width + 1) / 2;
    const auto put = [&](int plane, int cy, int offset, int step, int (*value)(int, int)) {
        for (int cx = 0; cx < chromaWidth; ++cx)
            frame.bits(plane)[cy * frame.bytesPerLine(plane) + offset + cx * step] = uchar(value(cx, cy));
    };
    for (int cy = 0; cy < chromaRows; ++cy) {
        switch (frame.pixelFormat()) {
        case QVideoFrameFormat::Format_NV12:
            put(1, cy, 0, 2, uAt);
            put(1, cy, 1, 2, vAt);
            break;
        case QVideoFrameFormat::Format_NV21:
            put(1, cy, 0, 2, vAt);
            put(1, cy, 1, 2, uAt);
            break;
        case QVideoFrameFormat::Format_YUV420P:
            put(1, cy, 0, 1, uAt);
            put(2, cy, 0, 1, vAt);
            break;
        case QVideoFrameFormat::Format_YV12:
            put(1, cy, 0, 1, vAt);
            put(2, cy, 0, 1, uAt);
            break;
        default:
            break;
        }
    }
}

// The row strides of a frame's planes, which Qt tells only while the frame is mapped.
QList<int> rowStrides(QVideoFrame frame)
{
    QList<int> strides;
    if (frame.map(QVideoFrame::ReadOnly)) {
        for (int plane = 0; plane < frame.planeCount(); ++plane)
            strides.append(frame.bytesPerLine(plane));
        frame.unmap();
    }
    return strides;
}

// The checks' own conversion of the mapped frame.
QImage checksImage(const CameraFrame &frame)
{
    const std::optional<QImage> image = ImageUtils::convertCameraImage(frame);
    return image ? *image : QImage();
}

std::uint32_t pixelAt(const QImage &image, int x, int y)
{
    return reinterpret_cast<const std::uint32_t *>(image.constScanLine(y))[x];
}

// The first pixel that differs from the pattern's colour, for a readable failure.
QString firstWrongPixel(const QImage &image, QSize size, int (*u)(int, int), int (*v)(int, int))
{
    if (image.size() != size)
        return QStringLiteral("an image of %1 x %2").arg(image.width()).arg(image.height());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const std::uint32_t expected = ImageUtils::yuv2rgb(lumaAt(x, y), u(x / 2, y / 2), v(x / 2, y / 2));
            if (pixelAt(image, x, y) != expected)
                return QStringLiteral("pixel (%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixelAt(image, x, y), 8, 16)
                    .arg(expected, 8, 16);
        }
    }
    return {};
}

// Chroma that changes only across the picture: packed 4:2:2 rows halved to 4:2:0 average two rows.
int uOfColumn(int cx, int)
{
    return uAt(cx, 0);
}
int vOfColumn(int cx, int)
{
    return vAt(cx, 0);
}

QByteArray compressJpeg(QSize size, int subsampling, const std::vector<std::uint8_t> &rgba)
{
    tjhandle compressor = tjInitCompress();
    unsigned char *jpeg = nullptr;
    unsigned long length = 0;
    const int failed = tjCompress2(compressor, rgba.data(), size.width(), 4 * size.width(), size.height(), TJPF_RGBA,
                                   &jpeg, &length, subsampling, 95, 0);
    QByteArray bytes = failed ? QByteArray() : QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(length));
    tjFree(jpeg);
    tjDestroy(compressor);
    return bytes;
}

// A Motion JPEG frame as a camera's: the picture in a buffer of the frame's size, longer than the picture. Invalid
// when the picture does not fit.
QVideoFrame jpegFrame(QSize size, const QByteArray &jpeg)
{
    bool fits = false;
    const QVideoFrame frame = videoFrame(QVideoFrameFormat::Format_Jpeg, size, [&](QVideoFrame &mapped) {
        fits = jpeg.size() <= mapped.mappedBytes(0);
        if (fits)
            std::memcpy(mapped.bits(0), jpeg.constData(), std::size_t(jpeg.size()));
    });
    return fits ? frame : QVideoFrame();
}

struct Rgb {
    int r, g, b;
};
constexpr Rgb leftColour{200, 80, 40};
constexpr Rgb rightColour{30, 90, 210};
constexpr int boundary = 16;

} // namespace

class VideoFrameMapperTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yuv420PlanesAreCopiedAsTheyAre_data()
    {
        using F = QVideoFrameFormat;
        QTest::addColumn<F::PixelFormat>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("chromaPixelStride");
        for (const auto &[name, format, stride] :
             {std::tuple("NV12", F::Format_NV12, 2), std::tuple("NV21", F::Format_NV21, 2),
              std::tuple("YUV420P", F::Format_YUV420P, 1), std::tuple("YV12", F::Format_YV12, 1)}) {
            QTest::addRow("%s, tight rows", name) << format << QSize(64, 16) << stride;
            // Qt pads rows to 16 bytes: 37 pixels make rows of 48 luma and 32 or 24 chroma bytes.
            QTest::addRow("%s, odd width, padded rows", name) << format << QSize(37, 10) << stride;
            QTest::addRow("%s, smallest", name) << format << QSize(2, 2) << stride;
        }
    }

    void yuv420PlanesAreCopiedAsTheyAre()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QSize, size);
        QFETCH(int, chromaPixelStride);
        const QVideoFrame source = videoFrame(format, size, fillYuv420);
        QVERIFY(source.isValid());
        const QList<int> strides = rowStrides(source);

        VideoFrameMapper mapper;
        const CameraFrame frame = mapper.map(source);
        QCOMPARE(frame.format, FrameFormatGroup::Yuv420);
        QCOMPARE(QSize(frame.width, frame.height), size);
        QCOMPARE(frame.planes.size(), 3);
        // Padded rows are kept as they come, not squeezed.
        QCOMPARE(frame.planes[0].bytesPerRow, strides[0]);
        QCOMPARE(frame.planes[1].bytesPerRow, strides[1]);
        QCOMPARE(frame.planes[1].bytesPerPixel, chromaPixelStride);
        QCOMPARE(frame.planes[2].bytesPerPixel, chromaPixelStride);
        QCOMPARE(frame.planes[1].width, (size.width() + 1) / 2);
        QCOMPARE(frame.planes[1].height, (size.height() + 1) / 2);
        if (chromaPixelStride == 2) {
            // The two chroma planes view the same interleaved bytes, one apart, as on Android.
            const char *u = frame.planes[1].bytes.constData();
            const char *v = frame.planes[2].bytes.constData();
            QCOMPARE(format == QVideoFrameFormat::Format_NV12 ? v - u : u - v, 1);
        }
        const QString wrong = firstWrongPixel(checksImage(frame), size, uAt, vAt);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void thirtyTwoBitFramesBecomeTightBgra_data()
    {
        using F = QVideoFrameFormat;
        QTest::addColumn<F::PixelFormat>("format");
        QTest::addColumn<QByteArray>("order"); // the bytes of a pixel in memory
        QTest::addColumn<QSize>("size");
        for (const auto &[format, order] :
             {std::pair(F::Format_BGRA8888, "BGRA"), std::pair(F::Format_BGRX8888, "BGRX"),
              std::pair(F::Format_ARGB8888, "ARGB"), std::pair(F::Format_XRGB8888, "XRGB"),
              std::pair(F::Format_ABGR8888, "ABGR"), std::pair(F::Format_XBGR8888, "XBGR"),
              std::pair(F::Format_RGBA8888, "RGBA"), std::pair(F::Format_RGBX8888, "RGBX")}) {
            QTest::addRow("%s, tight rows", order) << format << QByteArray(order) << QSize(16, 4);
            QTest::addRow("%s, padded rows", order) << format << QByteArray(order) << QSize(13, 3);
        }
    }

    void thirtyTwoBitFramesBecomeTightBgra()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QByteArray, order);
        QFETCH(QSize, size);
        const auto channel = [](char name, int x, int y) {
            switch (name) {
            case 'R':
                return 10 + 9 * x;
            case 'G':
                return 20 + 31 * y;
            case 'B':
                return 30 + 5 * (x + y);
            case 'A':
                return 200;
            }
            return 255; // an X byte
        };
        const QVideoFrame source = videoFrame(format, size, [&](QVideoFrame &frame) {
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    for (int i = 0; i < 4; ++i)
                        frame.bits(0)[y * frame.bytesPerLine(0) + 4 * x + i] = uchar(channel(order[i], x, y));
        });
        QVERIFY(source.isValid());

        VideoFrameMapper mapper;
        const CameraFrame frame = mapper.map(source);
        QCOMPARE(frame.format, FrameFormatGroup::Bgra8888);
        QCOMPARE(frame.planes.size(), 1);
        QCOMPARE(frame.planes[0].bytes.size(), 4 * size.width() * size.height());
        QCOMPARE(frame.planes[0].bytesPerRow, 4 * size.width());
        QCOMPARE(frame.planes[0].bytesPerPixel, 4);
        const QImage image = checksImage(frame);
        QCOMPARE(image.size(), size);
        // Qt's own reading of the same frame says what its format's name means. (It reads alpha other than 255 in
        // some of these formats as premultiplied, so only the opaque ones are held to it; each has the byte order of
        // an alpha sibling.)
        const QImage qtImage = source.toImage();
        const bool opaque = order.contains('X');
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const std::uint32_t pixel = pixelAt(image, x, y);
                const std::uint32_t rgb =
                    std::uint32_t(channel('B', x, y) << 16 | channel('G', x, y) << 8 | channel('R', x, y));
                QCOMPARE(pixel & 0xFFFFFFu, rgb);
                if (!opaque) {
                    QCOMPARE(pixel >> 24, 200u);
                    continue;
                }
                const QColor qtColour = qtImage.pixelColor(x, y);
                QCOMPARE(qRgb(qtColour.red(), qtColour.green(), qtColour.blue()),
                         qRgb(channel('R', x, y), channel('G', x, y), channel('B', x, y)));
            }
        }
    }

    void packed422BecomesI420_data()
    {
        using F = QVideoFrameFormat;
        QTest::addColumn<F::PixelFormat>("format");
        QTest::addColumn<QSize>("size");
        for (const auto &[name, format] : {std::pair("YUYV", F::Format_YUYV), std::pair("UYVY", F::Format_UYVY)}) {
            QTest::addRow("%s", name) << format << QSize(64, 16);
            QTest::addRow("%s, odd sizes, padded rows", name) << format << QSize(37, 11);
            QTest::addRow("%s, one row", name) << format << QSize(6, 1);
        }
    }

    void packed422BecomesI420()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(QSize, size);
        const bool yFirst = format == QVideoFrameFormat::Format_YUYV;
        const QVideoFrame source = videoFrame(format, size, [&](QVideoFrame &frame) {
            for (int y = 0; y < size.height(); ++y) {
                uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
                for (int cx = 0; cx < (size.width() + 1) / 2; ++cx) {
                    const uchar macropixel[2][4] = {
                        {uchar(lumaAt(2 * cx, y)), uchar(uAt(cx, 0)), uchar(lumaAt(2 * cx + 1, y)), uchar(vAt(cx, 0))},
                        {uchar(uAt(cx, 0)), uchar(lumaAt(2 * cx, y)), uchar(vAt(cx, 0)), uchar(lumaAt(2 * cx + 1, y))}};
                    std::memcpy(row + 4 * cx, macropixel[yFirst ? 0 : 1], 4);
                }
            }
        });
        QVERIFY(source.isValid());

        VideoFrameMapper mapper;
        const CameraFrame frame = mapper.map(source);
        QCOMPARE(frame.format, FrameFormatGroup::Yuv420);
        QCOMPARE(frame.planes.size(), 3);
        QCOMPARE(frame.planes[0].bytesPerRow, size.width());
        QCOMPARE(frame.planes[1].bytesPerPixel, 1);
        QCOMPARE(frame.planes[1].height, (size.height() + 1) / 2);
        const QString wrong = firstWrongPixel(checksImage(frame), size, uOfColumn, vOfColumn);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void motionJpegBecomesI420_data()
    {
        QTest::addColumn<int>("subsampling");
        QTest::addColumn<QSize>("size");
        for (const auto &[name, subsampling] :
             {std::pair("4:2:0", int(TJSAMP_420)), std::pair("4:2:2", int(TJSAMP_422)),
              std::pair("4:4:4", int(TJSAMP_444)), std::pair("4:4:0", int(TJSAMP_440)),
              std::pair("grey", int(TJSAMP_GRAY))}) {
            QTest::addRow("%s", name) << subsampling << QSize(64, 16);
            QTest::addRow("%s, odd sizes", name) << subsampling << QSize(37, 11);
        }
    }

    void motionJpegBecomesI420()
    {
        QFETCH(int, subsampling);
        QFETCH(QSize, size);
        const bool grey = subsampling == TJSAMP_GRAY;
        const auto colourAt = [&](int x) {
            const Rgb colour = x < boundary ? leftColour : rightColour;
            const int level = (colour.r * 299 + colour.g * 587 + colour.b * 114 + 500) / 1000;
            return grey ? Rgb{level, level, level} : colour;
        };
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const Rgb colour = colourAt(x);
                rgba.insert(rgba.end(), {std::uint8_t(colour.r), std::uint8_t(colour.g), std::uint8_t(colour.b), 255});
            }
        }
        const QByteArray jpeg = compressJpeg(size, subsampling, rgba);
        QVERIFY(!jpeg.isEmpty());
        const QVideoFrame source = jpegFrame(size, jpeg);
        QVERIFY(source.isValid());

        VideoFrameMapper mapper;
        const CameraFrame frame = mapper.map(source);
        QCOMPARE(frame.format, FrameFormatGroup::Yuv420);
        QCOMPARE(QSize(frame.width, frame.height), size);
        QCOMPARE(frame.planes[1].bytesPerPixel, 1);
        const QImage image = checksImage(frame);
        QCOMPARE(image.size(), size);
        // Lossy coding and the checks' own colour formula: close, away from the edge between the two colours.
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (std::abs(x - boundary) < 4)
                    continue;
                const QColor got = QColor::fromRgba(
                    qRgba(qBlue(pixelAt(image, x, y)), qGreen(pixelAt(image, x, y)), qRed(pixelAt(image, x, y)), 255));
                const Rgb want = colourAt(x);
                const int off = std::max(
                    {std::abs(got.red() - want.r), std::abs(got.green() - want.g), std::abs(got.blue() - want.b)});
                QVERIFY2(off <= 6, qPrintable(QStringLiteral("pixel (%1, %2) is %3, %4, %5")
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(got.red())
                                                  .arg(got.green())
                                                  .arg(got.blue())));
            }
        }
    }

    void framesItCannotReadComeOutEmpty_data()
    {
        QTest::addColumn<QVideoFrame>("source");
        std::vector<std::uint8_t> rgba(64 * 16 * 4, 128);
        const QByteArray jpeg = compressJpeg(QSize(64, 16), TJSAMP_420, rgba);
        QTest::newRow("not a JPEG picture") << jpegFrame(QSize(64, 16), QByteArrayLiteral("not a picture"));
        QTest::newRow("a JPEG picture cut short") << jpegFrame(QSize(64, 16), jpeg.left(jpeg.size() / 2));
        QTest::newRow("a JPEG picture larger than its frame") << jpegFrame(QSize(32, 16), jpeg);
        QTest::newRow("16-bit grey") << videoFrame(QVideoFrameFormat::Format_Y16, QSize(8, 8), [](QVideoFrame &) {});
        QTest::newRow("no frame") << QVideoFrame();
    }

    void framesItCannotReadComeOutEmpty()
    {
        QFETCH(QVideoFrame, source);
        VideoFrameMapper mapper;
        const CameraFrame frame = mapper.map(source);
        QCOMPARE(frame.format, FrameFormatGroup::Unknown);
        QVERIFY(frame.planes.isEmpty());
    }

    void aDeliveredFrameKeepsItsBytes()
    {
        // More frames than the mapper keeps buffers, each of other content, while the first is still held.
        VideoFrameMapper mapper;
        const auto frameOfLuma = [](int luma) {
            return videoFrame(QVideoFrameFormat::Format_NV12, QSize(32, 8), [luma](QVideoFrame &frame) {
                std::memset(frame.bits(0), luma, std::size_t(frame.mappedBytes(0)));
                std::memset(frame.bits(1), 128, std::size_t(frame.mappedBytes(1)));
            });
        };
        const CameraFrame held = mapper.map(frameOfLuma(10));
        const QByteArray heldLuma(held.planes[0].bytes.constData(), held.planes[0].bytes.size());
        for (int luma = 20; luma < 100; luma += 10) {
            const CameraFrame next = mapper.map(frameOfLuma(luma));
            QCOMPARE(next.planes[0].bytes.at(0), char(luma));
        }
        QCOMPARE(held.planes[0].bytes, heldLuma);
    }
};

QTEST_MAIN(VideoFrameMapperTest)
#include "tst_video_frame_mapper.moc"
