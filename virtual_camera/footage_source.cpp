#include "virtual_camera/footage_source.h"

#include "virtual_camera/picture_footage.h"
#include "virtual_camera/video_footage.h"

#include <QDir>
#include <QFileInfo>

namespace ekyc {

namespace {

const QStringList pictureSuffixes{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};

bool isPicture(const QFileInfo &file)
{
    return pictureSuffixes.contains(file.suffix(), Qt::CaseInsensitive);
}

[[noreturn]] void refuse(const QString &reason)
{
    throw CameraError(reason.toStdString());
}

} // namespace

Footage Footage::at(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        refuse(QStringLiteral("the footage \"%1\" does not exist").arg(path));
    if (!info.isReadable())
        refuse(QStringLiteral("the footage \"%1\" cannot be read").arg(path));
    if (info.isFile())
        return isPicture(info) ? Footage{Kind::Pictures, path, {path}} : Footage{Kind::Video, path, {}};

    QStringList nameFilters;
    for (const QString &suffix : pictureSuffixes)
        nameFilters << QStringLiteral("*.") + suffix;
    const QFileInfoList files =
        QDir(path).entryInfoList(nameFilters, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
        refuse(QStringLiteral("the footage folder \"%1\" holds no PNG or JPEG pictures").arg(path));
    Footage footage{Kind::Pictures, path, {}};
    for (const QFileInfo &file : files)
        footage.pictures << file.filePath();
    return footage;
}

std::unique_ptr<FootageSource> makeFootageSource(const Footage &footage, const FrameLayout &layout,
                                                 FootageSource::FrameSink sink, double pictureFrameRate)
{
    if (footage.kind == Footage::Kind::Pictures)
        return std::make_unique<PictureFootage>(footage.pictures, layout, pictureFrameRate, std::move(sink));
    return std::make_unique<VideoFootage>(footage.path, layout, std::move(sink), VideoFootage::Pacing::FootageRate);
}

} // namespace ekyc
