// Build-time tool that turns the committed SVG sources into the module's images:
//
//   ekyc_render_assets png SOURCE.svg OUT.png
//       OUT.png at the SVG's own size, plus OUT@2x.png and OUT@3x.png for denser screens
//       (Qt Quick picks them by the device pixel ratio).
//   ekyc_render_assets gif DELAY_MS OUT.gif FRAME.svg...
//       a looping animation of the frames, each shown DELAY_MS.
#include "gif_writer.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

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
    QFile out(gifFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(encodeGif(frames, delayMs)) < 0)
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
