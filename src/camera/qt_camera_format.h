#pragma once

#include "camera/camera_service.h"

#include <QList>
#include <QSize>
#include <QVideoFrameFormat>

#include <optional>

namespace ekyc {

// What the format choice needs of a QCameraFormat, which only a camera device can make.
struct CameraFormatOffer {
    QVideoFrameFormat::PixelFormat pixelFormat = QVideoFrameFormat::Format_Invalid;
    QSize resolution;
    float maxFrameRate = 0;
};

// The picture size behind each preset: enough for a document's text, and for a face at arm's length.
QSize presetResolution(ResolutionPreset preset);

// The offer to capture with, by its index, nothing when no offer's frames can be read. In order of weight:
// the pixel format that costs least to read (see FrameReading); the resolution closest above `wanted`, else the
// largest below it; at least 24 frames a second, the fewest such, else the most there are; the earlier offer.
std::optional<qsizetype> chooseCameraFormat(const QList<CameraFormatOffer> &offers, QSize wanted);

} // namespace ekyc
