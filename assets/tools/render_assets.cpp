// Build-time tool that turns the committed SVG sources into the module's images:
//
//   ekyc_render_assets png SOURCE.svg OUT.png
//       OUT.png at the SVG's own size, plus OUT@2x.png and OUT@3x.png for denser screens
//       (Qt Quick picks them by the device pixel ratio).
//   ekyc_render_assets gif DELAY_MS OUT.gif FRAME.svg...
//       a looping animation of the frames, each shown DELAY_MS (QImageWriter writes no GIF).
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gif_lib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

QImage render(const QString &svgFile, int scale)
{
    QSvgRenderer renderer(svgFile);
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "ekyc_render_assets: %s\n", qPrintable(message));
    return 1;
}

int appendToArray(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

bool putLoopForever(GifFileType *gif)
{
    const GifByteType loopForever[] = {1, 0, 0}; // sub-block 1: loop count 0, for ever
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType *gif, int width, int height, int delayMs, GifPixelType *indices)
{
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.DelayTime = delayMs / 10; // GIF counts in hundredths of a second
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto extensionSize = int(EGifGCBToExtension(&control, extension));
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extensionSize, extension) == GIF_OK &&
           EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK &&
           EGifPutLine(gif, indices, width * height) == GIF_OK;
}

// Frames of the same size as one looping GIF89a animation, or an empty array with error set.
// The frames paint their own background, so the animation is opaque: alpha is dropped. All
// frames share one palette of 256 colours, which giflib's median-cut quantiser picks from all
// of them at once (stacked as one tall picture); each pixel takes its colour box's entry.
QByteArray encodeGif(const QList<QImage> &frames, int delayMs, QString &error)
{
    const int width = frames.first().width();
    const int height = frames.first().height();
    const qsizetype framePixels = qsizetype(width) * height;
    const qsizetype pixels = framePixels * frames.size();
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
    qsizetype at = 0;
    for (const QImage &frame : frames) {
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            const uchar *line = rgb.constScanLine(y);
            for (int x = 0; x < width; ++x, ++at) {
                red[at] = line[3 * x];
                green[at] = line[3 * x + 1];
                blue[at] = line[3 * x + 2];
            }
        }
    }
    const std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> palette(GifMakeMapObject(256, nullptr),
                                                                               &GifFreeMapObject);
    std::vector<GifPixelType> indices(pixels);
    int paletteSize = palette ? palette->ColorCount : 0;
    if (!palette || GifQuantizeBuffer(unsigned(width), unsigned(height * frames.size()), &paletteSize, red.data(),
                                      green.data(), blue.data(), indices.data(), palette->Colors) != GIF_OK) {
        error = QStringLiteral("cannot pick the palette");
        return {};
    }

    QByteArray out;
    int code = 0;
    GifFileType *gif = EGifOpen(&out, appendToArray, &code);
    if (!gif) {
        error = QString::fromLatin1(GifErrorString(code));
        return {};
    }
    // giflib writes GIF87a, which has no extensions, unless told otherwise.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, palette.get()) == GIF_OK && putLoopForever(gif);
    for (qsizetype i = 0; ok && i < frames.size(); ++i)
        ok = putFrame(gif, width, height, delayMs, indices.data() + i * framePixels);
    code = gif->Error;
    // Closing writes the trailer and frees the handle, whether or not the frames went in.
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        error = QString::fromLatin1(GifErrorString(code));
        return {};
    }
    return out;
}

int renderPng(const QString &svgFile, const QString &pngFile)
{
    const QString stem = pngFile.chopped(4);
    for (int scale : {1, 2, 3}) {
        const QImage image = render(svgFile, scale);
        if (image.isNull())
            return fail(QStringLiteral("cannot read %1").arg(svgFile));
        const QString out = scale == 1 ? pngFile : QStringLiteral("%1@%2x.png").arg(stem).arg(scale);
        if (!image.save(out, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(out));
    }
    return 0;
}

int renderGif(int delayMs, const QString &gifFile, const QStringList &frameFiles)
{
    QList<QImage> frames;
    for (const QString &frameFile : frameFiles) {
        QImage frame = render(frameFile, 1);
        if (frame.isNull())
            return fail(QStringLiteral("cannot read %1").arg(frameFile));
        if (!frames.isEmpty() && frame.size() != frames.first().size())
            return fail(QStringLiteral("%1 differs in size from the first frame").arg(frameFile));
        frames.append(frame);
    }
    QString error;
    const QByteArray gif = encodeGif(frames, delayMs, error);
    if (gif.isEmpty())
        return fail(QStringLiteral("cannot encode %1: %2").arg(gifFile, error));
    QFile out(gifFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(gif) < 0)
        return fail(QStringLiteral("cannot write %1").arg(gifFile));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() == 3 && args[0] == u"png" && args[2].endsWith(u".png"))
        return renderPng(args[1], args[2]);
    bool delayOk = false;
    if (args.size() >= 4 && args[0] == u"gif" && args[1].toInt(&delayOk) > 0 && delayOk)
        return renderGif(args[1].toInt(), args[2], args.mid(3));
    return fail(QStringLiteral("usage: png SOURCE.svg OUT.png | gif DELAY_MS OUT.gif FRAME.svg..."));
}
