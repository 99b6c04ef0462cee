#pragma once

#include "ekyc/export.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace ekyc {

enum class LensDirection { Front, Back, External };

// One camera of the device, as the camera service lists it.
struct CameraDescriptor {
    QString name;
    LensDirection lensDirection = LensDirection::Back;
    int sensorOrientation = 0; // degrees: 0, 90, 180 or 270

    bool operator==(const CameraDescriptor &) const = default;
};

enum class FrameFormatGroup { Yuv420, Bgra8888, Unknown };

struct FramePlane {
    QByteArray bytes;
    int bytesPerRow = 0;
    std::optional<int> bytesPerPixel;
    std::optional<int> width;
    std::optional<int> height;
};

// One frame of the camera's frame stream.
struct CameraFrame {
    FrameFormatGroup format = FrameFormatGroup::Unknown;
    int width = 0;
    int height = 0;
    QList<FramePlane> planes;
};

// A failure of the camera service; call sites catch only this kind.
class EKYC_EXPORT CameraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ekyc
