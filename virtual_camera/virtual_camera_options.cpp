#include "virtual_camera/virtual_camera_options.h"

#include "foundation/installed_data.h"

#include <QDir>

namespace ekyc {

std::array<QString, 2> VirtualCameraOptions::defaultFootage()
{
    const QDir folder(footageDirectory());
    return {folder.filePath(QStringLiteral("documents.mp4")), folder.filePath(QStringLiteral("face_fill.mp4"))};
}

QString VirtualCameraOptions::footageDirectory()
{
    // Where the running code was loaded from does not change: looked up once.
    static const QString directory =
        installedDataPath(QStringLiteral("virtual_camera_footage"), QStringLiteral(EKYC_FOOTAGE_DIR));
    return directory;
}

const QStringList &VirtualCameraSettings::names()
{
    static const QStringList list{QStringLiteral("virtual-camera-footage-0"),
                                  QStringLiteral("virtual-camera-footage-1"), QStringLiteral("virtual-camera-layout"),
                                  QStringLiteral("virtual-camera-padding"), QStringLiteral("virtual-camera-phone")};
    return list;
}

VirtualCameraSettings::Result VirtualCameraSettings::options() const
{
    constexpr int maximumPadding = 4096;
    // What a phone's camera gives: interleaved chroma, V first, and rows longer than the picture.
    constexpr int phonePadding = 64;
    VirtualCameraOptions chosen;
    if (!phone.isEmpty()) {
        if (phone.compare(u"portrait", Qt::CaseInsensitive) == 0) {
            chosen.phone = VirtualPhone::Portrait;
            chosen.layout = ChromaLayout::Nv21;
            chosen.rowPadding = phonePadding;
        } else if (phone.compare(u"off", Qt::CaseInsensitive) != 0) {
            return {std::nullopt, QStringLiteral("%1 must be off or portrait, not \"%2\"").arg(names()[4], phone)};
        }
    }
    if (!footage0.isEmpty())
        chosen.footage[0] = footage0;
    if (!footage1.isEmpty())
        chosen.footage[1] = footage1;
    if (!layout.isEmpty()) {
        const std::optional<ChromaLayout> named = layoutNamed(layout);
        if (!named)
            return {std::nullopt, QStringLiteral("%1 must be i420, nv12 or nv21, not \"%2\"").arg(names()[2], layout)};
        chosen.layout = *named;
    }
    if (!padding.isEmpty()) {
        bool ok = false;
        const int bytes = padding.toInt(&ok);
        if (!ok || bytes < 0 || bytes > maximumPadding)
            return {std::nullopt, QStringLiteral("%1 must be a number of bytes from 0 to %2, not \"%3\"")
                                      .arg(names()[3])
                                      .arg(maximumPadding)
                                      .arg(padding)};
        chosen.rowPadding = bytes;
    }
    return {chosen, {}};
}

} // namespace ekyc
